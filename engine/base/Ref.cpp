/*
 * Keeps one atomic tally of live objects for the process, while each object deletes itself when
 * its count reaches zero.
 */
#include "engine/base/Ref.h"

#include <atomic>
#include <cassert>

namespace engine {

namespace {
std::atomic<int64_t> liveObjects{0};
}

Ref::Ref() { ++liveObjects; }

Ref::~Ref() { --liveObjects; }

void Ref::release() {
    assert(referenceCount_ > 0);
    if (--referenceCount_ == 0) delete this;
}

int64_t Ref::liveObjectCount() { return liveObjects.load(); }

}  // namespace engine
