// A swing is judged where the ball was when the finger touched (the touch's
// own time less the latency offset), not on the frame that handles it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GameKeys.h"
#include "LatencyOffset.h"
#include "MatchWorld.h"
#include "PrivateUserDefault.h"

namespace {

constexpr float kFastFlight = 0.5f;  // 17 points a frame: the perfect band is under a frame tall

enum class Anchor {
    PerfectMiddle,      // halfway between the ball's crossings of 0.4 and 0.375 of the height
    FirstFrameBelowIt,  // the clock of the first frame drawn below the perfect band
    WindowClose,        // the clock of the frame on which the tap window closed
};

struct StampCase {
    const char* name;
    Anchor anchor;
    double shiftMs;  // added to the anchor's time
    int framesLate;  // frames run between the anchor being seen and the touch being handled
    int zone;        // the judged zone; -1: the touch swings at nothing
};

void PrintTo(const StampCase& c, std::ostream* os) { *os << c.name; }

class SwingTimeTest : public MatchWorld, public ::testing::WithParamInterface<StampCase> {
protected:
    struct Frame {
        double ms;
        float y;
        bool open;
    };

    SwingTimeTest() { setSpeeds({kFastFlight, 1.2f, 0.9f, 0.8f, 0.7f}); }

    void record() {
        frames.push_back(
            {harness.director()->getFrameClockMs(), ball()->getPositionY(), layer()->getIsTap()});
    }
    void step() {
        harness.step();
        record();
    }
    // When the ball, falling between two drawn frames, passed height y.
    double crossing(float y) const {
        for (size_t i = 1; i < frames.size(); ++i) {
            const Frame& a = frames[i - 1];
            const Frame& b = frames[i];
            if (a.y >= y && b.y < y) return a.ms + (b.ms - a.ms) * (a.y - y) / (a.y - b.y);
        }
        ADD_FAILURE() << "the ball never passed " << y;
        return 0;
    }
    // Steps until the anchor has been drawn; answers its time.
    double stepToAnchor(Anchor anchor) {
        const float perfectLow = 0.375f * kWinH;
        for (int guard = 0; guard < 600; ++guard) {
            step();
            const Frame& now = frames.back();
            switch (anchor) {
                case Anchor::PerfectMiddle:
                    if (now.y < perfectLow && ball()->isVisible())
                        return (crossing(0.4f * kWinH) + crossing(perfectLow)) / 2;
                    break;
                case Anchor::FirstFrameBelowIt:
                    if (now.y < perfectLow && ball()->isVisible()) return now.ms;
                    break;
                case Anchor::WindowClose:
                    if (frames.size() > 1 && frames[frames.size() - 2].open && !now.open) return now.ms;
                    break;
            }
        }
        ADD_FAILURE() << "the anchor never came";
        return 0;
    }
    // A touch stamped so that, less the stored offset, it is at judgeMs.
    void touchAt(double judgeMs) {
        const double stamp = judgeMs + LatencyOffset::getMs();
        harness.touchDown({100, 100}, 0, stamp);
        harness.touchUp({100, 100}, 0, stamp);
    }

    std::vector<Frame> frames;
};

TEST_P(SwingTimeTest, TheTouchsTimeNotItsFrameDecidesTheSwing) {
    const StampCase c = GetParam();
    ASSERT_TRUE(startMatch());
    const double judgeMs = stepToAnchor(c.anchor) + c.shiftMs;
    for (int i = 0; i < c.framesLate; ++i) step();
    touchAt(judgeMs);

    if (c.zone < 0) {
        EXPECT_FALSE(layer()->getIsSwing());
        ASSERT_TRUE(stepUntil([this] { return layer()->getIsGameOver(); }, 60));
        EXPECT_EQ(layer()->getHitCount(), 0);
        return;
    }
    EXPECT_EQ(ball()->getTag(), c.zone);
    const bool hit = c.zone >= GameLayer::kZoneEarly && c.zone <= GameLayer::kZoneLittleLate;
    EXPECT_EQ(layer()->getIsSwing() || layer()->getIsReturn(), hit);
    EXPECT_EQ(layer()->getHitCount(), hit ? 1 : 0);
    EXPECT_EQ(layer()->getPerfectHitCount(), c.zone == GameLayer::kZonePerfect ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Stamps, SwingTimeTest,
    ::testing::Values(
        // The band is passed between two frames: only the touch's time can find it.
        StampCase{"mid_frame_in_the_perfect_band", Anchor::PerfectMiddle, 0, 0, GameLayer::kZonePerfect},
        StampCase{"the_same_touch_handled_a_frame_late", Anchor::PerfectMiddle, 0, 1,
                  GameLayer::kZonePerfect},
        StampCase{"handled_three_frames_late", Anchor::PerfectMiddle, 0, 3, GameLayer::kZonePerfect},
        StampCase{"on_a_frame_boundary_below_the_band", Anchor::FirstFrameBelowIt, 0, 0,
                  GameLayer::kZoneLittleLate},
        StampCase{"before_the_band_handled_late", Anchor::PerfectMiddle, -17, 2, GameLayer::kZoneLittleEarly},
        // Made while the window was open, handled after it closed: it still counts.
        StampCase{"made_as_the_window_closed_arriving_after", Anchor::WindowClose, 0, 3,
                  GameLayer::kZoneLate},
        StampCase{"made_after_the_window_closed", Anchor::WindowClose, 17, 1, -1}),
    [](const ::testing::TestParamInfo<StampCase>& info) { return std::string(info.param.name); });

struct OffsetCase {
    int stored;     // written to the store; INT32_MIN leaves it unset
    int effective;  // what the game takes off a touch's time
};

class LatencyOffsetTest : public SwingTimeTest {};

TEST_F(LatencyOffsetTest, StoredOffsetsAreClampedAndTakenOffEveryTouch) {
    const OffsetCase cases[] = {
        {INT32_MIN, LatencyOffset::kDefaultMs}, {0, 0}, {120, 120}, {-40, LatencyOffset::kMinMs},
        {9000, LatencyOffset::kMaxMs},
    };
    const std::string key = PrivateUserDefault::getKeyName(GameKeys::kLatencyOffset);
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(c.stored);
        if (c.stored != INT32_MIN) PrivateUserDefault::setValue(key, c.stored);
        EXPECT_EQ(LatencyOffset::getMs(), c.effective);

        // A touch stamped its effective offset after the middle of the perfect
        // band is perfect; one stamped as if the offset were 0 is judged later.
        frames.clear();
        ASSERT_TRUE(startMatch());
        const double middle = stepToAnchor(Anchor::PerfectMiddle);
        step();
        const double stamp = middle + c.effective;
        harness.touchDown({100, 100}, 0, stamp);
        harness.touchUp({100, 100}, 0, stamp);
        EXPECT_EQ(ball()->getTag(), GameLayer::kZonePerfect);
    }
    EXPECT_EQ(LatencyOffset::setMs(-5), LatencyOffset::kMinMs);
    EXPECT_EQ(LatencyOffset::setMs(400), LatencyOffset::kMaxMs);
    EXPECT_EQ(PrivateUserDefault::getValue(key, 0), LatencyOffset::kMaxMs);
}

TEST(LatencyCalibration, TheMedianLatenessIsKeptAndClamped) {
    const struct {
        std::vector<double> lateness;
        int expected;
    } cases[] = {
        {{}, 77},                                         // nothing to go on: the current value stays
        {{60, 62, 58, 61, 59, 63, 57, 400}, 61},          // a tap missed by a mile does not move it
        {{50, 52, 51, 49, 53, 48, 54, 47}, 51},           // even count: between the two middle ones (50.5)
        {{-30, -20, -25, -28, -22, -27, -26, -24}, 0},    // earlier than the beat: clamped at 0
        {{900, 910, 905, 920, 930, 940, 950, 960}, 250},  // a broken run cannot store a wild value
    };
    for (const auto& c : cases) EXPECT_EQ(LatencyOffset::fromCalibration(c.lateness, 77), c.expected);
}

}  // namespace
