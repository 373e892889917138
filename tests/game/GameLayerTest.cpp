/*
 * Checks the playing field of a match: the pictures it builds for a stage, the level and pitch it
 * picks, and how ball, catcher, decoys and camera behave over time. The tests prepare the shared
 * data, the level weights or the queued random draws first, because opening or starting a match
 * reads them. They then step the harness until a condition holds or a time has passed, and look at
 * the layer's children and state.
 */
#include <gtest/gtest.h>

#include <limits>

#include "EnemySprite.h"
#include "MatchWorld.h"
#include "OutfieldSprite.h"
#include "PlayerSprite.h"
#include "engine/actions/ActionCamera.h"
#include "engine/sprites/SpriteFrameCache.h"

namespace {

class GameLayerTest : public MatchWorld {
protected:
    // Counts by type, since the outfielders are looked up among all direct children of the layer.
    int countOutfielders() const {
        int n = 0;
        for (const auto& child : layer()->getChildren())
            n += dynamic_cast<OutfieldSprite*>(child.get()) != nullptr;
        return n;
    }
};

TEST_F(GameLayerTest, BallParkFollowsTheStagesPictureSet) {
    // Stages 0 to 3 share two picture sets in pairs, and only the last stage uses catcher 22.
    const struct {
        int stage;
        int set;
        int catcherId;
    } cases[] = {{0, 1, 1}, {1, 1, 1}, {2, 2, 1}, {3, 2, 1}, {4, 3, 1}, {5, 4, 22}};
    for (const auto& c : cases) {
        DataHelper::getInstance()->setStageSelected(c.stage);
        ASSERT_TRUE(openMatch()) << "stage " << c.stage;
        const std::string set = std::to_string(c.set);
        EXPECT_NE(childShowing(layer(), "main_back_" + set + "_2.png", GameLayer::kZField), nullptr)
            << c.stage;
        // Set 4 has a single still picture where the others start an animation with frame 1, and
        // it alone has clouds.
        const bool still = c.set == 4;
        EXPECT_NE(
            childShowing(layer(), "main_back_" + set + (still ? "_5.png" : "_5_1.png"), GameLayer::kZField),
            nullptr)
            << c.stage;
        EXPECT_NE(childShowing(layer(), "main_enemy_" + std::to_string(c.catcherId) + "_catcher.png",
                               GameLayer::kZCatcher),
                  nullptr)
            << c.stage;
        int clouds = 0;
        for (const auto& child : layer()->getChildren())
            clouds += child->getLocalZOrder() == GameLayer::kZClouds;
        EXPECT_EQ(clouds, still ? 2 : 0) << c.stage;
        EXPECT_EQ(countOutfielders(), 7) << c.stage;
    }
}

TEST_F(GameLayerTest, LevelOfTheSelectedMatchIsUsedAndRecorded) {
    DataHelper* data = DataHelper::getInstance();
    data->setStageSelected(2);
    data->setMatchByStage(3, 2);
    data->setEnemyId(2);
    data->setIsMove(true);
    std::vector<LevelModel> levels = data->getLevelModel();
    // Stage 2, match 3 is record 2 * 5 + 3 = 13. Only that record gets 37 points, so reading
    // another one would show.
    levels[13].setHP(37);
    // getLevelModel returned a copy, so the change counts only once the list is set back.
    data->setLevelModel(levels);
    ASSERT_TRUE(openMatch());
    EXPECT_EQ(data->getCurrentMatch(), 13);
    EXPECT_FALSE(data->getIsMove());
    EXPECT_EQ(layer()->getEnemySprite()->getHP(), 37);
    EXPECT_EQ(layer()->getLevel().getMatchId(), 13);
    EXPECT_FLOAT_EQ(layer()->getSpeedBall(), 1.7f);
}

TEST_F(GameLayerTest, SpeedWeightsBelowTheDrawLeaveTheTopToTheSlowClass) {
    const struct {
        uint32_t draw;  // r = 1 + draw
        // The only weight is 50, on the second class. A draw of 49 gives r = 50, which still falls
        // inside it; a draw of 50 gives r = 51, past the total, and goes to the slow class.
        float flight;
    } cases[] = {{98, kSlowFlight}, {9, 1.2f}, {49, 1.2f}, {50, kSlowFlight}};
    for (const auto& c : cases) {
        setLevels(10, {}, {0, 50, 0, 0, 0});
        randoms = {c.draw};
        ASSERT_TRUE(startMatch());
        EXPECT_FLOAT_EQ(layer()->getSpeedBall(), c.flight) << "r = " << c.draw + 1;
    }
}

TEST_F(GameLayerTest, SpeedWeightsSetPastWhatAnIntHoldsNeitherWrapNorOverflow) {
    // No table would pass these; the sum runs -2^31, -2^32, ... and first reaches r at fast3.
    const int low = std::numeric_limits<int>::min(), high = std::numeric_limits<int>::max();
    setLevels(10, {}, {low, low, high, high, high});
    // Here r = 50. The sums after the third and fourth weights are -2147483649 and -2, so only the
    // fifth reaches it. A 32-bit sum would wrap to 0 after the second weight and stop at the
    // third.
    randoms = {49};
    ASSERT_TRUE(startMatch());
    EXPECT_FLOAT_EQ(layer()->getSpeedBall(), 0.7f);
}

TEST_F(GameLayerTest, ItemsChosenBeforeTheMatchShowTheirEffectsAfterASecond) {
    DataHelper::getInstance()->setIsPower(true);
    DataHelper::getInstance()->setIsSlow(true);
    ASSERT_TRUE(openMatch());
    harness.advance(0.95f);
    EXPECT_EQ(soundsPlayed("SE_ITEMef.mp3"), 0u);
    harness.advance(0.1f);
    // One sound for each of the two items, so both effects have started by 1.05 seconds.
    EXPECT_EQ(soundsPlayed("SE_ITEMef.mp3"), 2u);
    EXPECT_NE(layer()->getPlayerSpite()->getIconSprite(), nullptr);
    EXPECT_NE(layer()->getEnemySprite()->getIconSprite(), nullptr);
}

TEST_F(GameLayerTest, CatcherTakesAnUnhitBallBelowTheZones) {
    ASSERT_TRUE(startMatch());
    const float catcherY = layer()->getCatcher()->getPositionY();
    ASSERT_TRUE(stepUntil([this] {
        // The ball is hidden while the session is still running, which marks the catch; the height
        // limit places it below the hitting zones.
        return layer()->getIsStartSession() && !ball()->isVisible() &&
               ball()->getPositionY() < 0.275f * kWinH;
    }));
    EXPECT_GT(ball()->getPositionY(), -50.0f);
    // The mitt gives by getRandInt(4, 8), here 4 points.
    harness.advance(0.2f);
    EXPECT_FLOAT_EQ(layer()->getCatcher()->getPositionY(), catcherY - 4);
}

TEST_F(GameLayerTest, CameraFollowsACentreHitUpwardsAndComesBack) {
    setLevels(50);
    ASSERT_TRUE(startMatch());
    ASSERT_TRUE(stepToZone(3));
    tap();
    ASSERT_TRUE(stepUntil([this] { return layer()->getIsReturn() && ball()->getPositionY() > kWinH; }));
    // One more frame lets the camera react to the height that ended the wait.
    harness.step();
    const engine::Vec3 centre = layer()->getCamera()->getCenter();
    const engine::Vec2 ballAt = ball()->getPosition();
    // The view follows with the ball's position of the frame before.
    EXPECT_NEAR(centre.y, ballAt.y - kWinH / 2, 40.0f);
    // The ball is above the window's top, so a centre half a window below it must be past kWinH /
    // 2.
    EXPECT_GT(centre.y, kWinH / 2);
    EXPECT_LE(centre.y, kWinH);

    ASSERT_TRUE(stepUntil([this] { return !ball()->getShadowSprite()->isVisible(); }));
    harness.advance(2.1f);
    EXPECT_EQ(layer()->getCamera()->getCenter(), engine::Vec3(0, 0, 0));
}

TEST_F(GameLayerTest, DecoyPitchReleasesItsBallsOnceAsTheBallComesDown) {
    std::vector<int> paths(LevelModel::kPathCount, 0);
    // Path types count from 1, so index 5 is type 6, and no other path has any weight.
    paths[5] = 99;
    setLevels(10, paths);
    auto decoys = [this] {
        engine::SpriteFrame* frame =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("main_ball.png");
        int n = 0;
        for (const auto& child : layer()->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
            // The picture alone is not enough to tell a decoy, so the drawing order is compared as
            // well.
            n += sprite && sprite->getSpriteFrame() == frame &&
                 sprite->getLocalZOrder() == GameLayer::kZEffects;
        }
        return n;
    };
    ASSERT_TRUE(startMatch());
    EXPECT_EQ(layer()->getPathTypeNow(), 6);
    EXPECT_EQ(decoys(), 0);
    ASSERT_TRUE(
        stepUntil([this] { return ball()->isVisible() && ball()->getPositionY() < 0.5f * kWinH + 40; }));
    EXPECT_EQ(decoys(), 35);
    // The flag is down once the 35 balls are out, and a second later there are still 35, so the
    // release does not repeat.
    EXPECT_FALSE(ball()->getIsEffectBalls());
    harness.advance(1.0f);
    EXPECT_EQ(decoys(), 35);
}

TEST_F(GameLayerTest, CameraStaysPutForPointsOutsideItsLimits) {
    ASSERT_TRUE(openMatch());
    layer()->moveCamera(engine::Vec2(200, 400));
    // The centre is the point less half the window: 200 - 160 = 40 across. Points outside the
    // limits are ignored rather than clamped, so the centre must stay exactly here.
    const engine::Vec3 at(40, 400 - kWinH / 2, 0);
    EXPECT_EQ(layer()->getCamera()->getCenter(), at);
    // Too high, too far left, too far right (the fixture's field is as wide as the window).
    for (engine::Vec2 p :
         {engine::Vec2(160, 1.6f * kWinH), engine::Vec2(-161, 300), engine::Vec2(481, 300)}) {
        layer()->moveCamera(p);
        EXPECT_EQ(layer()->getCamera()->getCenter(), at);
    }
}

}  // namespace
