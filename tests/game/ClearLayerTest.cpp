/*
 * Opens the result screen under different flags, stages and screen shapes, then checks its menus,
 * opening animation, play count, music, tweet text and where its buttons lead. A test first puts
 * its flags into the store and the game data, then calls openClear, which shows the scene and
 * hands back its layer for inspection. Buttons are recognised by the image they show, not by their
 * position in a menu. Tests that depend on finished animations or a finished scene change move the
 * clock on with advance or settle before they look.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClearLayer.h"
#include "GameKeys.h"
#include "PrivateUserDefault.h"
#include "ScreenWorld.h"
#include "TitleLayer.h"
#include "engine/actions/ActionCamera.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

namespace {

class ClearLayerTest : public ScreenWorld {
protected:
    void SetUp() override { start(); }
    // Finds the layer in the running scene by tag 1 and gives null if that child is of another
    // type. It does not settle, so the opening animation is still ahead when it returns.
    ClearLayer* openClear(bool stageClear = true) {
        show(ClearLayer::sceneWithResult(GameMode::Normal, 1234, stageClear).get());
        return dynamic_cast<ClearLayer*>(running()->getChildByTag(1));
    }
    // The frame names of a menu's items, left to right.
    static std::vector<std::string> faces(engine::Menu* menu) {
        std::vector<std::string> names;
        for (const auto& child : menu->getChildren()) {
            auto* item = dynamic_cast<engine::MenuItemSprite*>(child.get());
            auto* image = item ? dynamic_cast<engine::Sprite*>(item->getNormalImage()) : nullptr;
            // An item showing none of these four images adds no name, so the list can be shorter
            // than the menu.
            for (const char* name : {"ending_btn_twitter.png", "ending_btn_nextstage.png",
                                     "ending_btn_title.png", "ending_btn_stageselect.png"})
                if (shows(image, name)) names.emplace_back(name);
        }
        return names;
    }
};

TEST_F(ClearLayerTest, MenusDependOnWhetherTheWholeGameIsWon) {
    for (bool won : {false, true}) {
        SCOPED_TRACE(won ? "game won" : "stage cleared");
        start();
        // The flags and the stage have to be in place before openClear, since the menus are
        // already compared right after it.
        store()->setBoolForKey(GameKeys::kIsWinGame, won);
        data()->setIsCutIn(true);
        data()->setStageSelected(1);
        ClearLayer* clear = openClear();
        ASSERT_NE(clear, nullptr);
        ASSERT_NE(clear->getMainMenu(), nullptr);
        // On a won game the title button takes the place of the next-stage button in the main
        // menu, so no separate title menu exists. Otherwise the title button has a menu of its
        // own, lower on the screen.
        if (won) {
            EXPECT_EQ(faces(clear->getMainMenu()),
                      (std::vector<std::string>{"ending_btn_twitter.png", "ending_btn_title.png",
                                                "ending_btn_stageselect.png"}));
            EXPECT_EQ(clear->getTitleMenu(), nullptr);
        } else {
            EXPECT_EQ(faces(clear->getMainMenu()),
                      (std::vector<std::string>{"ending_btn_twitter.png", "ending_btn_nextstage.png",
                                                "ending_btn_stageselect.png"}));
            ASSERT_NE(clear->getTitleMenu(), nullptr);
            EXPECT_LT(clear->getTitleMenu()->getPositionY(), clear->getMainMenu()->getPositionY());
        }
        EXPECT_NE(clear->getChildByTag(ClearLayer::kTagParticle), nullptr);
        EXPECT_TRUE(shows(clear->getCutinSprite(), "ending_cutin_1.png"));
    }
}

TEST_F(ClearLayerTest, WithoutThePresentationTheTitleButtonIsAlwaysThere) {
    // The win flag, which removes the separate title menu when the presentation is on, has no such
    // effect with it off.
    store()->setBoolForKey(GameKeys::kIsWinGame, true);
    data()->setIsCutIn(false);
    ClearLayer* clear = openClear();
    EXPECT_EQ(clear->getMainMenu(), nullptr);
    EXPECT_EQ(clear->getCutinSprite(), nullptr);
    EXPECT_EQ(clear->getChildByTag(ClearLayer::kTagParticle), nullptr);
    ASSERT_NE(clear->getTitleMenu(), nullptr);
    EXPECT_EQ(faces(clear->getTitleMenu()), std::vector<std::string>{"ending_btn_title.png"});
}

struct ScreenCase {
    const char* name;
    engine::Size frame;
    engine::TargetPlatform platform;
    float menuY;
    float buttonScale;
};

TEST_F(ClearLayerTest, MenuHeightAndButtonScaleFollowTheScreen) {
    // The shape and the platform act separately: 9:16 gives 320 on desktop but 288 on Android,
    // both at full button scale, while the wider 3:4 and 2:3 screens shrink the buttons to 0.9.
    const ScreenCase cases[] = {
        {"9:16 desktop", {640, 1136}, engine::TargetPlatform::Linux, 320, 1.0f},
        {"9:16 Android", {720, 1280}, engine::TargetPlatform::Android, 288, 1.0f},
        {"3:4 Android", {768, 1024}, engine::TargetPlatform::Android, 160, 0.9f},
        {"2:3", {640, 960}, engine::TargetPlatform::Linux, 320, 0.9f},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        start(portrait(c.frame.width, c.frame.height));
        // Set before openClear, so that the layer is laid out for this platform.
        engine::setTargetPlatformOverride(c.platform);
        data()->setIsCutIn(true);
        ClearLayer* clear = openClear();
        EXPECT_FLOAT_EQ(clear->getMainMenu()->getPositionY(), c.menuY);
        EXPECT_FLOAT_EQ(clear->getButtonScale(), c.buttonScale);
        for (const auto& item : clear->getMainMenu()->getChildren())
            EXPECT_FLOAT_EQ(item->getScale(), c.buttonScale);
    }
}

TEST_F(ClearLayerTest, EachAppearanceCountsOnePlay) {
    PrivateUserDefault::setPlayCount(4);
    data()->setIsCutIn(true);
    openClear();
    // Read without settling first: the count goes up as the screen appears, not when its animation
    // ends.
    EXPECT_EQ(PrivateUserDefault::getPlayCount(), 5);
    openClear();
    settle();
    EXPECT_EQ(PrivateUserDefault::getPlayCount(), 6);
    EXPECT_FALSE(audio->callsNamed("playMusic").empty());
    // A search rather than an equality test, so a folder in front of the file name does not
    // matter.
    EXPECT_NE(audio->currentMusic().find("BGM_Result.mp3"), std::string::npos);
}

TEST_F(ClearLayerTest, TheCutinFliesIntoTheTwitterButtonThenTheLogoLightsUp) {
    data()->setIsCutIn(true);
    data()->setStageSelected(2);
    ClearLayer* clear = openClear();
    engine::Node* twitter = clear->getMainMenu()->getChildByTag(ClearLayer::kTagTwitterButton);
    ASSERT_NE(twitter, nullptr);
    // The button's position is relative to its menu, so it is converted before it is compared with
    // the cut-in's. The cut-in aims half a button height above that point.
    const engine::Vec2 target = clear->getMainMenu()->convertToWorldSpace(twitter->getPosition()) +
                                engine::Vec2(0, twitter->getBoundingBox().size.height * 0.5f);
    harness->advance(1.05f);
    engine::Sprite* cutin = clear->getCutinSprite();
    EXPECT_NEAR(cutin->getPositionX(), target.x, 0.5f);
    EXPECT_NEAR(cutin->getPositionY(), target.y, 0.5f);
    EXPECT_NEAR(cutin->getScale(), 0.2f, 0.01f);

    // Gathers the layer's own sprites with tag 1, leaving out the cut-in. It is run afresh for
    // each check because the light removes itself, which would leave an old list with a dangling
    // pointer.
    auto logos = [&] {
        std::vector<engine::Sprite*> found;
        for (const auto& child : clear->getChildren())
            if (auto* s = dynamic_cast<engine::Sprite*>(child.get()); s && child->getTag() == 1 && s != cutin)
                found.push_back(s);
        return found;
    };
    // Background, logo and light while the light plays...
    EXPECT_EQ(logos().size(), 3u);
    // Brings the clock to 1.05 + 0.8 = 1.85 s after opening.
    harness->advance(0.8f);
    // ...then the light has removed itself and the logo is in.
    ASSERT_EQ(logos().size(), 2u);
    EXPECT_TRUE(shows(logos()[1], "ending_rogo_congratu.png"));
    EXPECT_EQ(logos()[1]->getOpacity(), 255);
    // It rocks from then on.
    EXPECT_NE(cutin->getRotation(), 0);
}

TEST_F(ClearLayerTest, TheTweetNamesTheStageReached) {
    // 0 and 7 lie just outside the stage numbers 1 to 6 and get the plain wording with no stage
    // name.
    const struct {
        int stage;
        const char* start;
    } cases[] = {{1, "練習試合クリア！"},
                 {3, "甲子園クリア！"},
                 {6, "神リーグクリア！"},
                 {0, "クリア！"},
                 {7, "クリア！"}};
    for (const auto& c : cases) {
        const std::string text = ClearLayer::tweetText(c.stage);
        // Searching backwards from position 0 can match just at the start, so this tests the
        // prefix. A text with a stage name would fail the plain rows, as the name comes first.
        EXPECT_EQ(text.rfind(c.start, 0), 0u) << c.stage;
        EXPECT_NE(text.find("\n#ポルカンタ\n"), std::string::npos);
    }
}

struct ButtonCase {
    const char* frame;
    bool openedAtSelect;
};

TEST_F(ClearLayerTest, ButtonsLeadToTheTitleOrTheStageSelect) {
    const ButtonCase cases[] = {
        {"ending_btn_nextstage.png", true},
        {"ending_btn_stageselect.png", true},
        {"ending_btn_title.png", false},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.frame);
        start();
        data()->setIsCutIn(true);
        ClearLayer* clear = openClear();
        settle();
        engine::Node* button = nullptr;
        // Both menus are searched because, with the game not won, the title button sits apart from
        // the other two.
        for (engine::Menu* menu : {clear->getMainMenu(), clear->getTitleMenu()})
            for (const auto& child : menu->getChildren())
                if (auto* item = dynamic_cast<engine::MenuItemSprite*>(child.get());
                    shows(dynamic_cast<engine::Sprite*>(item->getNormalImage()), c.frame))
                    button = item;
        tapOn(button);
        EXPECT_EQ(effectsPlayed("SE_Button2.mp3"), 1u);
        // Lets the change of scene finish; the title layer is looked up after that.
        settle();
        auto* title = runningAs<TitleLayer>();
        ASSERT_NE(title, nullptr);
        const float h = harness->director()->getWinSize().height;
        // Stage select lies one screen height above the title within the same layer, so the
        // camera's height tells which of the two was opened.
        EXPECT_FLOAT_EQ(title->getCamera()->getCenter().y, c.openedAtSelect ? h : 0);
    }
}

TEST_F(ClearLayerTest, TheTitleButtonWorksOnce) {
    data()->setIsCutIn(true);
    ClearLayer* clear = openClear();
    settle();
    auto* button = dynamic_cast<engine::MenuItem*>(clear->getTitleMenu()->getChildren().front().get());
    tapOn(button);
    EXPECT_FALSE(button->isEnabled());
    // The first tap has disabled the button, so this one must add no second sound and the count
    // stays at 1.
    tapOn(button);
    EXPECT_EQ(effectsPlayed("SE_Button2.mp3"), 1u);
}

}  // namespace
