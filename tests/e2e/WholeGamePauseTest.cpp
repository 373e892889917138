// Pausing a pitch in flight, by the pause button and by the application
// going to the background: the ball and the pitch's timing freeze, and after
// the pause menu's resume button the same pitch flies on and is judged.
#include <gtest/gtest.h>

#include "Autoplay/TapOutput.h"
#include "BallSprite.h"
#include "GameLayer.h"
#include "GameScene.h"
#include "PauseLayer.h"
#include "engine/ui/Menu.h"
#include "game/ScreenWorld.h"

namespace {

class WholeGamePauseTest : public ScreenWorld {
protected:
    GameScene* match() const { return runningAs<GameScene>(); }
    GameLayer* layer() const { return match()->getGameLayer(); }
    BallSprite* ball() const { return layer()->getBallSprite(); }

    // The title, then the second match of the first stage (no tutorial),
    // played until a pitch is in flight above the hitting bands.
    void startPitch() {
        launch();
        data()->setMatchByStage(1, 0);
        data()->setEnemyId(data()->getEnemyIdBy(0, 1));
        for (const char* sheet :
             {"main_gameimage_1.plist", "main_gameimage_2.plist", "main_gameimage_3.plist"})
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        harness->runScene(GameScene::sceneWithGameMode(GameMode::Normal));
        float lastY = -1;
        bool flying = false;
        for (int frame = 0; frame < 60 * 15 && !flying; ++frame) {
            harness->step();
            if (!match() || !match()->getIsGameStart() || !ball()) continue;
            const float y = ball()->getPositionY();
            flying = ball()->isVisible() && lastY > y && ball()->getTag() == GameLayer::kZoneTooEarly;
            lastY = y;
        }
        ASSERT_TRUE(flying) << "no pitch came";
    }

    PauseLayer* pauseMenu() const {
        return dynamic_cast<PauseLayer*>(match()->getChildByTag(GameScene::kTagPauseLayer));
    }
    void tapResume() {
        ASSERT_NE(pauseMenu(), nullptr);
        engine::Node* menu = pauseMenu()->getChildByTag(PauseLayer::kPauseMenuTag);
        ASSERT_NE(menu, nullptr);
        tapOn(menu->getChildByTag(PauseLayer::kResumeTag));
    }
    // Frames long enough for any pitch to have ended, had it not been frozen.
    void expectFrozen(const char* when) {
        SCOPED_TRACE(when);
        const engine::Vec2 at = ball()->getPosition();
        harness->advance(5.0f);
        EXPECT_TRUE(harness->director()->isPaused());
        EXPECT_EQ(ball()->getPosition(), at);
        EXPECT_TRUE(ball()->isVisible());
        EXPECT_FALSE(layer()->getIsGameOver());
        EXPECT_EQ(layer()->getHitCount(), 0);
    }
    size_t musicCalls(const std::string& name) const { return audio->callsNamed(name).size(); }

    // After the resume: the ball flies on from where it stopped, and the
    // pitch is judged, as a hit when tapped in the perfect band, as the
    // match lost when not tapped at all.
    void expectPitchJudged(bool tapInBand) {
        const float stoppedAt = ball()->getPositionY();
        bool moved = false, tapped = false;
        for (int frame = 0; frame < 60 * 5 && !layer()->getIsGameOver() && layer()->getHitCount() == 0;
             ++frame) {
            harness->step();
            moved = moved || ball()->getPositionY() < stoppedAt;
            if (tapInBand && !tapped && ball()->getTag() == GameLayer::kZonePerfect) {
                const engine::Size win = harness->director()->getWinSize();
                tapOnFrameShown(*harness, {win.width * 0.5f, win.height * 0.2f});
                tapped = true;
            }
        }
        EXPECT_TRUE(moved);
        if (tapInBand) {
            EXPECT_TRUE(tapped);
            EXPECT_EQ(layer()->getHitCount(), 1);
            EXPECT_EQ(layer()->getPerfectHitCount(), 1);
            EXPECT_FALSE(layer()->getIsGameOver());
        } else {
            EXPECT_EQ(layer()->getHitCount(), 0);
            EXPECT_TRUE(layer()->getIsGameOver());
        }
    }
};

TEST_F(WholeGamePauseTest, ThePauseButtonFreezesAPitchAndResumeLetsItBeJudged) {
    for (bool tapInBand : {true, false}) {
        SCOPED_TRACE(tapInBand ? "tapped in the band" : "not tapped");
        startPitch();
        ASSERT_NE(match()->getPauseMenu(), nullptr);
        tapOn(match()->getPauseMenu()->getChildren().front().get());
        ASSERT_NE(pauseMenu(), nullptr);
        EXPECT_GE(musicCalls("pauseMusic"), 1u);
        expectFrozen("paused by the button");
        // Taps on the field while paused do not swing.
        harness->tap({harness->director()->getWinSize().width * 0.5f,
                      harness->director()->getWinSize().height * 0.2f});
        harness->step();
        EXPECT_FALSE(layer()->getIsSwing());

        tapResume();
        EXPECT_FALSE(harness->director()->isPaused());
        EXPECT_GE(musicCalls("resumeMusic"), 1u);
        expectPitchJudged(tapInBand);
    }
}

TEST_F(WholeGamePauseTest, GoingToTheBackgroundMidPitchStaysPausedUntilResume) {
    startPitch();
    audio->clearCalls();
    app->applicationDidEnterBackground();
    ASSERT_NE(pauseMenu(), nullptr);
    EXPECT_TRUE(harness->director()->isPaused());
    EXPECT_GE(musicCalls("pauseMusic"), 1u);

    audio->clearCalls();
    app->applicationWillEnterForeground();
    EXPECT_TRUE(harness->director()->isPaused());
    EXPECT_TRUE(harness->director()->isAnimating());
    EXPECT_NE(pauseMenu(), nullptr);
    expectFrozen("back from the background");
    EXPECT_EQ(musicCalls("resumeMusic"), 0u);
    EXPECT_EQ(musicCalls("resumeAllEffects"), 0u);

    tapResume();
    EXPECT_FALSE(harness->director()->isPaused());
    EXPECT_GE(musicCalls("resumeMusic"), 1u);
    expectPitchJudged(true);
}

}  // namespace
