#pragma once
// Textures by full path, loaded at once or decoded on one worker thread.
// Async requests finish in the order they were made, each on the main
// thread at the start of a later frame; their pixels then go to the render
// backend a strip at a time, a few megabytes a frame, so no frame stalls on
// a whole sheet. Owned by the director.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/RefPtr.h"

namespace engine {

class Director;
class ImagePrefetch;
class LoadedPicture;
class Texture2D;

class TextureCache {
public:
    using AsyncCallback = std::function<void(Texture2D* texture)>;
    struct StorageSize {
        int width;
        int height;
    };

    // The running director's cache.
    static TextureCache* getInstance();

    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // `path` is a file name found through FileUtils or a full path; the key
    // is the full path. Null (with a log line) when the file is missing or broken;
    // a broken file is decoded and reported once, later asks answer null at once.
    Texture2D* addImage(const std::string& path);
    // Loads every picture not yet cached, decoding several at once on short-
    // lived threads, and returns when all are in. For start-up, where the
    // main thread waits for them anyway; missing or broken files are logged.
    void addImages(const std::vector<std::string>& paths);
    // `callback` gets the texture, or null when the file is missing or does not decode.
    void addImageAsync(const std::string& path, AsyncCallback callback);
    // Starts decoding pictures that will be asked for soon (start-up sheets,
    // before the window exists), on a few threads of their own. Each one
    // joins the cache at the start of the frame after its decode, its pixels
    // queued for upload like an async load's; asked for earlier (addImage,
    // addImages), it is waited for instead of decoded twice. `background`
    // ones decode below the main thread's priority (not needed for the first frame).
    void prefetchImages(const std::vector<std::string>& paths, bool background = false);
    // Prefetched pictures not yet in the cache.
    size_t getPrefetchingCount() const;
    // Has the backend make storage for these pictures before they are loaded
    // (the first stage's sheets, behind the title): the loader reads their
    // sizes, then one storage is made a frame once every picture before them
    // is on the GPU. Sheets the backend takes as ETC1 need none.
    void makeStorageAheadFor(const std::vector<std::string>& paths);
    // Storage asked for ahead and not yet made.
    size_t getStorageAheadCount() const { return storageAheadWanted_ + storageAhead_.size(); }
    // Forgets the call-backs of every request not yet finished; their textures are not added.
    void unbindAllImageAsync();

    // Accepts the full path or a name FileUtils resolves to it.
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops the textures nothing but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();

    size_t getTextureCount() const { return textures_.size(); }
    // Async requests whose call-back has not run yet.
    size_t getPendingAsyncCount() const { return pending_.size(); }
    // Blocks until the worker has decoded every request made so far (their
    // call-backs then run at the start of the next frame); false on timeout.
    // Headless runs use it so a load finishes on the same frame on any machine.
    bool waitForDecodes(int timeoutMs);
    // Stops the worker (pending requests are dropped); the destructor does this too.
    void waitForQuit();

    // --- uploads spread over frames -------------------------------------------
    // What one frame may hand to the backend: a strip of whole rows of at most this.
    static constexpr size_t kUploadBytesPerFrame = 2u << 20;
    // Sends queued pixels to the running renderer's backend within this frame's
    // budget; the director calls it every frame before drawing.
    void uploadQueued();
    // Textures loaded asynchronously whose pixels are not all on the backend yet.
    size_t getPendingUploadCount() const { return uploads_.size(); }
    // Runs `done` once every queued upload has finished: at once when none is queued.
    void runAfterUploads(std::function<void()> done);
    // Has the loader thread hand the heap's free pages back to the system
    // (after a scene or a stage's sheets were freed); the next request waits its turn.
    void releaseFreedMemorySoon();
    // SIZE_MAX sends each texture whole as it arrives: for fixed runs, where a
    // load must end on the same frame whatever the backend.
    void setUploadBytesPerFrame(size_t bytes) { uploadBytesPerFrame_ = bytes; }

private:
    struct Job {
        uint64_t id;
        std::string fullPath;
        bool decode;
        // Read the sheet's .pkm instead of decoding it, when it has one.
        bool etc1 = false;
        // Not a request: hands the memory of removed textures back to the system.
        bool trimHeap = false;
        // Not a request: reads the picture's size, for storage made ahead.
        bool sizeOnly = false;
    };

    struct Pending {
        uint64_t id;
        std::string fullPath;
        std::string requestedPath;
        AsyncCallback callback;
    };

    struct Upload {
        RefPtr<Texture2D> texture;
        int nextRow;
    };

    std::string keyFor(const std::string& path) const;
    // The same, saying so in the log when the file is not found.
    std::string foundKeyFor(const std::string& path) const;
    // Whether the running backend takes opaque sheets as ETC1; asked before each load
    // (false before there is a renderer, so pictures read ahead of the window are PNGs).
    static bool backendTakesEtc1();
    Texture2D* addLoaded(LoadedPicture& picture, const std::string& key);
    // Waits for a prefetched picture and adds it; false when none is prefetching.
    bool takePrefetched(const std::string& fullPath, Texture2D** texture);
    void adoptPrefetched();
    void addPrefetched(const std::string& fullPath, LoadedPicture& picture);
    void queueUpload(Texture2D* texture);
    void startWorker();
    void workerLoop();
    void finishAsync(uint64_t id, LoadedPicture picture);

    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
    // Full paths that did not decode; shipped content does not change while the game runs.
    std::unordered_set<std::string> failed_;

    // Main thread only.
    std::deque<Pending> pending_;
    uint64_t nextJobId_ = 1;
    Director* director_ = nullptr;  // borrowed: the director owns this cache
    // A texture was removed since the last request: the worker trims the heap first.
    bool trimWanted_ = false;
    std::deque<Upload> uploads_;
    std::vector<std::function<void()>> afterUploads_;
    uint64_t uploadFrame_ = UINT64_MAX;  // the frame uploadBudget_ belongs to
    size_t uploadBudget_ = 0;
    size_t uploadBytesPerFrame_ = kUploadBytesPerFrame;
    std::vector<std::unique_ptr<ImagePrefetch>> prefetches_;
    // Sizes read, storage not yet made; and sizes still being read.
    std::deque<StorageSize> storageAhead_;
    size_t storageAheadWanted_ = 0;
    // Lets a completion queued on the director find out the cache is gone.
    std::shared_ptr<TextureCache*> self_;

    // Shared with the worker.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool quit_ = false;
    std::thread worker_;
};

}  // namespace engine
