// The player model on a ball that falls at a known pace: when it taps, and
// what it never does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "Autoplay/PersonModel.h"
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

namespace {

// A pitch as a person's phone shows it: the ball at `height(ms)` (layout
// heights), hidden before `showMs`; answers when the game judges the tap
// (stamp less the offset), or nothing.
std::optional<double> personJudged(PersonModel& person, double (*height)(double), float offsetMs,
                                   double showMs = 300) {
    for (int f = 0; f < 200; ++f) {
        const double t = f * 1000.0 / 60.0;
        PersonModel::Sight sight;
        sight.frameMs = t;
        sight.ballVisible = t >= showMs;
        sight.ball = engine::Vec2(0.28f, static_cast<float>(height(t)));
        if (auto touch = person.observe(sight)) {
            EXPECT_GE(touch->arriveMs, touch->stampMs);
            return touch->stampMs - offsetMs;
        }
    }
    return std::nullopt;
}

// A straight fall from 0.8 to below the zones in 1 s, after 0.3 s hidden: it
// passes the aim (0.3875) at 764.5 ms.
double straight(double t) { return 0.8 - 0.888 * std::max(0.0, t - 300) / 1000.0; }
// The same, but three times as fast from 150 ms before the aim: too late to answer.
double speedsUp(double t) {
    const double turn = 614.5;
    if (t < turn) return straight(t);
    return straight(turn) - 3 * 0.888 * (t - turn) / 1000.0;
}

TEST(AutoplayPersonModelTest, ATapIsJudgedWhereThePersonAimedLessWhatItCannotAnswer) {
    const double cross = 764.5;
    const double speedUpCross = 614.5 + (straight(614.5) - 0.3875) / (3 * 0.888) * 1000.0;
    PersonProfile steady = PersonModel::profileNamed("skilled").value();
    steady.sigmaMs = 0;
    steady.displayJitterMs = steady.stampJitterMs = steady.arrivalJitterMs = 0;
    PersonProfile unlearnt = steady;
    unlearnt.learntLag = false;
    unlearnt.gameOffsetMs = 0;
    const struct {
        const char* what;
        PersonProfile profile;
        float offsetMs;
        double (*fall)(double);
        double earliest, latest;  // judged between, ms
    } cases[] = {
        // Learnt: its lag aimed around, judged on the crossing.
        {"learnt lag", steady, 55, straight, cross - 2, cross + 2},
        // Not learnt, a game offset of 0: judged late by the display delay and the stamp.
        {"unlearnt, no offset", unlearnt, 0, straight, cross + 51, cross + 56},
        // Sped up after its plan: no tap lands sooner than a reaction after the
        // change was seen (614.5 + 33 + 150, stamped 20 later, 55 taken off).
        {"speed-up after the plan", steady, 55, speedsUp, 614.5 + 33.3 + 150 - 35 - 1, speedUpCross + 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PersonModel person(c.profile, 3, c.offsetMs);
        const auto judged = personJudged(person, c.fall, c.offsetMs);
        ASSERT_TRUE(judged);
        EXPECT_GE(*judged, c.earliest);
        EXPECT_LE(*judged, c.latest);
    }
}

}  // namespace
