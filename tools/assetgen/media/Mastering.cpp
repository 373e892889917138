#include "Mastering.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Loudness.h"

namespace assetgen {

namespace {

double loudnessOf(const StereoTrack& t) { return loudness::integrated({&t.left, &t.right}, kSampleRate); }

void scale(Buffer& b, float gain) {
    for (float& v : b) v *= gain;
}

}  // namespace

void removeOffset(Buffer& buffer) {
    if (buffer.empty()) return;
    double mean = 0;
    for (float v : buffer) mean += v;
    mean /= double(buffer.size());
    for (float& v : buffer) v -= float(mean);
    // A pulse wave narrower than half carries its own offset, which moves
    // with the notes; the high-pass takes what the mean cannot.
    Biquad highPass;
    highPass.set(Biquad::Type::HighPass, 10.0, M_SQRT1_2);
    for (float& v : buffer) v = highPass.process(v);
}

const char* const kBatHit = "SE_Bat_Metal.mp3";
const char* const kMatchMusic = "BGM_InGame2.mp3";

void masterEffects(std::vector<NamedSound>& effects) {
    for (NamedSound& s : effects) {
        removeOffset(s.samples);
        if (s.fileName == kBatHit) {
            // Denser, so that at the same peak it is heard over the music.
            normalize(s.samples, 1.0f);
            for (float& v : s.samples) v = std::tanh(3.0f * v);
        }
        const float peak = peakOf(s.samples);
        if (peak > kMasteredPeak) scale(s.samples, kMasteredPeak / peak);
    }
}

double loudestMomentaryOf(const NamedSound& effect) {
    return loudness::loudestMomentary({&effect.samples}, kSampleRate);
}

void masterMusic(std::vector<StereoTrack>& tracks, double matchMusicBelow) {
    for (StereoTrack& t : tracks) {
        removeOffset(t.left);
        removeOffset(t.right);
        normalize(t.left, t.right, kMasteredPeak);
    }
    double target = 0;
    bool first = true;
    for (const StereoTrack& t : tracks) {
        target = first ? loudnessOf(t) : std::min(target, loudnessOf(t));
        first = false;
    }
    // The match music's loudest moment stays under the bat hit.
    for (const StereoTrack& t : tracks) {
        if (t.fileName != kMatchMusic) continue;
        const double over = loudness::loudestMomentary({&t.left, &t.right}, kSampleRate) - loudnessOf(t);
        target = std::min(target, matchMusicBelow - over);
    }
    for (StereoTrack& t : tracks) {
        const float gain = float(std::pow(10.0, (target - loudnessOf(t)) / 20));
        scale(t.left, gain);
        scale(t.right, gain);
        std::printf("%s: %.1f LKFS, peak %.3f\n", t.fileName.c_str(), loudnessOf(t),
                    std::max(peakOf(t.left), peakOf(t.right)));
    }
}

}  // namespace assetgen
