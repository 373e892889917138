// Screen flows driven by taps on the buttons, from the launch step on.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ClearLayer.h"
#include "EnemySprite.h"
#include "GameScene.h"
#include "PauseLayer.h"
#include "SelectLayer.h"
#include "TitleLayer.h"
#include "Utils/MenuItemSpriteFrame.h"
#include "engine/actions/ActionCamera.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "game/ScreenWorld.h"

namespace {

// Drives the game from the title through the stage list, loading overlay and match detail into a
// match and on to the stage-clear screen, checking positions, sounds and progress on the way. The
// select screen is reached through the title, so its accessors work only while the title is the
// running scene. Tests that begin at the detail share reachDetail(), which launches the game anew.
// Where a later match is needed, the test writes progress through data() instead of playing up to
// it.
class ScreensFlowTest : public ScreenWorld {
protected:
    TitleLayer* title() const { return runningAs<TitleLayer>(); }
    // Null once a match or the result screen has replaced the title.
    SelectLayer* select() const { return title() ? title()->getSelectLayer() : nullptr; }
    // The title must be running, as it is not checked here.
    float cameraY() const { return title()->getCamera()->getCenter().y; }
    float winHeight() const { return harness->director()->getWinSize().height; }

    // An ASSERT inside a helper ends only the helper; the calling test records the failure and
    // goes on.
    void tapStart() {
        auto* menu = title()->getChildByTag(TitleLayer::kTagStartMenu);
        ASSERT_NE(menu, nullptr);
        tapOn(menu->getChildByTag(TitleLayer::kTagStartButton));
    }
    engine::MenuItem* stageButton(int stage) const {
        // The list mixes menus with other nodes, so anything that is not a menu is skipped.
        // Buttons are found by tag, which is the stage counted from 0; null means no button has
        // it.
        for (const auto& child : select()->getStageList()->getChildren())
            if (auto* menu = dynamic_cast<engine::Menu*>(child.get()))
                for (const auto& item : menu->getChildren())
                    if (item->getTag() == stage) return dynamic_cast<engine::MenuItem*>(item.get());
        return nullptr;
    }
    // The loading overlay's play button, once its sheets are in.
    engine::MenuItem* loadingPlayButton(PauseLayer* loading) const {
        // Tag 9 is the menu inside the overlay and tag 10 the play button inside that menu.
        auto* menu = loading->getChildByTag(9);
        return menu ? dynamic_cast<engine::MenuItem*>(menu->getChildByTag(10)) : nullptr;
    }

    // From launch to the match detail of stage 0 through real taps.
    void reachDetail() {
        launch();
        tapStart();
        settle(2.0f);
        tapOn(stageButton(0));
        auto* loading = dynamic_cast<PauseLayer*>(select()->getChildByTag(SelectLayer::kTagLoading));
        ASSERT_NE(loading, nullptr);
        // The sheets decode on the loader's thread: give it real time.
        bool ready = false;
        // At 2 ms of sleep a pass this waits at least 10 seconds before giving up. The step
        // belongs inside the loop, since the button can only become enabled as the game's frames
        // run.
        for (int i = 0; i < 5000 && !ready; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            harness->step();
            ready = loadingPlayButton(loading)->isEnabled();
        }
        ASSERT_TRUE(ready);
        tapOn(loadingPlayButton(loading));
        // Gives the overlay time to go and the detail time to slide in before a caller presses
        // anything there.
        settle(0.4f);
    }
};

TEST_F(ScreensFlowTest, StartPlaysTheIntroAndTheCameraRisesToTheSelectScreen) {
    launch();
    const engine::Vec2 pitcher = title()->getPitcher()->getPosition();
    tapStart();
    // A second press while the intro runs does nothing.
    tapStart();
    // Two taps but one button sound: the second was ignored.
    EXPECT_EQ(effectsPlayed("SE_Button2.mp3"), 1u);
    harness->advance(0.2f);
    EXPECT_FALSE(title()->getBall()->isVisible());
    harness->advance(0.3f);
    EXPECT_TRUE(title()->getBall()->isVisible());
    // Y grows upwards, so a smaller value means the ball has left the pitcher and is on its way
    // down.
    EXPECT_LT(title()->getBall()->getPositionY(), pitcher.y);
    settle(1.6f);
    EXPECT_EQ(effectsPlayed("SE_Bat_Metal.mp3"), 1u);
    EXPECT_EQ(effectsPlayed("SE_Hit.mp3"), 1u);
    // The select screen lies exactly one window height above the title, whose camera rests at 0.
    EXPECT_FLOAT_EQ(cameraY(), winHeight());
    // The stage list is what the player now sees and presses.
    EXPECT_FLOAT_EQ(select()->getStageList()->getPositionX(), 0);
    // The button's place in the window depends on the camera, so this fails if the camera has not
    // brought the list into view.
    const engine::Vec2 onScreen = centreOf(stageButton(0));
    EXPECT_GT(onScreen.y, 0);
    EXPECT_LT(onScreen.y, winHeight());
}

TEST_F(ScreensFlowTest, AStageButtonOpensTheLoadingOverlayAndPlaySlidesToTheDetail) {
    reachDetail();
    EXPECT_EQ(select()->getChildByTag(SelectLayer::kTagLoading), nullptr);
    EXPECT_FLOAT_EQ(select()->getDetail()->getPositionX(), 0);
    // The list has moved one full window width to the left, which leaves x = 0 to the detail.
    EXPECT_FLOAT_EQ(select()->getStageList()->getPositionX(), -harness->director()->getWinSize().width);
    EXPECT_TRUE(shows(dynamic_cast<engine::Sprite*>(select()->getDetail()->getChildByTag(0)),
                      "main_select2_frame_1.png"));
}

TEST_F(ScreensFlowTest, BackFromTheStageListReturnsToTheTitle) {
    launch();
    tapStart();
    settle(2.0f);
    // The back button's menu is the last one of the list.
    engine::Node* back =
        select()->getStageList()->getChildren().back()->getChildByTag(SelectLayer::kTagListBack);
    tapOn(back);
    settle(1.0f);
    EXPECT_FLOAT_EQ(cameraY(), 0);
    // The start menu has to accept presses again, or the player would be stuck on the title.
    EXPECT_TRUE(dynamic_cast<engine::Menu*>(title()->getChildByTag(TitleLayer::kTagStartMenu))->isEnabled());
}

// The match is counted from 0 within stage 0; tutorial is the flag expected once play is pressed.
struct StartCase {
    int match;
    bool tutorial;
};

TEST_F(ScreensFlowTest, PlayStartsTheMatchWithTheTutorialOnlyOnTheVeryFirstMatch) {
    for (const StartCase& c : {StartCase{0, true}, StartCase{1, false}}) {
        SCOPED_TRACE(testing::Message() << "match " << c.match);
        reachDetail();
        data()->setMatchByStage(c.match, 0);
        // The detail was built before the match number changed, so it is rebuilt for stage 0. The
        // play button must be fetched after this, not before.
        select()->createSelect2(0);
        harness->step();
        tapOn(select()->getPlayButton());
        settle(0.8f);
        auto* match = runningAs<GameScene>();
        ASSERT_NE(match, nullptr);
        EXPECT_EQ(match->getGameMode(), GameMode::Normal);
        EXPECT_EQ(data()->getIsShowTutorial(), c.tutorial);
        // Mind the argument order: getEnemyIdBy takes the stage first, whereas setMatchByStage
        // takes the match first.
        EXPECT_EQ(data()->getEnemyId(), data()->getEnemyIdBy(0, c.match));
    }
}

TEST_F(ScreensFlowTest, AStageClearReachesTheResultScreenWhoseButtonsLeadOn) {
    reachDetail();
    tapOn(select()->getPlayButton());
    settle(0.8f);
    auto* match = runningAs<GameScene>();
    ASSERT_NE(match, nullptr);
    // Winning the fifth match clears the stage.
    data()->setMatchByStage(4, 0);
    // Match 4 is the fifth, counted from 0. Moving past it carries the selection from stage 0 to
    // stage 1, which is checked below.
    data()->nextMatch();
    match->gameEnd(true);
    settle(0.8f);
    auto* result = dynamic_cast<ClearLayer*>(running()->getChildByTag(1));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(data()->getStageSelected(), 1);
    EXPECT_TRUE(shows(result->getCutinSprite(), "ending_cutin_1.png"));
    settle(1.0f);

    // Next stage: the title opens at the stage list, where stage 2 is now open.
    engine::Menu* menu = result->getMainMenu();
    ASSERT_NE(menu, nullptr);
    // The second entry of the result menu is the one that leads to the next stage.
    engine::Node* next = menu->getChildren()[1].get();
    tapOn(next);
    settle(1.0f);
    ASSERT_NE(title(), nullptr);
    // The camera is already up at the select screen although start was not tapped, so the intro
    // was skipped.
    EXPECT_FLOAT_EQ(cameraY(), winHeight());
    EXPECT_TRUE(stageButton(1)->isEnabled());
}

}  // namespace
