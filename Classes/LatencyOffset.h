#pragma once
// How long after the player saw the ball their touch is stamped: the picture
// reaches the eye a little after it is computed and the phone stamps a touch
// a little after the finger lands. A swing is judged at the touch's time less
// this. Kept in the settings store; the calibration sets it.
#include <vector>

class LatencyOffset {
public:
    LatencyOffset() = delete;

    // A typical phone: the picture two frames late (33 ms), the touch stamped
    // about 20 ms after contact.
    static constexpr int kDefaultMs = 55;
    static constexpr int kMinMs = 0;
    static constexpr int kMaxMs = 250;

    // The stored value, clamped; the default when none is stored.
    static int getMs();
    // Stores ms clamped to [kMinMs, kMaxMs]; answers what was stored.
    static int setMs(int ms);
    static int clamp(int ms);
    // The offset a calibration's taps give: the median of how late each tap
    // was stamped after the beat it answered (ms). Nothing to go on (no taps)
    // keeps `current`.
    static int fromCalibration(std::vector<double> lateness, int current);
};
