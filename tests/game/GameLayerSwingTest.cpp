/*
 * Plays pitches through the MatchWorld fixture and checks what a tap is worth. The match tests
 * share one course: startMatch opens play, stepToZone lets the ball fall into a height band, tap
 * swings, and stepUntil or harness.advance runs the clock to the outcome. The order matters,
 * because a tap is judged by where the ball is at that moment. The zone bounds and quarter edges
 * are checked without a match, by calling the static rules zoneForHeight and hitValuesFor with
 * exact heights.
 */
#include <gtest/gtest.h>

#include "MatchWorld.h"
#include "PlayerSprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressTimer.h"

namespace {

// One row of the hit table: where the ball is when the tap comes, then the values the layer must
// report for it. Quarters count from 1 at the bottom of a zone to 4 at its top.
struct HitCase {
    int zone;
    int quarter;
    int distance, readout, damage, direction;
};

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the same
// namespace as HitCase. Without it a failing row would be shown as raw bytes.
void PrintTo(const HitCase& c, std::ostream* os) { *os << "zone " << c.zone << " quarter " << c.quarter; }

// MatchWorld already brings in testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class HitTableTest : public MatchWorld, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTableTest, TapWithTheBallInAQuarterOfAZoneGivesThatQuartersHit) {
    const HitCase c = GetParam();
    ASSERT_TRUE(startMatch());
    ASSERT_TRUE(stepToZone(c.zone, c.quarter));
    tap();

    // The values are read straight after the tap, with no stepping to the outcome: the hit is
    // settled by the tap, which also closes the tap window.
    EXPECT_TRUE(layer()->getIsSwing());
    EXPECT_FALSE(layer()->getIsTap());
    EXPECT_FALSE(layer()->getIsGameOver());
    EXPECT_EQ(layer()->getDistance(), c.distance);
    EXPECT_EQ(layer()->getHit(), c.readout);
    EXPECT_EQ(layer()->getDamage(), c.damage);
    EXPECT_EQ(layer()->getHitDirection(), c.direction);
    EXPECT_EQ(layer()->getHitCount(), 1);
    // Zone 3 is the only perfect zone, and the same condition turns the ball into a super ball.
    EXPECT_EQ(layer()->getPerfectHitCount(), c.zone == 3 ? 1 : 0);
    EXPECT_EQ(ball()->getIsSuper(), c.zone == 3);
}

// Rows go from the lowest zone to the highest, so distance climbs to 170 in the middle of zone 3
// and falls again to 115. The readout depends on the damage class: 0.6 of the distance at damage 2
// (125 gives 75), 0.75 rounded at damage 3 (145 gives 109) and 1.2 at damage 4 (165 gives 198).
// Direction is 3 below zone 3, 2 inside it and 1 above it.
INSTANTIATE_TEST_SUITE_P(AllZones, HitTableTest,
                         ::testing::Values(HitCase{4, 1, 115, 43, 1, 3}, HitCase{4, 2, 120, 48, 1, 3},
                                           HitCase{4, 3, 125, 75, 2, 3}, HitCase{4, 4, 130, 78, 2, 3},
                                           HitCase{5, 1, 135, 81, 2, 3}, HitCase{5, 2, 140, 105, 3, 3},
                                           HitCase{5, 3, 145, 109, 3, 3}, HitCase{5, 4, 150, 113, 3, 3},
                                           HitCase{3, 1, 165, 198, 4, 2}, HitCase{3, 2, 170, 204, 4, 2},
                                           HitCase{3, 3, 170, 204, 4, 2}, HitCase{3, 4, 165, 198, 4, 2},
                                           HitCase{2, 1, 150, 113, 3, 1}, HitCase{2, 2, 145, 109, 3, 1},
                                           HitCase{2, 3, 140, 105, 3, 1}, HitCase{2, 4, 135, 81, 2, 1},
                                           HitCase{1, 1, 130, 78, 2, 1}, HitCase{1, 2, 125, 75, 2, 1},
                                           HitCase{1, 3, 120, 48, 1, 1}, HitCase{1, 4, 115, 43, 1, 1}));

struct ZoneBoundCase {
    float fraction;  // of the window height
    int zone;
};

class ZoneBoundTest : public ::testing::TestWithParam<ZoneBoundCase> {};

// The ball never sits exactly on a bound for a whole frame, so the bounds are checked on the rule itself.
TEST_P(ZoneBoundTest, HeightOnASharedBoundTakesTheUpperZone) {
    const ZoneBoundCase c = GetParam();
    EXPECT_EQ(GameLayer::zoneForHeight(c.fraction * 568.0f, 568.0f), c.zone);
}

// From the top down the zones run 1, 2, 3, 5, 4, so the numbers do not follow the height. Anything
// above 0.5 is zone 0 and anything below 0.275 is zone 6. A height of 0.4 closes zone 2 and opens
// zone 3, and the upper one, 2, wins.
INSTANTIATE_TEST_SUITE_P(Bounds, ZoneBoundTest,
                         ::testing::Values(ZoneBoundCase{0.51f, 0}, ZoneBoundCase{0.5f, 1},
                                           ZoneBoundCase{0.45f, 1}, ZoneBoundCase{0.4f, 2},
                                           ZoneBoundCase{0.375f, 3}, ZoneBoundCase{0.325f, 5},
                                           ZoneBoundCase{0.275f, 4}, ZoneBoundCase{0.27f, 6}));

TEST(HitValues, QuarterEdgesGoToTheLowerQuarterAndAMovedBallFallsBackToTheZoneDefault) {
    const float h = 568;
    // Zone 5 spans 184.6 to 213 at this height, so a quarter is 7.1 high and the edge tested first
    // lies at 191.7.
    const float low = 0.325f * h, quarter = (0.375f * h - low) / 4;
    // The edge between quarters 1 and 2 of zone 5 belongs to quarter 1.
    GameLayer::HitValues edge = GameLayer::hitValuesFor(5, low + quarter, h);
    EXPECT_EQ(edge.distance, 135);
    EXPECT_EQ(edge.readout, 81);
    // Tagged 5 but already below the band: the zone's defaults.
    GameLayer::HitValues moved = GameLayer::hitValuesFor(5, low - 3, h);
    EXPECT_EQ(moved.distance, 135);
    EXPECT_EQ(moved.damage, 2);
    EXPECT_EQ(moved.direction, 3);
    // Zone 3's defaults differ from its lowest quarter.
    GameLayer::HitValues perfect = GameLayer::hitValuesFor(3, 0.36f * h, h);
    // 0.36 lies under zone 3's lower bound of 0.375, so the defaults apply; the lowest quarter
    // would have given 165 and 198.
    EXPECT_EQ(perfect.distance, 170);
    EXPECT_EQ(perfect.readout, 204);
}

TEST_F(MatchWorld, BallIsColouredByItsZoneWhileItMayBeHit) {
    ASSERT_TRUE(startMatch());
    // All rows are met during one falling pitch, so they must stay in order of height, with zone 5
    // before zone 4. A row placed too late would wait for a band the ball has already left.
    const struct {
        int zone;
        engine::Color3B colour;
    } cases[] = {{0, {255, 255, 255}}, {1, {254, 209, 100}}, {2, {253, 128, 8}},  {3, {251, 2, 7}},
                 {5, {253, 128, 8}},   {4, {254, 209, 100}}, {6, {255, 255, 255}}};
    for (const auto& c : cases) {
        ASSERT_TRUE(stepToZone(c.zone)) << "zone " << c.zone;
        EXPECT_EQ(ball()->getBallColor(), c.colour) << "zone " << c.zone;
    }
}

struct RatingCase {
    int zone;
    const char* picture;
    float scale;
};

class RatingTest : public MatchWorld, public ::testing::WithParamInterface<RatingCase> {};

TEST_P(RatingTest, OutcomeOfAHitShowsItsRatingOverTheField) {
    const RatingCase c = GetParam();
    ASSERT_TRUE(startMatch());
    ASSERT_TRUE(stepToZone(c.zone));
    tap();
    // The rating appears with the outcome, not with the tap, so the test first waits until the
    // ball is on its way back.
    ASSERT_TRUE(stepUntil([this] { return layer()->getIsReturn(); }));

    // The rating is looked up among the scene's children, while the hit effect below belongs to
    // the layer.
    engine::Sprite* rating = childShowing(scene_.get(), c.picture, 10);
    ASSERT_NE(rating, nullptr);
    EXPECT_FLOAT_EQ(rating->getScale(), c.scale);
    EXPECT_EQ(soundsPlayed("SE_Bat_Metal.mp3"), 1u);
    EXPECT_NE(childShowing(layer(), "main_effect_hit.png", 7), nullptr);
    // The cheer follows the bat sound with a short delay and is kept for perfect hits.
    harness.advance(0.2f);
    EXPECT_EQ(soundsPlayed("SE_Crowds1.mp3"), c.zone == 3 ? 1u : 0u);
    // It fades and goes.
    harness.advance(1.0f);
    EXPECT_EQ(childShowing(scene_.get(), c.picture, 10), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ratings, RatingTest,
                         ::testing::Values(RatingCase{3, "main_ef_perfect.png", 3.0f},
                                           RatingCase{2, "main_ef_nice.png", 3.0f},
                                           RatingCase{5, "main_ef_nice.png", 3.0f},
                                           RatingCase{4, "main_ef_slow.png", 2.25f},
                                           RatingCase{1, "main_ef_fast.png", 2.25f}));

TEST_F(MatchWorld, HitThatLeavesHitPointsDrainsTheGaugeWhenTheBallLandsThenThrowsAgain) {
    // With 10 hit points, the 4 damage of a zone 3 hit takes 40 percent, which is where the final
    // gauge value of 60 comes from.
    setLevels(10);
    ASSERT_TRUE(startMatch());
    ASSERT_TRUE(stepToZone(3, 2));
    tap();
    ASSERT_TRUE(stepUntil([this] { return layer()->getIsReturn(); }));
    engine::ProgressTimer* bar = scene_->getGaugeBar();
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);

    // The distance counts up by 2 a frame to the hit's 170 m.
    auto metres = [this] { return std::stoi(scene_->getDistanceLabel()->getString()); };
    // std::stoi stops at the first character that is not a digit, so the trailing "m" of the label
    // does no harm.
    const int before = metres();
    harness.step(3);
    EXPECT_EQ(metres(), before + 6);
    ASSERT_TRUE(stepUntil([&] { return bar->getPercentage() < 100; }));
    // The gauge loses 5 points a frame, so the first frame below 100 shows 95. Seven more reach
    // 60, and the ten stepped below also prove that it stays there.
    EXPECT_FLOAT_EQ(bar->getPercentage(), 95);
    EXPECT_EQ(scene_->getHitLabel()->getString(), "-204");
    EXPECT_EQ(scene_->getDistanceLabel()->getString(), "170m");
    harness.step(10);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 60);
    EXPECT_FALSE(layer()->getIsGameOver());

    // Three seconds after the landing the next pitch is prepared and thrown.
    ASSERT_TRUE(stepUntil([this] { return layer()->getIsTap(); }, 200));
    EXPECT_FALSE(layer()->getIsReturn());
    EXPECT_EQ(scene_->getDistanceLabel()->getString(), "0m");
}

TEST_F(MatchWorld, TapWhileTheBallIsStillAtThePitcherIsAnEarlyMiss) {
    ASSERT_TRUE(startMatch());
    tap();
    // A miss ends the match at once and is not counted as a swing or a hit, though the swing sound
    // still plays.
    EXPECT_TRUE(layer()->getIsGameOver());
    EXPECT_FALSE(layer()->getIsSwing());
    EXPECT_EQ(layer()->getHitCount(), 0);
    EXPECT_NE(childShowing(layer(), "main_ef_fast.png", 10), nullptr);
    EXPECT_EQ(childShowing(layer(), "main_ef_slow.png", 10), nullptr);
    EXPECT_EQ(soundsPlayed("SE_Swing.mp3"), 1u);
}

TEST_F(MatchWorld, TapAfterTheBallPassedTheLowestZoneIsALateMiss) {
    ASSERT_TRUE(startMatch());
    ASSERT_TRUE(stepToZone(6));
    tap();
    EXPECT_TRUE(layer()->getIsGameOver());
    EXPECT_NE(childShowing(layer(), "main_ef_slow.png", 10), nullptr);
    // The outcome step was cancelled with the pitch: no connecting swing follows.
    harness.advance(3.0f);
    EXPECT_EQ(soundsPlayed("SE_Bat_Metal.mp3"), 0u);
    EXPECT_FALSE(layer()->getIsReturn());
}

TEST_F(MatchWorld, PitchWithoutATapLosesWithTheSlowPictureAndTheStrikeCall) {
    DataHelper* data = DataHelper::getInstance();
    // The value comes first and the stage second: stage 0 has index 1 saved and is now at match 3.
    // The loss must put it back to match 1.
    data->saveIndexSavedByStage(1, 0);
    data->setMatchByStage(3, 0);
    ASSERT_TRUE(startMatch());
    ASSERT_TRUE(stepUntil([this] { return layer()->getIsGameOver(); }));

    EXPECT_NE(childShowing(layer(), "main_ef_slow.png", 10), nullptr);
    EXPECT_EQ(soundsPlayed("SE_Swing.mp3"), 1u);
    EXPECT_EQ(data->getMatchByStage(0), 1);
    EXPECT_EQ(data->getTempSavedByStage(0), 1);
    EXPECT_EQ(soundsPlayed("SE_StrikeGameSet1.mp3"), 0u);
    // The strike call is delayed, so it is checked once right after the loss and again 0.7 seconds
    // later.
    harness.advance(0.7f);
    EXPECT_EQ(soundsPlayed("SE_StrikeGameSet1.mp3"), 1u);
    EXPECT_EQ(linesContaining("=========== Over: 1"), 1u);
    EXPECT_FALSE(audio->callsNamed("stopMusic").empty());
    // The popup follows the loss.
    harness.advance(2.0f);
    EXPECT_NE(layer()->getPopup(), nullptr);
    EXPECT_FALSE(layer()->getIsPopupWin());
}

TEST_F(MatchWorld, PowerItemDoublesDamageAndReadout) {
    DataHelper::getInstance()->setIsPower(true);
    ASSERT_TRUE(startMatch());
    ASSERT_TRUE(stepToZone(3, 1));
    tap();
    // Zone 3, quarter 1 normally gives damage 4 and readout 198. Both double, while the distance
    // stays at 165.
    EXPECT_EQ(layer()->getDamage(), 8);
    EXPECT_EQ(layer()->getHit(), 396);
    EXPECT_EQ(layer()->getDistance(), 165);
}

TEST_F(MatchWorld, OnlyTheFirstTapOfAPitchCounts) {
    // Ample hit points keep the first hit from winning, so a game over could only come from the
    // second tap.
    setLevels(50);
    ASSERT_TRUE(startMatch());
    ASSERT_TRUE(stepToZone(1, 4));
    tap();
    // Half a second later the ball is well inside the lower zones.
    harness.advance(0.5f);
    tap();
    EXPECT_EQ(layer()->getDistance(), 115);
    EXPECT_EQ(layer()->getHitCount(), 1);
    EXPECT_FALSE(layer()->getIsGameOver());
}

}  // namespace
