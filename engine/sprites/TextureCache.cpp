#include "engine/sprites/TextureCache.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <vector>

#include "engine/base/HeapRelease.h"
#include "engine/base/Log.h"
#include "engine/base/ThreadPriority.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/sprites/Etc1File.h"
#include "engine/sprites/ImagePrefetch.h"
#include "engine/sprites/LoadedPicture.h"
#include "engine/sprites/Texture2D.h"

namespace engine {

namespace {

// A PNG's size from its header (the IHDR chunk comes first); 0 x 0 when it is none.
TextureCache::StorageSize pngSize(const std::string& fullPath) {
    const std::vector<uint8_t> data = FileUtils::getInstance()->getDataFromFile(fullPath);
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (data.size() < 24 || !std::equal(kSignature, kSignature + 8, data.begin()) ||
        std::string(data.begin() + 12, data.begin() + 16) != "IHDR")
        return {0, 0};
    auto bigEndian = [&](size_t at) {
        return int(uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 | uint32_t(data[at + 2]) << 8 |
                   uint32_t(data[at + 3]));
    };
    const int width = bigEndian(16), height = bigEndian(20);
    // Past this it is no sheet of ours; no storage is made for it.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return {0, 0};
    return {width, height};
}

}  // namespace

TextureCache* TextureCache::getInstance() { return Director::getInstance()->getTextureCache(); }

TextureCache::TextureCache() : self_(std::make_shared<TextureCache*>(this)) {
    // Sheets and their decode buffers are the big blocks; when a stage's go, so does their memory.
    returnLargeBlocksWhenFreed();
}

TextureCache::~TextureCache() {
    waitForQuit();
    *self_ = nullptr;
    textures_.clear();
}

std::string TextureCache::keyFor(const std::string& path) const {
    if (path.empty()) return path;
    return FileUtils::getInstance()->fullPathForFilename(path);
}

std::string TextureCache::foundKeyFor(const std::string& path) const {
    std::string key = keyFor(path);
    if (key.empty()) logError("TextureCache: cannot find %s", path.c_str());
    return key;
}

bool TextureCache::backendTakesEtc1() {
    Renderer* renderer = Director::getInstance()->getRenderer();
    return renderer && renderer->getBackend() && renderer->getBackend()->takesEtc1();
}

Texture2D* TextureCache::addLoaded(LoadedPicture& picture, const std::string& key) {
    auto found = textures_.find(key);
    if (found != textures_.end()) return found->second.get();
    RefPtr<Texture2D> texture = picture.makeTexture();
    if (!texture) return nullptr;
    texture->setPath(key);
    textures_.emplace(key, texture);
    return texture.get();
}

void TextureCache::addImages(const std::vector<std::string>& paths) {
    std::vector<std::string> keys;
    std::vector<std::string> prefetching;
    for (const std::string& path : paths) {
        std::string fullPath = foundKeyFor(path);
        if (fullPath.empty()) continue;
        if (std::any_of(prefetches_.begin(), prefetches_.end(),
                        [&](const auto& prefetch) { return prefetch->holds(fullPath); })) {
            prefetching.push_back(std::move(fullPath));
            continue;
        }
        if (textures_.count(fullPath) || failed_.count(fullPath) ||
            std::find(keys.begin(), keys.end(), fullPath) != keys.end())
            continue;
        keys.push_back(std::move(fullPath));
    }
    // Decoding already; taken once the rest are in.
    auto takeAll = [&] {
        Texture2D* texture = nullptr;
        for (const std::string& fullPath : prefetching) takePrefetched(fullPath, &texture);
    };
    if (keys.empty()) {
        takeAll();
        return;
    }
    // Each picture belongs to one thread until the joins below hand it over.
    std::vector<LoadedPicture> pictures(keys.size());
    std::atomic<size_t> next{0};
    const bool etc1 = backendTakesEtc1();
    auto decode = [&] {
        for (size_t i = next++; i < keys.size(); i = next++) pictures[i].load(keys[i], etc1);
    };
    // A few threads: past four the decode is bound by memory, and a phone has few cores.
    const size_t threads =
        std::min<size_t>(keys.size(), std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t) helpers.emplace_back(decode);
    decode();
    for (std::thread& helper : helpers) helper.join();
    for (size_t i = 0; i < keys.size(); ++i) {
        // A picture that did not read is empty; the reader has said why, once.
        if (!addLoaded(pictures[i], keys[i])) failed_.insert(keys[i]);
    }
    takeAll();
}

void TextureCache::prefetchImages(const std::vector<std::string>& paths, bool background) {
    std::vector<std::string> keys;
    for (const std::string& path : paths) {
        std::string fullPath = foundKeyFor(path);
        if (fullPath.empty()) continue;
        if (textures_.count(fullPath) || failed_.count(fullPath) ||
            std::find(keys.begin(), keys.end(), fullPath) != keys.end() ||
            std::any_of(prefetches_.begin(), prefetches_.end(),
                        [&](const auto& prefetch) { return prefetch->holds(fullPath); }))
            continue;
        keys.push_back(std::move(fullPath));
    }
    if (keys.empty()) return;
    Director* director = Director::getInstance();
    std::weak_ptr<TextureCache*> self = self_;
    prefetches_.push_back(std::make_unique<ImagePrefetch>(
        std::move(keys),
        [director, self] {
            director->performInMainThread([self] {
                std::shared_ptr<TextureCache*> cache = self.lock();
                if (cache && *cache) (*cache)->adoptPrefetched();
            });
        },
        background, backendTakesEtc1()));
}

size_t TextureCache::getPrefetchingCount() const {
    size_t count = 0;
    for (const auto& prefetch : prefetches_) count += prefetch->allTaken() ? 0 : 1;
    return count;
}

bool TextureCache::takePrefetched(const std::string& fullPath, Texture2D** texture) {
    for (const auto& prefetch : prefetches_) {
        LoadedPicture picture;
        if (!prefetch->take(fullPath, &picture)) continue;
        addPrefetched(fullPath, picture);
        auto found = textures_.find(fullPath);
        *texture = found != textures_.end() ? found->second.get() : nullptr;
        return true;
    }
    return false;
}

void TextureCache::adoptPrefetched() {
    for (const auto& prefetch : prefetches_)
        prefetch->takeFinished(
            [this](const std::string& fullPath, LoadedPicture picture) { addPrefetched(fullPath, picture); });
    // A batch whose pictures are all in is done; its threads have ended or are ending.
    prefetches_.erase(std::remove_if(prefetches_.begin(), prefetches_.end(),
                                     [](const auto& prefetch) { return prefetch->allTaken(); }),
                      prefetches_.end());
}

void TextureCache::addPrefetched(const std::string& fullPath, LoadedPicture& picture) {
    if (textures_.count(fullPath)) return;
    Texture2D* texture = addLoaded(picture, fullPath);
    if (!texture) {
        failed_.insert(fullPath);  // the reader has said why
        return;
    }
    // Sent a strip a frame, as an async load's: a draw before the last strip sends the rest.
    queueUpload(texture);
}

Texture2D* TextureCache::addImage(const std::string& path) {
    std::string fullPath = foundKeyFor(path);
    if (fullPath.empty()) return nullptr;
    auto found = textures_.find(fullPath);
    if (found != textures_.end()) return found->second.get();
    if (failed_.count(fullPath)) return nullptr;
    if (Texture2D* texture = nullptr; takePrefetched(fullPath, &texture)) return texture;
    LoadedPicture picture;
    if (!picture.load(fullPath, backendTakesEtc1())) {
        failed_.insert(fullPath);
        return nullptr;
    }
    return addLoaded(picture, fullPath);
}

void TextureCache::addImageAsync(const std::string& path, AsyncCallback callback) {
    std::string fullPath = keyFor(path);
    uint64_t id = nextJobId_++;
    pending_.push_back(Pending{id, fullPath, path, std::move(callback)});
    // Every request goes through the worker, even one with nothing to decode,
    // so call-backs keep the order of the requests.
    bool decode =
        !fullPath.empty() && textures_.find(fullPath) == textures_.end() && !failed_.count(fullPath);
    startWorker();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A stage's sheets were just dropped for the next one's: their memory
        // goes back before the new ones are decoded, or the heap keeps both.
        if (trimWanted_) jobs_.push_back(Job{0, {}, false, true});
        trimWanted_ = false;
        jobs_.push_back(Job{id, fullPath, decode, decode && backendTakesEtc1()});
    }
    wake_.notify_one();
}

void TextureCache::makeStorageAheadFor(const std::vector<std::string>& paths) {
    const bool etc1 = backendTakesEtc1();
    startWorker();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const std::string& path : paths) {
            std::string fullPath = foundKeyFor(path);
            if (fullPath.empty() || textures_.count(fullPath)) continue;
            const std::string pkm = Etc1File::companionPath(fullPath);
            if (etc1 && !pkm.empty() && FileUtils::getInstance()->isFileExist(pkm)) continue;
            Job job{0, std::move(fullPath), false};
            job.sizeOnly = true;
            jobs_.push_back(std::move(job));
            ++storageAheadWanted_;
        }
    }
    wake_.notify_one();
}

void TextureCache::releaseFreedMemorySoon() {
    startWorker();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(Job{0, {}, false, false, true});
        trimWanted_ = false;
    }
    wake_.notify_one();
}

void TextureCache::startWorker() {
    if (worker_.joinable()) return;
    director_ = Director::getInstance();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = false;
    }
    worker_ = std::thread([this] { workerLoop(); });
}

void TextureCache::workerLoop() {
    std::weak_ptr<TextureCache*> self = self_;
    Director* director = director_;
    // A stage's sheets decode behind the overlay while it animates: the frames come first.
    lowerThisThreadPriority(kLoaderNice);
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return quit_ || !jobs_.empty(); });
            if (quit_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            busy_ = true;
        }
        if (job.trimHeap) {
            releaseFreeHeapMemory();
            {
                std::lock_guard<std::mutex> lock(mutex_);
                busy_ = false;
            }
            idle_.notify_all();
            continue;
        }
        if (job.sizeOnly) {
            const StorageSize size = pngSize(job.fullPath);
            director->performInMainThread([self, size] {
                std::shared_ptr<TextureCache*> cache = self.lock();
                if (!cache || !*cache) return;
                --(*cache)->storageAheadWanted_;
                if (size.width > 0) (*cache)->storageAhead_.push_back(size);
            });
            {
                std::lock_guard<std::mutex> lock(mutex_);
                busy_ = false;
            }
            idle_.notify_all();
            continue;
        }
        LoadedPicture picture;
        // A failed read leaves the picture empty; the decoder has said why.
        if (job.decode) picture.load(job.fullPath, job.etc1);
        // Ref counts are not atomic: the picture travels in a shared holder and
        // only the main thread takes it out, so the worker never touches its count again.
        auto holder = std::make_shared<LoadedPicture>(std::move(picture));
        director->performInMainThread([self, id = job.id, holder] {
            LoadedPicture read = std::move(*holder);
            std::shared_ptr<TextureCache*> cache = self.lock();
            if (cache && *cache) (*cache)->finishAsync(id, std::move(read));
        });
        {
            std::lock_guard<std::mutex> lock(mutex_);
            busy_ = false;
        }
        idle_.notify_all();
    }
}

bool TextureCache::waitForDecodes(int timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    return idle_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                          [this] { return quit_ || (jobs_.empty() && !busy_); });
}

// By value: the loader hands its reference over.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void TextureCache::finishAsync(uint64_t id, LoadedPicture picture) {
    auto it = pending_.begin();
    while (it != pending_.end() && it->id != id) ++it;
    if (it == pending_.end()) return;  // unbound meanwhile
    Pending request = std::move(*it);
    pending_.erase(it);

    Texture2D* texture = nullptr;
    if (request.fullPath.empty()) {
        logError("TextureCache: cannot find %s", request.requestedPath.c_str());
    } else {
        auto found = textures_.find(request.fullPath);
        if (found != textures_.end()) {
            texture = found->second.get();
        } else if ((texture = addLoaded(picture, request.fullPath))) {
            queueUpload(texture);
        } else {
            failed_.insert(request.fullPath);
        }
        // Without an image the decoder has already said what is wrong with the file.
    }
    if (request.callback) request.callback(texture);
}

void TextureCache::unbindAllImageAsync() {
    pending_.clear();
    afterUploads_.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.clear();
}

void TextureCache::waitForQuit() {
    prefetches_.clear();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    pending_.clear();
    afterUploads_.clear();
}

void TextureCache::queueUpload(Texture2D* texture) {
    if (!texture || !texture->hasDataToUpload()) return;
    uploads_.push_back(Upload{retained(texture), 0});
    // The first strip goes in the frame the texture arrives.
    uploadQueued();
}

void TextureCache::uploadQueued() {
    Director* director = Director::getInstance();
    if (director->getTotalFrames() != uploadFrame_) {
        uploadFrame_ = director->getTotalFrames();
        uploadBudget_ = uploadBytesPerFrame_;
    }
    RenderBackend* backend = director->getRenderer() ? director->getRenderer()->getBackend() : nullptr;
    // Storage ahead only in a frame with nothing else to send, after the pictures read ahead.
    if (uploads_.empty() && prefetches_.empty() && !storageAhead_.empty() &&
        uploadBudget_ == uploadBytesPerFrame_) {
        if (backend) backend->makeStorageAhead(storageAhead_.front().width, storageAhead_.front().height);
        storageAhead_.pop_front();
        uploadBudget_ = 0;
    }
    while (!uploads_.empty()) {
        Upload& upload = uploads_.front();
        Texture2D* texture = upload.texture.get();
        const int height = texture->getPixelsHigh();
        const size_t rowBytes = static_cast<size_t>(texture->getPixelsWide()) * 4;
        // Removed from the cache meanwhile, or already sent whole by a draw that could not wait.
        const bool gone = texture->getReferenceCount() == 1 || !texture->hasDataToUpload();
        if (!gone && texture->isEtc1()) {
            // Blocks go in one piece (a sheet's are under 2 MB); a fresh frame sends them whatever their
            // size.
            const size_t bytes = texture->getEtc1Blocks().size();
            if (uploadBudget_ < bytes && uploadBudget_ < uploadBytesPerFrame_) return;
            if (backend) backend->uploadTextureRows(texture, 0, height);
            uploadBudget_ -= std::min(uploadBudget_, bytes);
        } else if (!gone) {
            if (uploadBudget_ < rowBytes) return;  // the next frame goes on
            const int rows = static_cast<int>(
                std::min(static_cast<size_t>(height - upload.nextRow), uploadBudget_ / rowBytes));
            if (backend) backend->uploadTextureRows(texture, upload.nextRow, rows);
            upload.nextRow += rows;
            uploadBudget_ -= static_cast<size_t>(rows) * rowBytes;
            if (upload.nextRow < height) return;
        }
        uploads_.pop_front();
    }
    std::vector<std::function<void()>> done;
    done.swap(afterUploads_);
    for (auto& fn : done) fn();
}

void TextureCache::runAfterUploads(std::function<void()> done) {
    if (!done) return;
    if (uploads_.empty()) {
        done();
        return;
    }
    afterUploads_.push_back(std::move(done));
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto found = textures_.find(key);
    if (found != textures_.end()) return found->second.get();
    std::string fullPath = keyFor(key);
    found = textures_.find(fullPath);
    return found != textures_.end() ? found->second.get() : nullptr;
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    trimWanted_ = true;
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.get() == texture) {
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    trimWanted_ = true;
    if (textures_.erase(key) > 0) return;
    std::string fullPath = keyFor(key);
    if (!fullPath.empty()) textures_.erase(fullPath);
}

void TextureCache::removeUnusedTextures() {
    trimWanted_ = true;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->getReferenceCount() == 1) {
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    trimWanted_ = true;
    textures_.clear();
}

}  // namespace engine
