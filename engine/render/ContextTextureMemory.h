#pragma once
// The one ledger of a GL context's texture memory: the bytes its live
// textures hold and the storage kept from textures that went. A new context
// gets a new ledger; a texture that outlives its context finds its ledger
// gone and counts nothing against the next one.
#include <cstdint>

#include "engine/render/TextureStoragePool.h"

namespace engine {

class ContextTextureMemory {
public:
    void addLive(uint64_t bytes) { liveBytes_ += bytes; }
    void removeLive(uint64_t bytes) { liveBytes_ -= bytes < liveBytes_ ? bytes : liveBytes_; }
    uint64_t liveBytes() const { return liveBytes_; }
    TextureStoragePool& kept() { return kept_; }
    const TextureStoragePool& kept() const { return kept_; }

private:
    uint64_t liveBytes_ = 0;
    TextureStoragePool kept_;
};

}  // namespace engine
