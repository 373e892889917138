/*
 * Takes the application through launch, the move to the background, the return to the foreground
 * and the bridge's entry point, and checks what each leaves behind in the director, the view, the
 * stored values and the recorded audio calls. Every test brings the app up itself, with launch()
 * or, for the entry point, start(), before it touches any of these. The background tests share one
 * order: set up the screen and clock, enter the background, then return, because the return acts
 * on what was stored and on the scene that was left running. A test clock stands in for real time,
 * so an absence of hours takes no waiting.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "AppDelegate.h"
#include "GameKeys.h"
#include "GameScene.h"
#include "ScreenWorld.h"
#include "TitleLayer.h"
#include "bridge/AppEntry.h"
#include "engine/platform/GLView.h"

namespace {

class AppDelegateTest : public ScreenWorld {};

struct OrientationCase {
    engine::Size frame;
    float designWidth;
    float designHeight;
};

TEST_F(AppDelegateTest, LaunchPicksTheDesignByOrientationAndOpensTheTitle) {
    // The width is fixed and the height follows from the frame: 320 * 1136 / 640 = 568, and 480 *
    // 640 / 1136 = 270.4, which is why the height is compared with a tolerance of 1.
    const OrientationCase cases[] = {
        {{640, 1136}, 320, 568},  // portrait: the height follows the screen's shape
        {{1136, 640}, 480, 270},  // landscape
        {{800, 800}, 480, 480},   // square takes the landscape branch
    };
    for (const OrientationCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
        // Emptied on each pass, so the count of windowSize lines below covers this launch alone.
        logs.lines.clear();
        launch(portrait(c.frame.width, c.frame.height));
        engine::GLView* view = harness->view();
        EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::FixedWidth);
        EXPECT_FLOAT_EQ(view->getDesignResolutionSize().width, c.designWidth);
        EXPECT_NEAR(view->getDesignResolutionSize().height, c.designHeight, 1.0f);
        EXPECT_FLOAT_EQ(harness->director()->getContentScaleFactor(), 2.0f);
        EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(),
                  (std::vector<std::string>{"particle/", "images/", "data/", "fonts/", "sounds/"}));
        char windowLine[64];
        std::snprintf(windowLine, sizeof(windowLine), "windowSize %f x ", c.designWidth);
        EXPECT_EQ(linesContaining(windowLine), 1u);
        EXPECT_NE(runningAs<TitleLayer>(), nullptr);
        // One frame from each start-up sheet.
        for (const char* frame : {"main_ball.png", "select_back.png", "main_select2_save.png",
                                  "title_back.png", "ending_back.png", "ending_cutin_1.png"})
            EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame), nullptr) << frame;
        EXPECT_EQ(audio->callsNamed("preloadMusic").size(), 3u);
        EXPECT_EQ(audio->callsNamed("preloadEffect").size(), 21u);
    }
}

TEST_F(AppDelegateTest, BackgroundOnTheTitleResumesEverythingOnReturn) {
    launch();
    // The clock stands still, so the same 1,000,000 is stored on leaving and read on return, and
    // the time away is zero.
    harness->setClock([] { return 1'000'000; });
    app->applicationDidEnterBackground();
    EXPECT_TRUE(harness->director()->isPaused());
    EXPECT_FALSE(harness->director()->isAnimating());
    EXPECT_EQ(store()->getIntegerForKey(GameKeys::kTimeOff, 0), 1'000'000);
    EXPECT_FALSE(audio->callsNamed("pauseMusic").empty());

    app->applicationWillEnterForeground();
    EXPECT_FALSE(harness->director()->isPaused());
    EXPECT_TRUE(harness->director()->isAnimating());
    EXPECT_FALSE(audio->callsNamed("resumeMusic").empty());
    EXPECT_EQ(linesContaining("---- ON TIME 1000000"), 1u);
}

TEST_F(AppDelegateTest, BackgroundDuringAMatchLeavesItFrozenBehindItsPauseMenu) {
    launch();
    engine::RefPtr<GameScene> match = GameScene::sceneWithGameMode(GameMode::Normal);
    ASSERT_TRUE(match);
    show(match.get());
    ASSERT_EQ(running(), match.get());
    match->setIsGameStart(true);

    app->applicationDidEnterBackground();
    EXPECT_NE(match->getChildByTag(GameScene::kTagPauseLayer), nullptr);
    // Forgets the calls made while entering the background, so the check for resumeMusic sees only
    // what the return does.
    audio->clearCalls();

    app->applicationWillEnterForeground();
    // Unlike on the title, the loop runs again while the director stays paused, so the pause menu
    // is left for the player to close.
    EXPECT_TRUE(harness->director()->isPaused());
    EXPECT_TRUE(harness->director()->isAnimating());
    EXPECT_TRUE(audio->callsNamed("resumeMusic").empty());
    EXPECT_NE(match->getChildByTag(GameScene::kTagPauseLayer), nullptr);
}

TEST_F(AppDelegateTest, AMatchThatIsOverDoesNotHoldTheGameOnReturn) {
    launch();
    engine::RefPtr<GameScene> match = GameScene::sceneWithGameMode(GameMode::Normal);
    ASSERT_TRUE(match);
    show(match.get());
    match->setIsGameStart(true);
    // The one difference from the match above: started but also over, so no pause layer is added
    // and the return unpauses the director.
    match->setIsGameOver(true);

    app->applicationDidEnterBackground();
    EXPECT_EQ(match->getChildByTag(GameScene::kTagPauseLayer), nullptr);
    app->applicationWillEnterForeground();
    EXPECT_FALSE(harness->director()->isPaused());
}

struct AbsenceCase {
    const char* name;
    bool hasTimeOff;
    int away;
    float expectedTimer;
};

TEST_F(AppDelegateTest, ALongAbsenceFillsThePlayTimer) {
    // The limit is 3 * 3600 = 10800 seconds and is inclusive: 10799 keeps the stored 42.5, 10800
    // fills the timer. With no stored time at all, the timer is filled too, and away is not used.
    const AbsenceCase cases[] = {
        {"just under three hours", true, 10799, 42.5f},
        {"three hours", true, 10800, 10800.0f},
        {"fresh install", false, 0, 10800.0f},
    };
    constexpr int kNow = 1'700'000'000;
    for (const AbsenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::UserDefault::destroyInstance();
        launch();
        // Written after the launch, so nothing the launch stores can stand in for the values under
        // test.
        store()->deleteValueForKey(GameKeys::kTimeOff);
        store()->setFloatForKey(GameKeys::kTotalTimer, 42.5f);
        if (c.hasTimeOff) store()->setIntegerForKey(GameKeys::kTimeOff, kNow - c.away);
        harness->setClock([] { return kNow; });
        app->applicationWillEnterForeground();
        EXPECT_FLOAT_EQ(data()->getTotalTimer(), c.expectedTimer);
        EXPECT_FLOAT_EQ(store()->getFloatForKey(GameKeys::kTotalTimer, 0), c.expectedTimer);
    }
}

TEST_F(AppDelegateTest, BackgroundStoresThePlayTimer) {
    launch();
    data()->setTotalTimer(77.25f);
    app->applicationDidEnterBackground();
    EXPECT_FLOAT_EQ(store()->getFloatForKey(GameKeys::kTotalTimer, 0), 77.25f);
}

TEST_F(AppDelegateTest, TheEntryPointCreatesTheGamesApplication) {
    start();
    // Removes the application made by start(), so the one found below must come from
    // strovelleAppInit().
    bridge::resetApplication();
    ASSERT_TRUE(strovelleAppInit());
    EXPECT_NE(dynamic_cast<AppDelegate*>(engine::Application::getInstance()), nullptr);
    bridge::resetApplication();
}

}  // namespace
