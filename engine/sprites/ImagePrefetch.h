#pragma once
// Decodes a batch of pictures on a few short-lived threads before anything
// asks for them (start-up sheets while the window is still being made). Each
// picture is taken once, on the thread that made the batch: at once if it is
// done, else after waiting for its decode.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/RefPtr.h"

namespace engine {

class Image;

class ImagePrefetch {
public:
    // Called on a decoding thread each time a picture is done (or failed).
    using Finished = std::function<void()>;

    // Starts decoding `fullPaths` in order, on as many threads as the
    // process may use, four at most; `background` ones below the main
    // thread's priority, so they take only cores it leaves idle.
    ImagePrefetch(std::vector<std::string> fullPaths, Finished finished, bool background = false);
    // Waits for the threads: a decode in flight ends first.
    ~ImagePrefetch();
    ImagePrefetch(const ImagePrefetch&) = delete;
    ImagePrefetch& operator=(const ImagePrefetch&) = delete;

    // The path is in the batch and not yet taken.
    bool holds(const std::string& fullPath) const;
    // Waits for the path's decode and hands its picture over (premultiplied),
    // null when it did not decode; false when the batch does not hold it.
    bool take(const std::string& fullPath, RefPtr<Image>* image);
    // Hands over every picture already decoded, in batch order, without waiting.
    void takeFinished(const std::function<void(const std::string&, RefPtr<Image>)>& receive);
    bool allTaken() const;

private:
    struct Slot {
        std::string fullPath;
        RefPtr<Image> image;
        bool done = false;
        bool taken = false;
    };

    void decodeLoop(bool background);

    mutable std::mutex mutex_;
    std::condition_variable decoded_;
    std::vector<Slot> slots_;
    size_t next_ = 0;
    Finished finished_;
    std::vector<std::thread> threads_;
};

}  // namespace engine
