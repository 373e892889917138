#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ClearLayer.h"
#include "GameScene.h"
#include "PauseLayer.h"
#include "ScreenWorld.h"
#include "Screens.h"
#include "SelectLayer.h"
#include "TitleLayer.h"
#include "engine/actions/ActionCamera.h"
#include "engine/base/Log.h"
#include "engine/ui/Menu.h"

namespace {

class ScreensTest : public ScreenWorld {
protected:
    ~ScreensTest() override { Screens::useGameScreens(); }

    // The title stand-in: records how each screen asked for it.
    void standInForTheTitle() {
        Screens::setTitleFactory([this](bool atSelect, bool atDetail) {
            titlesAsked.emplace_back(atSelect, atDetail);
            auto scene = engine::Scene::create();
            scene->setName("stand-in title");
            return scene;
        });
    }

    // A match of the first stage, past its start.
    GameScene* openMatch() {
        for (const char* sheet :
             {"main_gameimage_1.plist", "main_gameimage_2.plist", "main_gameimage_3.plist"})
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        // The match comes first and the stage second: this puts stage 0 at match 1.
        data()->setMatchByStage(1, 0);
        data()->setEnemyId(data()->getEnemyIdBy(0, 1));
        harness->runScene(Screens::match(GameMode::Normal));
        // Gives the match up to 300 steps to start. The type is checked before the start flag
        // because the running scene may not be a GameScene yet. A scene that never came up gives
        // null, so callers assert on the result.
        harness->stepUntil([&] { return runningAs<GameScene>() && runningAs<GameScene>()->getIsGameStart(); },
                           60 * 5);
        return runningAs<GameScene>();
    }

    // Grows with each request for a title; a test that runs several cases has to clear it between
    // them.
    std::vector<std::pair<bool, bool>> titlesAsked;
};

// One route out of a screen. The function only sets the move off; the loop lets it settle and then
// compares the flags.
struct WayToTitleCase {
    const char* name;
    std::function<void()> leave;
    std::pair<bool, bool> asked;  // atSelect, atDetail
};

// A screen that built its neighbour itself would walk past the stand-in.
TEST_F(ScreensTest, EveryWayBackToTheTitleGoesThroughTheOnePlaceThatBuildsIt) {
    // The flags tell the routes apart: the title itself is (false, true), the stage list (true,
    // false), and the selected stage's detail (true, true).
    const WayToTitleCase cases[] = {
        {"stage clear, title button",
         [this] {
             show(Screens::stageClear(GameMode::Normal, 10, true).get());
             settle();
             dynamic_cast<ClearLayer*>(running()->getChildByTag(1))->titleTouched(nullptr);
         },
         {false, true}},
        {"stage clear, stage select button",
         [this] {
             show(Screens::stageClear(GameMode::Normal, 10, true).get());
             settle();
             dynamic_cast<ClearLayer*>(running()->getChildByTag(1))->selectTouched(nullptr);
         },
         {true, false}},
        {"stage select alone, back from the list",
         [this] {
             show(Screens::stageSelect().get());
             auto* select = dynamic_cast<SelectLayer*>(running()->getChildren().at(0).get());
             // An ASSERT inside a lambda returns from the lambda alone, so the loop's own checks
             // still run for this case.
             ASSERT_NE(select, nullptr);
             select->backTouched(nullptr);
         },
         {false, true}},
        {"match lost",
         [this] {
             GameScene* match = openMatch();
             ASSERT_NE(match, nullptr);
             match->gameEnd(false);
         },
         {true, true}},
    };
    for (const WayToTitleCase& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        data()->setIsCutIn(true);
        standInForTheTitle();
        // All the cases share one fixture, so requests from the case before must go.
        titlesAsked.clear();
        c.leave();
        settle();
        ASSERT_NE(running(), nullptr);
        EXPECT_EQ(running()->getName(), "stand-in title");
        // Comparing the whole list also fails a screen that asks for the title twice.
        EXPECT_EQ(titlesAsked, (std::vector<std::pair<bool, bool>>{c.asked}));
    }
}

TEST_F(ScreensTest, OnceTheStandInsAreClearedTheGamesOwnScreensAreBuilt) {
    start();
    standInForTheTitle();
    Screens::setStageClearFactory([](GameMode, long long, bool) { return engine::Scene::create(); });
    Screens::setPauseMenuFactory([](PauseDelegate*, bool) { return engine::Node::create(); });
    Screens::useGameScreens();

    EXPECT_NE(dynamic_cast<TitleLayer*>(Screens::title(false, false).get()), nullptr);
    // Held in a RefPtr so that the scene and its tagged child stay alive while they are examined.
    engine::RefPtr<engine::Scene> clear = Screens::stageClear(GameMode::Normal, 10, true);
    ASSERT_TRUE(clear);
    EXPECT_NE(dynamic_cast<ClearLayer*>(clear->getChildByTag(1)), nullptr);
    // The second argument picks the loading mode, which the layer confirms below.
    engine::RefPtr<engine::Node> loading = Screens::pauseMenu(nullptr, true);
    auto* pause = dynamic_cast<PauseLayer*>(loading.get());
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->isLoadingMode());
    // A title was requested above, so an empty list proves that the recording factory is gone.
    EXPECT_TRUE(titlesAsked.empty());
}

// Inside the title the list is the title's upper storey: its back button pans
// the same scene down instead of opening a new title.
TEST_F(ScreensTest, TheListsBackButtonInsideTheTitlePansTheSameSceneDown) {
    launch();
    settle();
    auto* title = runningAs<TitleLayer>();
    ASSERT_NE(title, nullptr);
    standInForTheTitle();
    title->startTouched(nullptr);
    settle(2.0f);
    const float h = harness->director()->getWinSize().height;
    // The list sits one window height above the title, so this shows that the pan up has finished.
    ASSERT_FLOAT_EQ(title->getCamera()->getCenter().y, h);

    engine::Node* back = nullptr;
    // The tag is on the menu item, not on the menu, so the search goes one level down from the
    // list's children.
    for (const auto& child : title->getSelectLayer()->getStageList()->getChildren())
        if (auto* menu = dynamic_cast<engine::Menu*>(child.get()))
            if (engine::Node* item = menu->getChildByTag(SelectLayer::kTagListBack)) back = item;
    tapOn(back);
    harness->advance(1.0f);
    // The pointer is compared, so a new title of the same type would fail.
    EXPECT_EQ(running(), title);
    EXPECT_FLOAT_EQ(title->getCamera()->getCenter().y, 0);
    EXPECT_TRUE(titlesAsked.empty());
}

// A factory that returns an empty pointer, the call that needs it, and the exact log text
// expected.
struct LostWayCase {
    const char* name;
    std::function<void()> standInGivesNothing;
    std::function<void(GameScene&)> leave;
    const char* text;
};

// Muting the chatter must leave a broken way out of the match in view.
TEST_F(ScreensTest, AMatchWithNowhereToGoSaysSoAtErrorLevel) {
    const LostWayCase cases[] = {
        {"no title",
         [] { Screens::setTitleFactory([](bool, bool) { return engine::RefPtr<engine::Scene>(); }); },
         [](GameScene& m) { m.gameEnd(false); }, "no title scene to return to"},
        {"no result",
         [] {
             Screens::setStageClearFactory(
                 [](GameMode, long long, bool) { return engine::RefPtr<engine::Scene>(); });
         },
         [](GameScene& m) { m.gameEnd(true); }, "no result scene to go to"},
        {"no pause menu",
         [] {
             Screens::setPauseMenuFactory(
                 [](PauseDelegate*, bool) { return engine::RefPtr<engine::Node>(); });
         },
         [](GameScene& m) { m.pauseGame(false); }, "no pause menu to show"},
    };
    for (const LostWayCase& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        GameScene* match = openMatch();
        ASSERT_NE(match, nullptr);
        // Replaced only once the match is running, so that opening it is unaffected.
        c.standInGivesNothing();
        struct Line {
            engine::LogPriority priority;
            std::string tag;
            std::string text;
        };
        std::vector<Line> lines;
        engine::setLogToStderr(true);
        engine::setLogOutput([&](engine::LogPriority priority, const char* tag, const char* text) {
            // The text is copied into strings, and a null tag becomes an empty one, because the
            // lines are read after the call has returned.
            lines.push_back({priority, tag ? tag : "", text});
        });
        c.leave(*match);
        // The callback holds a reference to the local lines, so it is removed before they go out
        // of scope.
        engine::setLogOutput(nullptr);
        engine::setLogToStderr(false);
        size_t found = 0;
        for (const Line& line : lines)
            if (line.text == c.text) {
                ++found;
                EXPECT_EQ(line.priority, engine::LogPriority::Error);
                EXPECT_EQ(line.tag, "GameScene");
            }
        // Exactly one such line is wanted; silence and repetition both fail.
        EXPECT_EQ(found, 1u);
        // A pause begun in one case must not hold up the steps of the next.
        engine::Director::getInstance()->resume();
        Screens::useGameScreens();
    }
}

}  // namespace
