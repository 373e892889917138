#pragma once
// Wall-clock seconds since 1970, the only clock of the time-away bookkeeping.
#include <cstdint>

class TimerHelper {
public:
    TimerHelper() = delete;
    static int32_t getTimeInSecond();
};
