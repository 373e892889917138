// What the desktop sound backend sends to the device, captured through SDL's
// disk driver: sounds that coincide are held under full scale, and music asked
// to stop fades instead of being cut mid-wave.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/IoTestHelpers.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MasterLimiter.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/io/FileUtils.h"

using engine::AudioEngine;
using engine::MasterLimiter;

namespace {

constexpr int kRate = 44100;

void putLe(std::ofstream& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A mono 16-bit sine at 90 % of full scale, at the mixer's rate.
void writeLoudTone(const std::string& path, double seconds, double hz) {
    const uint32_t samples = static_cast<uint32_t>(kRate * seconds);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    putLe(out, 36 + samples * 2, 4);
    out.write("WAVEfmt ", 8);
    putLe(out, 16, 4);
    putLe(out, 1, 2);
    putLe(out, 1, 2);
    putLe(out, kRate, 4);
    putLe(out, kRate * 2, 4);
    putLe(out, 2, 2);
    putLe(out, 16, 2);
    out.write("data", 4);
    putLe(out, samples * 2, 4);
    for (uint32_t i = 0; i < samples; ++i) {
        const double s = std::sin(2.0 * M_PI * hz * i / kRate) * 0.9 * 32767.0;
        putLe(out, static_cast<uint32_t>(static_cast<int16_t>(std::lround(s))), 2);
    }
}

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

class AudioMixOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        capture_ = scratch.path() + "/mix.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", capture_.c_str(), 1);
        writeLoudTone(scratch.path() + "/music.wav", 3.0, 220);
        writeLoudTone(scratch.path() + "/hit.wav", 0.4, 330);
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(scratch.path());
        engine::FileUtils::getInstance()->setSearchPaths({});
        AudioEngine::destroyInstance();
        AudioEngine::getInstance()->setBackend(std::make_unique<engine::SdlMixerAudioBackend>());
        if (!audio()->isAvailable()) GTEST_SKIP() << "SDL has no disk audio driver: " << logs.joined();
    }
    void TearDown() override {
        AudioEngine::destroyInstance();
        engine::FileUtils::destroyInstance();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("SDL_DISKAUDIOFILE");
    }

    AudioEngine* audio() { return AudioEngine::getInstance(); }

    // Closes the device, so everything mixed is in the file.
    std::vector<float> closeAndRead() {
        AudioEngine::destroyInstance();
        std::ifstream in(capture_, std::ios::binary | std::ios::ate);
        std::vector<float> samples(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)) /
                                   sizeof(float));
        in.seekg(0);
        in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 4));
        return samples;
    }

    iotest::ScratchDir scratch;
    iotest::LogCapture logs;
    std::string capture_;
};

TEST_F(AudioMixOutputTest, MusicAndFourLoudEffectsAtOnceStayUnderTheCeiling) {
    audio()->playBackgroundMusic("music.wav", true);
    for (int i = 0; i < 4; ++i) ASSERT_NE(audio()->playEffect("hit.wav"), 0u) << logs.joined();
    sleepMs(300);
    const std::vector<float> mix = closeAndRead();
    ASSERT_GT(mix.size(), size_t(kRate / 10));
    float peak = 0;
    for (float v : mix) peak = std::max(peak, std::fabs(v));
    // Five sounds at 0.9 would sum to 4.5; the limiter holds them at its ceiling.
    EXPECT_LE(peak, MasterLimiter::kCeiling + 1e-4f);
    EXPECT_GT(peak, 0.5f) << "nothing loud was mixed";
}

TEST_F(AudioMixOutputTest, StoppedMusicFadesOutRatherThanEndingMidWave) {
    audio()->playBackgroundMusic("music.wav", true);
    sleepMs(250);
    audio()->stopBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying()) << "a fading track counts as stopped";
    // The game stops the music again from another place; the fade runs on.
    audio()->stopBackgroundMusic();
    sleepMs(250);
    const std::vector<float> mix = closeAndRead();
    float peak = 0;
    for (float v : mix) peak = std::max(peak, std::fabs(v));
    ASSERT_GT(peak, 0.3f) << "the music was never heard";
    // From the last sample near the track's full level to the first of the
    // silence after it: a cut takes less than a cycle (4.5 ms at 220 Hz).
    size_t lastLoud = 0, silentFrom = mix.size();
    for (size_t i = 0; i < mix.size(); ++i)
        if (std::fabs(mix[i]) > 0.9f * peak) lastLoud = i;
    for (size_t i = mix.size(); i > lastLoud; --i) {
        if (std::fabs(mix[i - 1]) > 0.01f * peak) break;
        silentFrom = i - 1;
    }
    ASSERT_LT(silentFrom, mix.size()) << "the music never went silent";
    const double tailMs = 1000.0 * double(silentFrom - lastLoud) / (2.0 * kRate);
    EXPECT_GE(tailMs, 15.0);
    EXPECT_LE(tailMs, 120.0) << "the fade is far longer than asked";
}

// --- the limiter alone, on numbers ------------------------------------------

std::vector<float> sine(size_t frames, float amplitude, int channels = 2) {
    std::vector<float> s(frames * channels);
    for (size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            s[f * channels + c] = amplitude * std::sin(2.0f * 3.14159265f * 300.0f * f / kRate);
    return s;
}

float peakOf(const std::vector<float>& s, size_t from = 0) {
    float p = 0;
    for (size_t i = from; i < s.size(); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

TEST(MasterLimiter, QuietSoundIsOnlyScaledByTheMasterGainAndLoudSoundIsHeldAtTheCeiling) {
    const struct {
        float amplitude;
        float expectedPeak;
    } cases[] = {
        {0.5f, 0.5f * MasterLimiter::kMasterGain},
        {1.0f, 1.0f * MasterLimiter::kMasterGain},  // one sound at full scale still passes untouched
        {3.0f, MasterLimiter::kCeiling},            // several summed
        {40.0f, MasterLimiter::kCeiling},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amplitude);
        MasterLimiter limiter(kRate, 2);
        std::vector<float> s = sine(kRate / 2, c.amplitude);
        limiter.process(s.data(), kRate / 2);
        EXPECT_NEAR(peakOf(s), c.expectedPeak, 2e-3f);
    }
}

TEST(MasterLimiter, GainComesBackWithinASecondAfterALoudBurst) {
    MasterLimiter limiter(kRate, 2);
    std::vector<float> burst = sine(kRate / 10, 4.0f);
    limiter.process(burst.data(), kRate / 10);
    EXPECT_LT(limiter.currentGain(), 0.5f);
    std::vector<float> after = sine(kRate, 0.2f);
    limiter.process(after.data(), kRate);
    EXPECT_GT(limiter.currentGain(), 0.99f);
    // The last tenth of a second is back at the plain master gain.
    EXPECT_NEAR(peakOf(after, after.size() * 9 / 10), 0.2f * MasterLimiter::kMasterGain, 3e-3f);
}

}  // namespace
