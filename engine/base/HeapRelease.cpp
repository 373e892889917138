#include "engine/base/HeapRelease.h"

#include <cstdlib>  // defines __GLIBC__ where it applies
#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

namespace {
// Past this a block is a picture, a decode buffer, a driver's texture or one
// of the 64 KB blocks a software GL driver draws each frame with (well over a
// hundred megabytes of them at any time). Mapped on their own
// they cost only the pages they touch and go back whole when freed; from the
// heap they land on pages older blocks dirtied, and the resident set creeps
// up to the heap's whole size. Setting it also stops glibc raising the
// threshold after the first such free, which is what let the heap keep them.
constexpr int kOwnMappingBytes = 64 << 10;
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
