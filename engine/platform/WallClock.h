#pragma once
// Wall-clock seconds since 1970, behind a seam so tests can move time.
#include <cstdint>
#include <functional>

namespace engine {

int32_t wallClockSeconds();
// Null restores the system clock.
void setWallClockForTesting(std::function<int32_t()> clock);

}  // namespace engine
