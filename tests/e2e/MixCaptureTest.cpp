// What a player hears through the whole first session: the runner plays from
// a fresh install through the title, the batting intro, the tutorial match
// and its win, with SDL's disk driver writing the mixed output to a file. The
// effects land on the music (at the start tap, the intro, the match start,
// the hits and the win crowd) and none of it may reach full scale or sit off
// zero: either is heard as a crackle or a thump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RunnerProcess.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 44100;  // the mixer's default rate, which the runner asks for

struct Mix {
    std::vector<float> samples;  // interleaved stereo, as the mixer writes it
};

// The disk driver writes the device's own format: float, as the mixer opens it.
Mix readCapture(const fs::path& file) {
    Mix mix;
    std::ifstream in(file, std::ios::binary);
    in.seekg(0, std::ios::end);
    const std::streamoff bytes = in.tellg();
    in.seekg(0);
    mix.samples.resize(static_cast<size_t>(std::max<std::streamoff>(bytes, 0)) / sizeof(float));
    in.read(reinterpret_cast<char*>(mix.samples.data()),
            static_cast<std::streamsize>(mix.samples.size() * sizeof(float)));
    return mix;
}

TEST(MixCapture, AScriptedSessionNeverReachesFullScaleAndStaysCentred) {
    const fs::path dir = fs::path(STROVELLE_TEST_BINARY_DIR) / "mix_capture";
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    const fs::path capture = dir / "mix.raw";
    // As the first match is won in RunnerScriptTest: title, stage 1, play, the
    // tutorial's taps, two perfect swings, the diamond tutorial, a box.
    const std::string taps =
        "90:160,219;250:31,304;320:160,171;400:160,345;"
        "490:160,200;550:160,200;780:160,200;1200:160,200;"
        "1600:160,200;1700:160,200;2160:160,313";
    const RunResult r = runRunner({{"--headless", "--host", "none", "--seed", "1", "--frames", "2320",
                                    "--data-dir", (dir / "data").string(), "--taps", taps},
                                   {{"SDL_AUDIODRIVER", "disk"},
                                    // At the driver's own pace, a buffer per buffer's time: the run
                                    // goes faster than that, so its sounds crowd closer than in play.
                                    {"SDL_DISKAUDIOFILE", capture.string()}},
                                   dir,
                                   std::chrono::seconds(240),
                                   {},
                                   {}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.err.find("Mix_OpenAudio"), std::string::npos) << "the disk driver did not open:\n" << r.err;
    const Mix mix = readCapture(capture);
    ASSERT_GT(mix.samples.size(), size_t(2 * kRate)) << "less than a second was mixed";

    size_t fullScale = 0, nonFinite = 0;
    float peak = 0;
    double sum = 0, energy = 0;
    for (float v : mix.samples) {
        if (!std::isfinite(v)) {
            ++nonFinite;
            continue;
        }
        peak = std::max(peak, std::fabs(v));
        fullScale += std::fabs(v) >= 32767.0f / 32768.0f;
        sum += v;
        energy += double(v) * v;
    }
    const double rms = std::sqrt(energy / double(mix.samples.size()));
    std::printf("mixed %.1f s: peak %.2f dBFS, rms %.1f dBFS, %zu full-scale samples\n",
                double(mix.samples.size()) / (2.0 * kRate), 20 * std::log10(std::max(peak, 1e-9f)),
                20 * std::log10(std::max(rms, 1e-9)), fullScale);
    EXPECT_EQ(nonFinite, 0u);
    EXPECT_GT(rms, 0.005) << "the run was (next to) silent: nothing to judge";
    EXPECT_EQ(fullScale, 0u) << "peak " << peak;

    // An offset in any one second of it, not only over the whole: music with
    // one steps the speaker where it starts and stops.
    const size_t second = size_t{2} * kRate;
    double worst = 0;
    for (size_t at = 0; at + second <= mix.samples.size(); at += second) {
        double s = 0;
        for (size_t i = at; i < at + second; ++i) s += mix.samples[i];
        worst = std::max(worst, std::fabs(s / double(second)));
    }
    EXPECT_LT(std::fabs(sum / double(mix.samples.size())), 0.002);
    EXPECT_LT(worst, 0.005) << "the largest offset of a second";
}

}  // namespace
