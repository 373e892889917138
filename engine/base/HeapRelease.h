#pragma once
// Keeps freed memory from piling up in the process. glibc holds on to what
// large frees give back, for reuse; a game that swaps multi-megabyte sheets
// (and the GL driver's copies of them) at every stage grows by a stage's
// worth each time the blocks come back in a different order.
namespace engine {

// From now on blocks of 64 KB or more are mapped on their own and go back
// to the system when freed. Cheap to call again.
void returnLargeBlocksWhenFreed();

// Gives the free pages the heap still holds back to the system. Walks every
// arena: call it off the main thread.
void releaseFreeHeapMemory();

}  // namespace engine
