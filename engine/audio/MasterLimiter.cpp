#include "engine/audio/MasterLimiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr double kReleaseSeconds = 0.15;
}

MasterLimiter::MasterLimiter(int sampleRate, int channels)
    : channels_(std::max(1, channels)),
      release_(static_cast<float>(1.0 - std::exp(-1.0 / (kReleaseSeconds * std::max(1, sampleRate))))) {}

void MasterLimiter::process(float* samples, size_t frames) {
    for (size_t f = 0; f < frames; ++f) {
        float* frame = samples + f * static_cast<size_t>(channels_);
        float peak = 0.0f;
        for (int c = 0; c < channels_; ++c) peak = std::max(peak, std::fabs(frame[c] * kMasterGain));
        // Down at once when a peak would pass the ceiling, back up slowly:
        // a quick recovery would be heard as the music pumping.
        const float needed = peak > kCeiling ? kCeiling / peak : 1.0f;
        gain_ = needed < gain_ ? needed : gain_ + (1.0f - gain_) * release_;
        const float g = kMasterGain * std::min(gain_, needed);
        for (int c = 0; c < channels_; ++c) frame[c] *= g;
    }
}

}  // namespace engine
