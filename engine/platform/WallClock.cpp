/*
 * Reads the system time in whole seconds unless a replacement clock is installed.
 */
#include "engine/platform/WallClock.h"

#include <ctime>
#include <utility>

namespace engine {

namespace {
std::function<int32_t()>& clockOverride() {
    // Built on first use, so start-up order does not matter.
    static std::function<int32_t()> fn;
    return fn;
}
}  // namespace

int32_t wallClockSeconds() {
    if (clockOverride()) return clockOverride()();
    return static_cast<int32_t>(time(nullptr));
}

void setWallClockForTesting(std::function<int32_t()> clock) { clockOverride() = std::move(clock); }

}  // namespace engine
