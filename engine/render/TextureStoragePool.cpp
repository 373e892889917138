/*
 * Keeps texture names in the order they were given and hands them back by exact size. Each path
 * that adds or removes an entry changes bytes_ with it, so the limit can be checked without a sum.
 * Ages are counted in calls to nextFrame, not in time.
 */
#include "engine/render/TextureStoragePool.h"

#include <GLES2/gl2.h>

#include <algorithm>

namespace engine {

TextureStoragePool::~TextureStoragePool() { forget(); }

uint64_t TextureStoragePool::bytesOf(int width, int height) {
    // Four bytes a pixel: 1924 x 1864 makes 14,345,344, so four such sheets fit under kMaxBytes
    // and a fifth pushes out the oldest.
    return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4;
}

void TextureStoragePool::give(unsigned name, int width, int height, bool ahead) {
    const uint64_t bytes = bytesOf(width, height);
    // Without this test the loop below would empty the pool and go on freeing from nothing.
    if (bytes > kMaxBytes) {
        glDeleteTextures(1, &name);
        return;
    }
    while (bytes_ + bytes > kMaxBytes) freeOldest();
    kept_.push_back(Kept{name, width, height, frame_, ahead});
    bytes_ += bytes;
}

unsigned TextureStoragePool::take(int width, int height, bool* ahead) {
    // The newest first: the one least likely to be freed for its age soon.
    auto found = std::find_if(kept_.rbegin(), kept_.rend(),
                              [&](const Kept& kept) { return kept.width == width && kept.height == height; });
    if (found == kept_.rend()) return 0;
    const unsigned name = found->name;
    if (ahead) *ahead = found->ahead;
    bytes_ -= bytesOf(width, height);
    // A reverse iterator's base is one element further on, so it is stepped once before
    // conversion.
    kept_.erase(std::next(found).base());
    return name;
}

void TextureStoragePool::nextFrame() {
    ++frame_;
    auto oldest = std::find_if(kept_.begin(), kept_.end(), [](const Kept& kept) { return !kept.ahead; });
    if (oldest != kept_.end() && frame_ - oldest->frame > kMaxAgeFrames) free(oldest);
}

void TextureStoragePool::clear() {
    while (!kept_.empty()) freeOldest();
}

void TextureStoragePool::forget() {
    kept_.clear();
    bytes_ = 0;
}

void TextureStoragePool::freeOldest() { free(kept_.begin()); }

void TextureStoragePool::free(std::vector<Kept>::iterator kept) {
    glDeleteTextures(1, &kept->name);
    bytes_ -= bytesOf(kept->width, kept->height);
    kept_.erase(kept);
}

}  // namespace engine
