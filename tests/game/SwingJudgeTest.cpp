/*
 * Tests SwingJudge on its own, with plain numbers for times and heights and no scene. Each pitch
 * begins with openWindow, a touch is judged by the ball's height, and closing the window sets a
 * time limit that one wait may extend. The tests also cover what the next pitch forgets, what
 * power changes, and how a height is found between recorded frames.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "HitZones.h"
#include "SwingJudge.h"

namespace {

// Heights are fractions of the screen. The ball falls, so 0.6 is a touch made before the ball has
// come down to the perfect height.
constexpr float kPerfectHeight = 0.38f;
constexpr float kTooEarlyHeight = 0.6f;

// One pitch's touches, step by step: the window closes at 1000 ms and the
// outcome may wait for a late touch; then a touch stamped `touchMs` arrives.
struct WindowCase {
    const char* name;
    bool closed;
    bool outcomeWaitedAt1100;
    bool graceOver;
    bool earlierTouchJudged;
    double touchMs;
    bool accepted;
};

// GoogleTest finds this by the type of its argument and prints the name instead of raw bytes.
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class SwingWindowTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(SwingWindowTest, ATouchCountsOnlyIfItCameDownBeforeTheWindowOrTheOutcomeClosed) {
    const WindowCase& c = GetParam();
    SwingJudge judge;
    judge.openWindow();
    // Even a touch that misses uses up the pitch: the last case is refused at 900, before the
    // window closes at 1000.
    if (c.earlierTouchJudged) judge.judge(kTooEarlyHeight, false);
    if (c.closed) judge.closeWindow(1000);
    if (c.outcomeWaitedAt1100) {
        ASSERT_TRUE(judge.shouldWaitForLateTouch());
        judge.waitForLateTouch(1100);
        EXPECT_FALSE(judge.shouldWaitForLateTouch()) << "one wait per pitch";
    }
    if (c.graceOver) {
        // endWait answers whether an outcome was really waiting.
        EXPECT_EQ(judge.endWait(), c.outcomeWaitedAt1100);
    }
    // Both limits include their own instant. After closing, 1000 counts and 1000.5 does not; a
    // wait moves the limit, so 1100 counts and 1100.5 does not.
    EXPECT_EQ(judge.accepts(c.touchMs), c.accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SwingWindowTest,
    ::testing::Values(WindowCase{"open window", false, false, false, false, 5000, true},
                      WindowCase{"stamped as it closed", true, false, false, false, 1000, true},
                      WindowCase{"stamped after it closed", true, false, false, false, 1000.5, false},
                      WindowCase{"stamped before the waiting outcome", true, true, false, false, 1100, true},
                      WindowCase{"stamped after the waiting outcome", true, true, false, false, 1100.5,
                                 false},
                      WindowCase{"grace over", true, true, true, false, 900, false},
                      WindowCase{"a touch was already judged", true, false, false, true, 900, false}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "open window" becomes
        // open_window.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(SwingJudge, AHitIsTakenOnceAndTheNextPitchForgetsItButKeepsTheCounts) {
    SwingJudge judge;
    judge.openWindow();
    EXPECT_EQ(judge.judge(kPerfectHeight, false), HitZones::kZonePerfect);
    EXPECT_TRUE(judge.hasSwung());
    EXPECT_TRUE(judge.isPerfectHit());
    EXPECT_FALSE(judge.shouldWaitForLateTouch()) << "a swing needs no wait";
    EXPECT_TRUE(judge.takeSwing());
    EXPECT_FALSE(judge.takeSwing()) << "the outcome of one hit comes once";

    // A new window clears the swing, the perfect mark and the direction; the counts belong to the
    // whole match and stay.
    judge.openWindow();
    EXPECT_FALSE(judge.hasSwung());
    EXPECT_FALSE(judge.isPerfectHit());
    EXPECT_EQ(judge.getDirection(), HitDirection::Centre);
    EXPECT_EQ(judge.judge(kTooEarlyHeight, false), HitZones::kZoneTooEarly);
    EXPECT_FALSE(judge.takeSwing()) << "a miss is no swing";
    EXPECT_EQ(judge.getHitCount(), 1);
    EXPECT_EQ(judge.getPerfectHitCount(), 1);
}

TEST(SwingJudge, PowerDoublesTheHitsDamageAndReadoutButNotItsDistance) {
    // The reference values come from the same zone and height at a factor of 1, so only power can
    // make the difference.
    const HitZones::HitValues plain = HitZones::hitValuesFor(HitZones::kZonePerfect, kPerfectHeight, 1.0f);
    SwingJudge judge;
    judge.openWindow();
    judge.judge(kPerfectHeight, true);
    EXPECT_EQ(judge.getDamage(), 2 * plain.damage);
    EXPECT_EQ(judge.getReadout(), 2 * plain.readout);
    EXPECT_EQ(judge.getDistance(), plain.distance);
}

TEST(SwingJudge, WithNoFrameKeptTheBallIsJudgedWhereItIsDrawn) {
    SwingJudge judge;
    judge.openWindow();
    EXPECT_FLOAT_EQ(judge.heightAt(123, 0.42f), 0.42f);
    EXPECT_DOUBLE_EQ(judge.judgeTimeFor(77), 77);
    judge.recordBall(100, 0.5f);
    judge.recordBall(200, 0.3f);
    // Time 150 is halfway between the two frames, so 0.5 and 0.3 give 0.4, and the drawn height of
    // 0.9 is ignored.
    EXPECT_FLOAT_EQ(judge.heightAt(150, 0.9f), 0.4f);
    // With frames kept, 77 no longer passes through: the answer is the time of the last frame.
    EXPECT_DOUBLE_EQ(judge.judgeTimeFor(77), 200);
}

}  // namespace
