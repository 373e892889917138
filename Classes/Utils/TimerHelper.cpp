/*
 * Hands on the engine's wall clock as a signed 32-bit count.
 */
#include "Utils/TimerHelper.h"

#include "engine/platform/WallClock.h"

int32_t TimerHelper::getTimeInSecond() { return engine::wallClockSeconds(); }
