/*
 * Checks that play records are kept per stage and in totals, survive a relaunch, and stay within
 * range whatever the store holds. The first tests call PlayRecords directly and use relaunch() to
 * make sure values come back from the store. Damaged values are written under the stored key
 * names, past the class itself. The last test plays a real match up to a winning hit and reads the
 * records it leaves.
 */
#include <gtest/gtest.h>

#include <climits>

#include "GameKeys.h"
#include "GameTestEnvironment.h"
#include "MatchWorld.h"
#include "PlayRecords.h"
#include "PrivateUserDefault.h"
#include "engine/io/UserDefault.h"

namespace {

class PlayRecordsTest : public ::testing::Test {
protected:
    GameTestEnvironment env;
};

TEST_F(PlayRecordsTest, BestDistancesAndTotalsSurviveARelaunch) {
    EXPECT_EQ(PlayRecords::getBestDistance(0), 0);
    EXPECT_TRUE(PlayRecords::recordDistance(0, 120));
    EXPECT_FALSE(PlayRecords::recordDistance(0, 90)) << "a shorter hit keeps the best";
    EXPECT_FALSE(PlayRecords::recordDistance(0, 120)) << "an equal hit is no new best";
    EXPECT_TRUE(PlayRecords::recordDistance(5, 240));
    // The argument says whether the hit was perfect. A perfect hit counts in both totals, so these
    // two calls give 2 hits and 1 perfect.
    PlayRecords::addHit(true);
    PlayRecords::addHit(false);
    PlayRecords::addMatchWon();

    env.relaunch();
    EXPECT_EQ(PlayRecords::getBestDistance(0), 120);
    EXPECT_EQ(PlayRecords::getBestDistance(5), 240);
    EXPECT_EQ(PlayRecords::getBestDistance(1), 0) << "stages keep their own best";
    EXPECT_EQ(PlayRecords::getTotalHits(), 2);
    EXPECT_EQ(PlayRecords::getTotalPerfects(), 1);
    EXPECT_EQ(PlayRecords::getMatchesWon(), 1);
}

TEST_F(PlayRecordsTest, ValuesStoredOutOfRangeReadAsTheNearestInRange) {
    struct Case {
        const char* key;
        int stored;
        // A plain function pointer, so getters without arguments fit directly and the stage
        // getters go in as lambdas that capture nothing.
        int (*read)();
        int shown;
    };
    const Case cases[] = {
        {GameKeys::kTotalHits, -7, PlayRecords::getTotalHits, 0},
        {GameKeys::kTotalHits, INT_MAX, PlayRecords::getTotalHits, PlayRecords::kMaxTotal},
        {GameKeys::kTotalPerfects, INT_MIN, PlayRecords::getTotalPerfects, 0},
        {GameKeys::kMatchesWon, PlayRecords::kMaxTotal + 1, PlayRecords::getMatchesWon,
         PlayRecords::kMaxTotal},
        {"BestDistance_2", -1, [] { return PlayRecords::getBestDistance(2); }, 0},
        {"BestDistance_2", 123456, [] { return PlayRecords::getBestDistance(2); }, PlayRecords::kMaxDistance},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " stored as " << c.stored);
        // Writes past PlayRecords, so the limits have to be applied on reading, not just on
        // saving.
        engine::UserDefault::getInstance()->setIntegerForKey(PrivateUserDefault::getKeyName(c.key), c.stored);
        env.relaunch();
        EXPECT_EQ(c.read(), c.shown);
    }
    // Counting on from a clamped total stays at the top; a damaged best is beaten by a real hit.
    PlayRecords::addMatchWon();
    // The table left kMaxTotal + 1 in the store for this key, so the win is added on top of an
    // overfull value.
    EXPECT_EQ(PlayRecords::getMatchesWon(), PlayRecords::kMaxTotal);
    engine::UserDefault::getInstance()->setIntegerForKey(PrivateUserDefault::getKeyName("BestDistance_2"),
                                                         -50);
    // The stored -50 reads as 0, and 30 beats that.
    EXPECT_TRUE(PlayRecords::recordDistance(2, 30));
    EXPECT_EQ(PlayRecords::getBestDistance(2), 30);
    // Stages that do not exist have no record and take none.
    EXPECT_EQ(PlayRecords::getBestDistance(-1), 0);
    // Stages run from 0 to 5, so 6 is the first number past the end.
    EXPECT_EQ(PlayRecords::getBestDistance(6), 0);
    EXPECT_FALSE(PlayRecords::recordDistance(6, 100));
    // The stage exists here; it is the negative distance that is refused.
    EXPECT_FALSE(PlayRecords::recordDistance(1, -20));
}

class PlayRecordsMatchTest : public MatchWorld {};

TEST_F(PlayRecordsMatchTest, APerfectHitThatWinsCountsTheHitThePerfectTheWinAndTheDistance) {
    engine::UserDefault::getInstance()->setBoolForKey(GameKeys::kIsTutDiamond, true);
    setSpeeds({2.4f, 1.2f, 0.9f, 0.8f, 0.7f});
    setLevels(4);
    ASSERT_TRUE(startMatch());
    // The tap has to follow at once, while the match is still in the perfect zone.
    ASSERT_TRUE(stepToZone(GameLayer::kZonePerfect));
    tap();
    ASSERT_TRUE(stepUntil([this] { return layer()->getIsReturn(); }));
    EXPECT_EQ(PlayRecords::getTotalHits(), 1);
    EXPECT_EQ(PlayRecords::getTotalPerfects(), 1);
    EXPECT_EQ(PlayRecords::getMatchesWon(), 1);
    // Rules out that the comparison below passes merely because both sides are 0.
    EXPECT_GT(PlayRecords::getBestDistance(0), 0);
    EXPECT_EQ(PlayRecords::getBestDistance(0), layer()->getDistance());
}

}  // namespace
