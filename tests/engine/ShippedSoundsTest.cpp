// The shipped sounds as the game's mixer decodes them: centred on zero,
// with headroom, the music tracks alike in loudness and the bat hit, the
// sound the whole game turns on, heard above the match music.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/assetgen/media/Loudness.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 44100;
const float kMinus3dB = std::pow(10.0f, -3.0f / 20.0f);

struct Decoded {
    std::vector<float> left, right;
};

struct Measured {
    double mean = 0;  // of the louder-offset channel
    float peak = 0;
    double loudness = 0;   // whole file, LKFS
    double momentary = 0;  // the loudest 400 ms, LKFS
};

class ShippedSoundsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        opened_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(kRate, AUDIO_F32SYS, 2, 1024) == 0;
        if (!opened_) return;
        for (const auto& entry : fs::directory_iterator(STROVELLE_RESOURCES_DIR "/sounds")) {
            if (entry.path().extension() != ".mp3") continue;
            Mix_Chunk* chunk = Mix_LoadWAV(entry.path().c_str());
            if (!chunk) continue;
            Decoded d;
            const auto* samples = reinterpret_cast<const float*>(chunk->abuf);
            const size_t frames = chunk->alen / (2 * sizeof(float));
            for (size_t i = 0; i < frames; ++i) {
                d.left.push_back(samples[2 * i]);
                d.right.push_back(samples[2 * i + 1]);
            }
            Mix_FreeChunk(chunk);
            measured_[entry.path().filename().string()] = measure(d);
        }
    }
    static void TearDownTestSuite() {
        if (opened_) Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    static Measured measure(const Decoded& d) {
        Measured m;
        for (const std::vector<float>* channel : {&d.left, &d.right}) {
            double sum = 0;
            for (float v : *channel) {
                sum += v;
                m.peak = std::max(m.peak, std::fabs(v));
            }
            const double mean = channel->empty() ? 0 : sum / double(channel->size());
            if (std::fabs(mean) > std::fabs(m.mean)) m.mean = mean;
        }
        m.loudness = loudness::integrated({&d.left, &d.right}, kRate);
        m.momentary = loudness::loudestMomentary({&d.left, &d.right}, kRate);
        return m;
    }

    void SetUp() override {
        if (!opened_) GTEST_SKIP() << "no audio device: " << SDL_GetError();
        ASSERT_GE(measured_.size(), 20u) << "the shipped sounds did not decode";
    }

    static bool opened_;
    static std::map<std::string, Measured> measured_;
};

bool ShippedSoundsTest::opened_ = false;
std::map<std::string, Measured> ShippedSoundsTest::measured_;

// An offset steps the speaker at every start and stop: a thump.
TEST_F(ShippedSoundsTest, EveryFileIsCentredAndPeaksAtMinus3dBFSOrLower) {
    for (const auto& [name, m] : measured_) {
        SCOPED_TRACE(name);
        // The figures go to the log: a level change shows in review.
        std::printf("%-24s mean %+.4f  peak %6.2f dBFS  %6.1f LKFS  loudest 400 ms %6.1f LKFS\n",
                    name.c_str(), m.mean, 20 * std::log10(std::max(m.peak, 1e-6f)), m.loudness, m.momentary);
        EXPECT_LT(std::fabs(m.mean), 0.002) << "offset";
        EXPECT_LE(m.peak, kMinus3dB) << "peak " << 20 * std::log10(m.peak) << " dBFS";
        EXPECT_GT(m.peak, 0.1f) << "next to silent";
    }
}

TEST_F(ShippedSoundsTest, MusicTracksAreWithinOneDecibelOfEachOther) {
    std::vector<std::pair<std::string, double>> music;
    for (const auto& [name, m] : measured_)
        if (name.rfind("BGM_", 0) == 0) music.emplace_back(name, m.loudness);
    ASSERT_EQ(music.size(), 3u);
    for (const auto& [a, la] : music)
        for (const auto& [b, lb] : music)
            EXPECT_LE(std::fabs(la - lb), 1.0) << a << " " << la << ", " << b << " " << lb;
}

TEST_F(ShippedSoundsTest, TheBatHitIsLouderThanTheMatchMusic) {
    ASSERT_TRUE(measured_.count("SE_Bat_Metal.mp3") && measured_.count("BGM_InGame2.mp3"));
    const Measured& bat = measured_.at("SE_Bat_Metal.mp3");
    const Measured& music = measured_.at("BGM_InGame2.mp3");
    // The music at its loudest moment, not only on average.
    EXPECT_GT(bat.momentary, music.momentary + 3.0)
        << "bat " << bat.momentary << " LKFS, music up to " << music.momentary << " LKFS";
}

}  // namespace
