#include "engine/base/HeapRelease.h"

#include <cstdlib>  // defines __GLIBC__ where it applies
#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

namespace {
// Past this a block is a picture, a decode buffer or a driver's texture: few
// of them, each worth its own mapping. Setting it also stops glibc raising
// the threshold after the first such free, which is what let the heap keep them.
constexpr int kOwnMappingBytes = 1 << 20;
}  // namespace

void returnLargeBlocksWhenFreed() {
    static std::once_flag once;
    std::call_once(once, [] {
#if defined(__GLIBC__)
        mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
#endif
    });
}

void releaseFreeHeapMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace engine
