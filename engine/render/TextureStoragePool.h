#pragma once
// RGBA texture storage left by textures that went, kept a few seconds for the
// next texture of the same size. Making storage is the costliest call of a
// sheet's upload on a software driver (about 5 ms for a 1924 x 1864 match
// sheet), and the sheets of one stage and the next mostly share a size, so a
// stage change reuses the storage the last one left instead.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class TextureStoragePool {
public:
    // At most this much is kept; beyond it the oldest goes at once.
    static constexpr uint64_t kMaxBytes = 64ull << 20;
    // Kept this many frames at most, then freed one a frame.
    static constexpr uint64_t kMaxAgeFrames = 300;

    TextureStoragePool() = default;
    ~TextureStoragePool();
    TextureStoragePool(const TextureStoragePool&) = delete;
    TextureStoragePool& operator=(const TextureStoragePool&) = delete;

    // Takes a texture name of this size whose texture is gone. Its context
    // must be current, as for every call below but forget(). Storage made
    // `ahead` of the texture that will want it does not age out, and stays
    // so when the texture that took it gives it back.
    void give(unsigned name, int width, int height, bool ahead = false);
    // A kept name of exactly this size, or 0; its parameters are the old
    // texture's. `ahead` says whether it was made ahead, so it can be given back as such.
    unsigned take(int width, int height, bool* ahead = nullptr);
    // Once a frame: frees the oldest storage once it is past its age.
    void nextFrame();
    // Frees everything kept.
    void clear();
    // The context went with its textures: nothing left to free.
    void forget();
    uint64_t bytes() const { return bytes_; }
    size_t size() const { return kept_.size(); }

private:
    struct Kept {
        unsigned name;
        int width;
        int height;
        uint64_t frame;
        bool ahead;
    };
    static uint64_t bytesOf(int width, int height);
    void freeOldest();
    void free(std::vector<Kept>::iterator kept);

    std::vector<Kept> kept_;  // oldest first
    uint64_t bytes_ = 0;
    uint64_t frame_ = 0;
};

}  // namespace engine
