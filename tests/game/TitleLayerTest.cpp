/*
 * Drives the title screen, which holds the select screen one window height above it in the same
 * scene. Moving between them is a camera pan, so the camera's height tells which of the two is in
 * view: 0 for the title, the window height for the select screen. The helpers look everything up
 * from the running scene, so they follow each newly shown title. The tests cover the sound switch,
 * the ways of opening, the pan up and back, the back key, the advert badge and sharing after a
 * permission result.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "EnemySprite.h"
#include "GameKeys.h"
#include "PrivateUserDefault.h"
#include "ScreenWorld.h"
#include "SelectLayer.h"
#include "TitleLayer.h"
#include "engine/actions/ActionCamera.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/GLView.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemToggle.h"

namespace {

class TitleLayerTest : public ScreenWorld {
protected:
    // Null when another kind of scene is running.
    TitleLayer* title() const { return runningAs<TitleLayer>(); }
    // Menus are direct children of the title; a missing tag, or a child of another type, gives
    // null.
    engine::Menu* menu(int tag) const { return dynamic_cast<engine::Menu*>(title()->getChildByTag(tag)); }
    engine::MenuItemToggle* soundToggle() const {
        return dynamic_cast<engine::MenuItemToggle*>(
            menu(TitleLayer::kTagTopMenu)->getChildByTag(TitleLayer::kTagSoundToggle));
    }
    float cameraY() const { return title()->getCamera()->getCenter().y; }
};

// The starting switches and the picture they should give: 0 is the sound-on picture, 1 the
// sound-off one.
struct SoundCase {
    bool effectsOn;
    bool musicOn;
    unsigned shownIndex;
};

TEST_F(TitleLayerTest, SoundToggleShowsOffUnlessBothAreOnAndStoresBothSwitches) {
    const SoundCase cases[] = {{true, true, 0}, {false, true, 1}, {true, false, 1}, {false, false, 1}};
    for (const SoundCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "effects " << c.effectsOn << " music " << c.musicOn);
        start();
        // Cleared for each case, so that the log count at the end covers this case alone.
        logs.lines.clear();
        SoundManager::getInstance()->setSoundEnable(c.effectsOn);
        SoundManager::getInstance()->setBackgroundMusicEnable(c.musicOn);
        // Built after the switches are set, because the toggle takes its first picture from them.
        show(TitleLayer::createScene(false, true).get());
        ASSERT_NE(soundToggle(), nullptr);
        EXPECT_EQ(soundToggle()->getSelectedIndex(), c.shownIndex);

        // Switching to on enables both; switching to off disables both.
        if (c.shownIndex == 1) tapOn(soundToggle());
        EXPECT_EQ(soundToggle()->getSelectedIndex(), 0u);
        EXPECT_TRUE(SoundManager::getInstance()->isSoundEnable());
        EXPECT_TRUE(SoundManager::getInstance()->isBackgroundMusicEnable());
        // The stored values are inverted: false means on. Each default is the opposite of what is
        // expected, so a key that was never written fails the check.
        EXPECT_FALSE(store()->getBoolForKey(GameKeys::kSoundState, true));
        EXPECT_FALSE(store()->getBoolForKey(GameKeys::kMusicState, true));

        tapOn(soundToggle());
        EXPECT_EQ(soundToggle()->getSelectedIndex(), 1u);
        EXPECT_TRUE(store()->getBoolForKey(GameKeys::kSoundState, false));
        EXPECT_TRUE(store()->getBoolForKey(GameKeys::kMusicState, false));
        EXPECT_FALSE(SoundManager::getInstance()->isBackgroundMusicPlaying());
        // Only the tap that switches to off selects index 1, so the line appears once.
        EXPECT_EQ(linesContaining("soundTouched toggle.selected:1"), 1u);
    }
}

TEST_F(TitleLayerTest, OpeningAtTheDetailShowsTheSelectedStageAboveTheTitle) {
    start();
    // Chosen before the scene is created, which is told only to open at the detail and not which
    // stage.
    data()->setStageSelected(2);
    show(TitleLayer::createScene(true, true).get());
    SelectLayer* select = title()->getSelectLayer();
    ASSERT_NE(select, nullptr);
    EXPECT_TRUE(select->getIsTitle());
    const engine::Size win = harness->director()->getWinSize();
    EXPECT_FLOAT_EQ(select->getDetail()->getPositionX(), 0);
    // The list has been moved one width to the left, as if the player had already gone from it to
    // the detail.
    EXPECT_FLOAT_EQ(select->getStageList()->getPositionX(), -win.width);
    // Picture names count from 1, so stage 2 shows frame 3.
    EXPECT_TRUE(shows(dynamic_cast<engine::Sprite*>(select->getDetail()->getChildByTag(0)),
                      "main_select2_frame_3.png"));
    EXPECT_FLOAT_EQ(cameraY(), win.height);
}

TEST_F(TitleLayerTest, OpeningAtTheStageListShowsTheListAndOnTheTitleStaysDown) {
    start();
    show(TitleLayer::createScene(true, false).get());
    EXPECT_FLOAT_EQ(cameraY(), harness->director()->getWinSize().height);
    EXPECT_FLOAT_EQ(title()->getSelectLayer()->getStageList()->getPositionX(), 0);

    // The second flag has no effect on the camera without the first: the title stays in view.
    show(TitleLayer::createScene(false, true).get());
    settle();
    EXPECT_FLOAT_EQ(cameraY(), 0);
    EXPECT_TRUE(title()->isLayoutBuilt());
}

TEST_F(TitleLayerTest, ReturningFromTheSelectScreenPansBackToTheTitleAndReenablesStart) {
    launch();
    tapOn(menu(TitleLayer::kTagStartMenu)->getChildByTag(TitleLayer::kTagStartButton));
    // The menus that must not be used during batting go off, while the top menu stays on.
    EXPECT_FALSE(menu(TitleLayer::kTagStartMenu)->isEnabled());
    EXPECT_FALSE(menu(TitleLayer::kTagHouseAdMenu)->isEnabled());
    EXPECT_TRUE(menu(TitleLayer::kTagTopMenu)->isEnabled());
    settle(2.0f);
    const float h = harness->director()->getWinSize().height;
    ASSERT_FLOAT_EQ(cameraY(), h);

    title()->returnTitle();
    // Stops partway through the return, so the camera must be strictly between its two ends.
    harness->advance(0.35f);
    // On the way down the camera follows the ball.
    EXPECT_GT(cameraY(), 0);
    EXPECT_LT(cameraY(), h);
    harness->advance(0.5f);
    EXPECT_FLOAT_EQ(cameraY(), 0);
    // The camera has to let go of the ball once it is down, or it would go on moving with it.
    EXPECT_FALSE(title()->getIsFollowBall());
    EXPECT_TRUE(menu(TitleLayer::kTagStartMenu)->isEnabled());
    EXPECT_TRUE(menu(TitleLayer::kTagHouseAdMenu)->isEnabled());
}

TEST_F(TitleLayerTest, TheBackKeyIsLeftToTheHostOnlyWhileTheTitleItselfIsShown) {
    launch();
    settle();
    engine::GLView* view = harness->view();
    // False leaves the key to the host; true means that the game has kept it.
    EXPECT_FALSE(view->handleBackKey()) << "on the title";
    EXPECT_FLOAT_EQ(cameraY(), 0) << "the title itself still ignores the key";

    // The help pages over the title keep the key inside the game.
    engine::Menu* helpMenu = menu(TitleLayer::kTagHelpMenu);
    ASSERT_NE(helpMenu, nullptr);
    tapOn(helpMenu->getChildByTag(TitleLayer::kTagHelpButton));
    ASSERT_NE(title()->getChildByTag(TitleLayer::kTagHelp), nullptr);
    EXPECT_TRUE(view->handleBackKey()) << "help open";
    // Takes the help away directly, so its own way of closing is not tested here.
    title()->removeChildByTag(TitleLayer::kTagHelp);

    tapOn(menu(TitleLayer::kTagStartMenu)->getChildByTag(TitleLayer::kTagStartButton));
    EXPECT_TRUE(view->handleBackKey()) << "batting";
    EXPECT_FALSE(helpMenu->isEnabled()) << "help stays shut while batting";
    settle(2.0f);
    EXPECT_TRUE(view->handleBackKey()) << "on the select screen";

    title()->returnTitle();
    // Time for the pan down to finish; the key goes back to the host only when the title is in
    // view again.
    harness->advance(1.0f);
    ASSERT_FLOAT_EQ(cameraY(), 0);
    EXPECT_FALSE(view->handleBackKey()) << "back on the title";
}

TEST_F(TitleLayerTest, TheCameraFollowsTheBallUpAndDownOnlyWhereverThePlateIs) {
    launch();
    settle();
    // The plate lies left of the middle: a pan after the ball's x would show past the picture.
    ASSERT_LT(title()->getPitcher()->getPositionX(), harness->director()->getWinSize().width * 0.5f);
    tapOn(menu(TitleLayer::kTagStartMenu)->getChildByTag(TitleLayer::kTagStartButton));
    // Keeps the greatest height reached, so the test can prove that the camera moved. Without
    // that, the checks on x would also pass for a camera standing still.
    float highest = 0;
    for (int frame = 0; frame < 150; ++frame) {
        harness->step();
        EXPECT_FLOAT_EQ(title()->getCamera()->getCenter().x, 0) << "frame " << frame;
        highest = std::max(highest, cameraY());
    }
    EXPECT_FLOAT_EQ(highest, harness->director()->getWinSize().height) << "it did rise to the select screen";
    title()->returnTitle();
    for (int frame = 0; frame < 60; ++frame) {
        harness->step();
        EXPECT_FLOAT_EQ(title()->getCamera()->getCenter().x, 0) << "return frame " << frame;
    }
    EXPECT_FLOAT_EQ(cameraY(), 0);
}

TEST_F(TitleLayerTest, HouseAdvertRecordsTheVisitAndDropsTheNewBadge) {
    launch();
    // A fixed clock lets the recorded visit be compared exactly.
    harness->setClock([] { return 1'800'000'000; });
    // A last visit at 0 lies far in the past, so the badge is due.
    PrivateUserDefault::setLastViewDateMoreApps(0);
    title()->setNewBadge();
    ASSERT_NE(title()->getChildByTag(TitleLayer::kTagNewBadge), nullptr);

    tapOn(menu(TitleLayer::kTagHouseAdMenu)->getChildByTag(TitleLayer::kTagHouseAdButton));
    EXPECT_EQ(PrivateUserDefault::getLastViewDateMoreApps(), 1'800'000'000);
    EXPECT_EQ(title()->getChildByTag(TitleLayer::kTagNewBadge), nullptr);
    EXPECT_EQ(effectsPlayed("SE_Button2.mp3"), 1u);

    // A recent visit keeps the badge away.
    title()->setNewBadge();
    EXPECT_EQ(title()->getChildByTag(TitleLayer::kTagNewBadge), nullptr);
}

TEST_F(TitleLayerTest, APermissionResultSharesWithAScreenshotOnlyWhenGrantedAndOnlyWhileShown) {
    launch();
    engine::EventDispatcher* events = harness->director()->getEventDispatcher();
    // The event may arrive without a value; that has to count as not granted, just like false.
    events->dispatchCustomEvent("PermissionsResultExternalStorage", nullptr);
    engine::Value refused(false);
    events->dispatchCustomEvent("PermissionsResultExternalStorage", &refused);
    // The capture is not finished within the dispatch, so frames are run before looking for its
    // log line, here and after each later event.
    harness->step(3);
    EXPECT_EQ(linesContaining("captureScreen"), 0u);

    engine::Value granted(true);
    events->dispatchCustomEvent("PermissionsResultExternalStorage", &granted);
    harness->step(3);
    // The null renderer has no pixels: the capture answers, and the share goes on as text.
    EXPECT_EQ(linesContaining("result.png not written"), 1u);

    // Replaces the title, whose listener must go with it. The log is not cleared, so a count still
    // at 1 means that the last event did nothing.
    show(engine::Scene::create().get());
    settle();
    events->dispatchCustomEvent("PermissionsResultExternalStorage", &granted);
    harness->step(3);
    EXPECT_EQ(linesContaining("result.png not written"), 1u);
}

}  // namespace
