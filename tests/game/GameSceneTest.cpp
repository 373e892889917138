/*
 * Checks the scene around a match: its head-up display, the timed start, the gauge and the win,
 * pausing, and leaving for another screen. The fixture records sounds, music calls and the scenes
 * and pause layers made, so the tests can count effects as well as read flags. Many checks come in
 * pairs just before and just after a moment, which pins down a delay. Options such as the stage,
 * the tutorial flag or a factory are set before the step that reads them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "MatchWorld.h"
#include "PauseLayer.h"
#include "Screens.h"
#include "TitleLayer.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ProgressTimer.h"

namespace {

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class GameSceneTest : public MatchWorld {};

TEST_F(GameSceneTest, HeadUpDisplayShowsTheSelectedStagesLeagueAndStartsQuiet) {
    for (int stage : {0, 3}) {
        DataHelper::getInstance()->setStageSelected(stage);
        // The scene is only created here, not run, so these are the values it has before any
        // frame.
        auto scene = GameScene::createWithGameMode(GameMode::Premium);
        ASSERT_TRUE(scene);
        engine::Node* gauge = scene->getChildByTag(GameScene::kTagGaugeFrame);
        ASSERT_NE(gauge, nullptr);
        // Stages count from 0 and the pictures from 1, so stage 3 shows league name 4.
        EXPECT_NE(childShowing(gauge, "main_league_name_" + std::to_string(stage + 1) + ".png"), nullptr);
        EXPECT_EQ(gauge->getChildByTag(GameScene::kTagGaugeBar), scene->getGaugeBar());
        EXPECT_FLOAT_EQ(scene->getGaugeBar()->getPercentage(), 100);
        EXPECT_EQ(scene->getGameMode(), GameMode::Premium);
        EXPECT_EQ(scene->getScore(), 0);
        EXPECT_EQ(scene->getDistanceLabel()->getString(), "0m");
        EXPECT_EQ(scene->getHitLabel()->getString(), "");
        EXPECT_FALSE(scene->getPauseMenu()->isEnabled());
        ASSERT_NE(scene->getInputLayer(), nullptr);
        EXPECT_EQ(scene->getInputLayer()->getParent(), scene->getGameLayer());
    }
}

TEST_F(GameSceneTest, WithoutTheTutorialPlayStartsTwoSecondsAfterEntering) {
    ASSERT_TRUE(openMatch());
    EXPECT_FALSE(scene_->getIsTutorial());
    EXPECT_TRUE(scene_->getIsTutMove());
    // Without the tutorial both flags are already set on entering, while the tutorial test below
    // finds them down.
    EXPECT_TRUE(scene_->getInputLayer()->getIsTapStart());
    EXPECT_EQ(soundsPlayed("SE_PlayBall1.mp3"), 1u);
    EXPECT_EQ(musicPlays("BGM_InGame2.mp3"), 0u);

    harness.advance(0.5f);
    EXPECT_EQ(musicPlays("BGM_InGame2.mp3"), 1u);
    EXPECT_TRUE(audio->callsNamed("playMusic").back().flag);  // looping
    EXPECT_TRUE(scene_->getPauseMenu()->isEnabled());
    EXPECT_FALSE(scene_->getIsGameStart());

    // 0.5 + 1.45 = 1.95 seconds in, play has not begun; the next 0.1 takes it past the two-second
    // mark.
    harness.advance(1.45f);
    EXPECT_FALSE(scene_->getIsGameStart());
    harness.advance(0.1f);
    EXPECT_TRUE(scene_->getIsGameStart());
    // The layer begins its session in a later frame than the one that sets the scene's flag.
    harness.step(2);
    EXPECT_TRUE(layer()->getIsStartSession());
}

TEST_F(GameSceneTest, GaugeDrainsFivePointsAFrameAndSettlesOnItsTarget) {
    ASSERT_TRUE(openMatch());
    engine::ProgressTimer* bar = scene_->getGaugeBar();
    // The argument is the amount taken off, not the new level: 100 - 12 = 88.
    scene_->setPercent(12);
    EXPECT_FLOAT_EQ(scene_->getPercentTarget(), 88);
    std::vector<float> shown;
    for (int i = 0; i < 6; ++i) {
        harness.step();
        shown.push_back(bar->getPercentage());
    }
    // The last step overshoots and is corrected on the next frame.
    EXPECT_EQ(shown, (std::vector<float>{95, 90, 85, 88, 88, 88}));
    EXPECT_FALSE(layer()->getIsGameOver());
    // isWin asks whether a hit of this size would empty what is left, and an exact match counts:
    // 88 of 88 wins, 87.5 does not.
    EXPECT_TRUE(scene_->isWin(88));
    EXPECT_FALSE(scene_->isWin(87.5f));
}

TEST_F(GameSceneTest, HitThatExactlyEmptiesTheGaugeStartsTheWin) {
    ASSERT_TRUE(startMatch());
    scene_->setPercent(100);
    // The layer stops playing at once, while the scene's own flag stays down because gameEnd has
    // not run yet.
    EXPECT_TRUE(layer()->getIsGameOver());
    EXPECT_FALSE(scene_->getIsGameOver());
    EXPECT_FLOAT_EQ(scene_->getPercentTarget(), 0);
    // The crowd is heard between 0.45 and 0.55 seconds after the hit, by which time the bar has
    // drained to 0.
    harness.advance(0.45f);
    EXPECT_EQ(soundsPlayed("SE_Crowds2.mp3"), 0u);
    harness.advance(0.1f);
    EXPECT_EQ(soundsPlayed("SE_Crowds2.mp3"), 1u);
    EXPECT_FLOAT_EQ(scene_->getGaugeBar()->getPercentage(), 0);
}

TEST_F(GameSceneTest, GameEndLeavesOnceForTheScreenItWasAskedFor) {
    const struct {
        bool cleared;
        const char* next;
    } cases[] = {{false, "title"}, {true, "clear"}};
    for (const auto& c : cases) {
        // The list grows with every scene made, so it is emptied for each case.
        scenesMade.clear();
        ASSERT_TRUE(startMatch());
        scene_->gameEnd(c.cleared);
        // The second call asks for the opposite screen, so the single entry expected in scenesMade
        // shows that the first call decides.
        scene_->gameEnd(!c.cleared);
        EXPECT_TRUE(scene_->getIsGameOver());
        EXPECT_FALSE(scene_->getPauseMenu()->isEnabled());
        EXPECT_FALSE(audio->callsNamed("stopMusic").empty());
        EXPECT_EQ(scenesMade, std::vector<std::string>{c.next});
        harness.advance(0.5f);
        ASSERT_NE(sceneShown(), nullptr);
        EXPECT_EQ(sceneShown()->getName(), c.next);
    }
}

TEST_F(GameSceneTest, PauseFreezesThePitchAndResumeGoesOn) {
    ASSERT_TRUE(startMatch());
    harness.advance(1.0f);
    scene_->pauseGame(false);
    // Pausing twice must not stack a second pause layer on the first.
    scene_->pauseGame(false);
    EXPECT_EQ(pauseLayersMade, 1);
    EXPECT_NE(scene_->getChildByTag(GameScene::kTagPauseLayer), nullptr);
    EXPECT_TRUE(engine::Director::getInstance()->isPaused());
    // The recorded music calls number two although only one pause layer exists, so this count is
    // not a count of layers.
    EXPECT_EQ(audio->callsNamed("pauseMusic").size(), 2u);
    EXPECT_FALSE(scene_->getInputLayer()->isTouchEnabled());
    EXPECT_FALSE(scene_->getPauseMenu()->isEnabled());

    const float y = ball()->getPositionY();
    // The harness goes on for two seconds, but a paused director gives the pitch no time.
    harness.advance(2.0f);
    EXPECT_FLOAT_EQ(ball()->getPositionY(), y);

    scene_->restartTouched();
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    EXPECT_TRUE(scene_->getInputLayer()->isTouchEnabled());
    EXPECT_TRUE(scene_->getPauseMenu()->isEnabled());
    EXPECT_EQ(soundsPlayed("SE_Button2.mp3"), 1u);
    harness.step(2);
    // The ball moves down from the height where it stopped, so the same pitch goes on rather than
    // a new one.
    EXPECT_LT(ball()->getPositionY(), y);
}

TEST_F(GameSceneTest, PauseButtonOpensThePauseMenu) {
    ASSERT_TRUE(startMatch());
    // The menu's first child is taken as the pause button, so the order of its items matters here.
    tapNode(scene_->getPauseMenu()->getChildren().front().get());
    EXPECT_EQ(pauseLayersMade, 1);
    EXPECT_EQ(soundsPlayed("SE_Button2.mp3"), 1u);
    EXPECT_TRUE(engine::Director::getInstance()->isPaused());
}

TEST_F(GameSceneTest, TitleFromThePauseMenuLeavesAPausedMatch) {
    ASSERT_TRUE(startMatch());
    scene_->pauseGame(false);
    scene_->titleTouched();
    EXPECT_TRUE(scene_->getIsGameOver());
    // Leaving must also lift the pause, since a paused director would stand still for the next
    // screen as well.
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    EXPECT_EQ(scenesMade, std::vector<std::string>{"title"});
    harness.advance(0.5f);
    EXPECT_EQ(sceneShown()->getName(), "title");
}

TEST_F(GameSceneTest, WithoutARegisteredPauseMenuTheGamesOwnOpens) {
    // Cleared before pauseGame, which then has to fall back on the game's own layer.
    Screens::setPauseMenuFactory(nullptr);
    ASSERT_TRUE(startMatch());
    scene_->pauseGame(false);
    auto* pause = dynamic_cast<PauseLayer*>(scene_->getChildByTag(GameScene::kTagPauseLayer));
    ASSERT_NE(pause, nullptr);
    // The scene is the layer's delegate, which lets the menu's choices come back to the match it
    // covers.
    EXPECT_EQ(pause->getDelegate(), scene_.get());
    EXPECT_FALSE(pause->isLoadingMode());
}

TEST_F(GameSceneTest, WithoutAStandInTheGamesOwnTitleOpens) {
    Screens::setTitleFactory(nullptr);
    ASSERT_TRUE(startMatch());
    scene_->gameEnd(false);
    harness.advance(0.5f);
    EXPECT_NE(dynamic_cast<TitleLayer*>(sceneShown()), nullptr);
    // The fallback counts as a normal way to the title, so nothing about a missing scene may be
    // logged.
    EXPECT_EQ(linesContaining("no title scene"), 0u);
}

TEST_F(GameSceneTest, TutorialPanelSlidesInBeforeATapMayAdvance) {
    // Set before the match opens, because the scene decides there whether to begin with the
    // tutorial.
    DataHelper::getInstance()->setIsShowTutorial(true);
    ASSERT_TRUE(openMatch());
    EXPECT_TRUE(scene_->getIsTutorial());
    harness.step();
    engine::Node* panel = scene_->getChildByTag(GameScene::kTagTutorialPanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(childShowing(panel, "main_tutorial_text_1.png"), nullptr);
    EXPECT_FALSE(scene_->getIsTutMove());
    EXPECT_FALSE(scene_->getInputLayer()->getIsTapStart());
    EXPECT_EQ(soundsPlayed("SE_PlayBall1.mp3"), 0u);

    harness.advance(0.8f);
    EXPECT_FALSE(scene_->getIsTutMove());
    // The panel is already centred at this point, but the flag goes up only within the next tenth
    // of a second.
    EXPECT_FLOAT_EQ(panel->getPositionX(), kWinW * 0.5f);
    harness.advance(0.1f);
    EXPECT_TRUE(scene_->getIsTutMove());
}

}  // namespace
