#pragma once
// The last stage of the mix, on interleaved float samples: a master gain and
// a peak limiter, so music and effects that coincide never reach full scale.
// Plain arithmetic, so every sound backend that mixes in float can share it.
#include <cstddef>

namespace engine {

class MasterLimiter {
public:
    // Headroom for a few sounds at once; the limiter catches the rest.
    static constexpr float kMasterGain = 0.7f;
    // Never above this: −1 dBFS leaves room for the device's own conversion.
    static constexpr float kCeiling = 0.89f;

    MasterLimiter(int sampleRate, int channels);

    // Scales `frames` frames of `channels` samples in place.
    void process(float* samples, size_t frames);
    float currentGain() const { return gain_; }

private:
    int channels_;
    float release_;      // per-frame step back towards unity
    float gain_ = 1.0f;  // the limiter's own, on top of the master gain
};

}  // namespace engine
