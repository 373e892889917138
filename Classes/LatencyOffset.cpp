/*
 * Keeps the touch offset within its bounds on both reading and writing, and derives a new one from
 * calibration taps.
 */
#include "LatencyOffset.h"

#include <algorithm>
#include <cmath>

#include "GameKeys.h"
#include "PrivateUserDefault.h"

int LatencyOffset::clamp(int ms) { return std::clamp(ms, kMinMs, kMaxMs); }

int LatencyOffset::getMs() {
    const std::string key = PrivateUserDefault::getKeyName(GameKeys::kLatencyOffset);
    return clamp(PrivateUserDefault::getValue(key, kDefaultMs));
}

int LatencyOffset::setMs(int ms) {
    const int stored = clamp(ms);
    PrivateUserDefault::setValue(PrivateUserDefault::getKeyName(GameKeys::kLatencyOffset), stored);
    return stored;
}

int LatencyOffset::fromCalibration(std::vector<double> lateness, int current) {
    if (lateness.empty()) return current;
    // The median: one tap missed by a mile does not move it.
    std::sort(lateness.begin(), lateness.end());
    // An even count averages the middle two: 20, 40, 60 and 300 give 50, where the mean would be
    // 105. A negative median clamps to 0.
    const size_t n = lateness.size();
    const double median = n % 2 ? lateness[n / 2] : (lateness[n / 2 - 1] + lateness[n / 2]) / 2;
    return clamp(static_cast<int>(std::lround(median)));
}
