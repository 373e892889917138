// The player model on a ball that falls at a known pace: when it taps, and
// what it never does.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "Autoplay/PlayerModel.h"

namespace {

constexpr float kH = 568;

struct Fall {
    float startY;
    float perFrame;  // points per frame, positive falls
};

// Feeds frames of a straight fall until the model taps; answers the ball's
// height on the tap frame, or nothing.
std::optional<float> tapHeight(PlayerModel& model, Fall fall, int frames = 400) {
    float y = fall.startY;
    for (int f = 0; f < frames; ++f) {
        if (model.observe(true, engine::Vec2(160, y), kH)) return y;
        y -= fall.perFrame;
    }
    return std::nullopt;
}

TEST(AutoplayPlayerModelTest, TapsOnTheFrameTheTimingErrorPutsItOn) {
    const float aimY = PlayerModel::kDefaultAim * kH;
    const struct {
        float biasMs;
        float perFrame;
        float expectedOffsetFrames;  // frames after the aim is passed
    } cases[] = {
        {0, 5, 0},     // on time: the frame nearest the aim
        {0, 17, 0},    // a fast ball, still the nearest frame
        {50, 5, 3},    // 50 ms late = 3 frames
        {-50, 5, -3},  // early by as much
        {-100, 10, -6},
    };
    for (const auto& c : cases) {
        PlayerModel model({"fixed", 0, c.biasMs}, 1);
        const auto y = tapHeight(model, {450, c.perFrame});
        ASSERT_TRUE(y) << "bias " << c.biasMs;
        // Frames from the aim, in whole frames of this fall.
        const float framesAfterAim = (aimY - *y) / c.perFrame;
        EXPECT_NEAR(framesAfterAim, c.expectedOffsetFrames, 0.5f + 1e-3f)
            << "bias " << c.biasMs << " pace " << c.perFrame;
    }
}

TEST(AutoplayPlayerModelTest, NoSwingWithoutADownwardBallOrWhileHolding) {
    // A ball that stops in the perfect band just above the aim (the
    // tutorial's stop): no time of passing can be read from it.
    PlayerModel still(PlayerModel::presetNamed("perfect").value(), 1);
    const float stop = 226;  // inside the band (213 to 227), above the aim (220)
    for (float y = stop + 35 * 5; y >= stop; y -= 5)
        EXPECT_FALSE(still.observe(true, engine::Vec2(160, y), kH)) << y;
    for (int f = 0; f < 120; ++f) EXPECT_FALSE(still.observe(true, engine::Vec2(160, stop), kH));

    // A rising ball.
    PlayerModel rising(PlayerModel::presetNamed("perfect").value(), 1);
    EXPECT_FALSE(tapHeight(rising, {300, -4}));

    // Held through a whole fall, then one tap for the next pitch only.
    PlayerModel held(PlayerModel::presetNamed("perfect").value(), 1);
    held.setHolding(true);
    EXPECT_FALSE(tapHeight(held, {450, 5}, 120));
    held.setHolding(false);
    // Still the same pitch, long past the aim: a late swing comes at once.
    EXPECT_TRUE(held.observe(true, engine::Vec2(160, 10), kH));
    // Swung: nothing more until the ball has gone and a new pitch shows.
    EXPECT_FALSE(tapHeight(held, {450, 5}));
    EXPECT_FALSE(held.observe(false, engine::Vec2(160, 450), kH));
    EXPECT_TRUE(tapHeight(held, {450, 5}));
}

TEST(AutoplayPlayerModelTest, SameSeedSameErrorsAndSpreadFollowsSigma) {
    auto errors = [](const char* preset, uint32_t seed) {
        PlayerModel model(PlayerModel::presetNamed(preset).value(), seed);
        std::vector<float> out;
        for (int pitch = 0; pitch < 400; ++pitch) {
            tapHeight(model, {450, 5});
            out.push_back(model.currentErrorMs());
            model.observe(false, engine::Vec2(160, 450), kH);
        }
        return out;
    };
    EXPECT_EQ(errors("casual", 9), errors("casual", 9));
    EXPECT_NE(errors("casual", 9), errors("casual", 10));
    for (const PlayerPreset& p : PlayerModel::presets()) {
        const std::vector<float> e = errors(p.name.c_str(), 3);
        double sum = 0, sq = 0;
        for (float v : e) sum += v;
        const double mean = sum / e.size();
        for (float v : e) sq += (v - mean) * (v - mean);
        const double sd = std::sqrt(sq / (e.size() - 1));
        EXPECT_NEAR(sd, p.sigmaMs, 0.12 * p.sigmaMs + 1e-6) << p.name;
        EXPECT_NEAR(mean, p.biasMs, 0.15 * p.sigmaMs + 1e-6) << p.name;
    }
}

}  // namespace
