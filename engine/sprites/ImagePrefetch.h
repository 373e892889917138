#pragma once
// Reads a batch of pictures on a few short-lived threads before anything
// asks for them (start-up sheets while the window is still being made). Each
// picture is taken once, on the thread that made the batch: at once if it is
// done, else after waiting for its read.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/sprites/LoadedPicture.h"

namespace engine {

class ImagePrefetch {
public:
    // Called on a decoding thread each time a picture is done (or failed).
    using Finished = std::function<void()>;

    // Starts reading `fullPaths` in order, on as many threads as the
    // process may use, four at most; `background` ones below the main
    // thread's priority, so they take only cores it leaves idle. With `etc1`
    // a sheet's .pkm is read instead of its PNG where it has one.
    ImagePrefetch(std::vector<std::string> fullPaths, Finished finished, bool background = false,
                  bool etc1 = false);
    // Waits for the threads: a decode in flight ends first.
    ~ImagePrefetch();
    ImagePrefetch(const ImagePrefetch&) = delete;
    ImagePrefetch& operator=(const ImagePrefetch&) = delete;

    // The path is in the batch and not yet taken.
    bool holds(const std::string& fullPath) const;
    // Waits for the path's read and hands its picture over (premultiplied),
    // empty when it did not read; false when the batch does not hold it.
    bool take(const std::string& fullPath, LoadedPicture* picture);
    // Hands over every picture already read, in batch order, without waiting.
    void takeFinished(const std::function<void(const std::string&, LoadedPicture)>& receive);
    bool allTaken() const;

private:
    struct Slot {
        std::string fullPath;
        LoadedPicture picture;
        bool done = false;
        bool taken = false;
    };

    void decodeLoop(bool background, bool etc1);

    mutable std::mutex mutex_;
    std::condition_variable decoded_;
    std::vector<Slot> slots_;
    size_t next_ = 0;
    Finished finished_;
    std::vector<std::thread> threads_;
};

}  // namespace engine
