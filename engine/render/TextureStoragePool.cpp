#include "engine/render/TextureStoragePool.h"

#include <GLES2/gl2.h>

#include <algorithm>

namespace engine {

TextureStoragePool::~TextureStoragePool() { forget(); }

uint64_t TextureStoragePool::bytesOf(int width, int height) {
    return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4;
}

void TextureStoragePool::give(unsigned name, int width, int height) {
    const uint64_t bytes = bytesOf(width, height);
    if (bytes > kMaxBytes) {
        glDeleteTextures(1, &name);
        return;
    }
    while (bytes_ + bytes > kMaxBytes) freeOldest();
    kept_.push_back(Kept{name, width, height, frame_});
    bytes_ += bytes;
}

unsigned TextureStoragePool::take(int width, int height) {
    // The newest first: the one least likely to be freed for its age soon.
    auto found = std::find_if(kept_.rbegin(), kept_.rend(),
                              [&](const Kept& kept) { return kept.width == width && kept.height == height; });
    if (found == kept_.rend()) return 0;
    const unsigned name = found->name;
    bytes_ -= bytesOf(width, height);
    kept_.erase(std::next(found).base());
    return name;
}

void TextureStoragePool::nextFrame() {
    ++frame_;
    if (!kept_.empty() && frame_ - kept_.front().frame > kMaxAgeFrames) freeOldest();
}

void TextureStoragePool::clear() {
    while (!kept_.empty()) freeOldest();
}

void TextureStoragePool::forget() {
    kept_.clear();
    bytes_ = 0;
}

void TextureStoragePool::freeOldest() {
    glDeleteTextures(1, &kept_.front().name);
    bytes_ -= bytesOf(kept_.front().width, kept_.front().height);
    kept_.erase(kept_.begin());
}

}  // namespace engine
