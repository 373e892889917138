/*
 * Keeps one process-wide pointer to the current hold, published with release, read with acquire,
 * never owned.
 */
#include "bridge/HostCallHold.h"

#include <atomic>

namespace bridge {

namespace {
std::atomic<HostCallHold*> current{nullptr};
}  // namespace

HostCallHold* HostCallHold::installed() { return current.load(std::memory_order_acquire); }

void HostCallHold::install(HostCallHold* hold) { current.store(hold, std::memory_order_release); }

}  // namespace bridge
