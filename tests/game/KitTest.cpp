/*
 * Checks the small helpers beneath the game's screens: fitting art to a window, telling screen
 * shapes apart, building animations from numbered frames, and a sprite button's press and release.
 * The screen tests build a harness for each window size, since the helpers work from the engine's
 * current view. Some metrics are cached beyond a harness's life, so the test of that caching
 * resets them at both ends. The button tests share a fixture that runs one button inside a menu
 * and counts its callbacks.
 */
#include <gtest/gtest.h>

#include <cstddef>

#include "Utils/AnimateCreator.h"
#include "Utils/CommonFunction.h"
#include "Utils/GameViewHelper.h"
#include "Utils/MenuItemSpriteFrame.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/sprites/Image.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/Texture2D.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Menu.h"

using engine::Harness;
using engine::Size;

namespace {

// The size is the window's in pixels; a 640x960 window gives a layout of 320x480 points.
Harness::Options screen(float w, float h) {
    Harness::Options options;
    options.frameSize = Size(w, h);
    return options;
}

// Frames "kit_1.png" .. "kit_4.png", each a distinct 2x2 pixel region.
void addNumberedFrames() {
    auto image = engine::Image::create();
    // Four bytes for each of 8 x 2 pixels, all 255, which makes opaque white. Four frames of width
    // 2 fill the 8 columns exactly.
    image->initWithRawData(std::vector<uint8_t>(size_t{8} * 2 * 4, 255), 8, 2, true);
    auto texture = engine::Texture2D::createWithImage(image.get());
    for (int i = 1; i <= 4; ++i) {
        // Frame i starts at column 2(i - 1), so "kit_3.png" covers columns 4 and 5. Separate
        // regions keep the frames distinct.
        auto frame = engine::SpriteFrame::create(texture, engine::Rect(2.0f * (i - 1), 0, 2, 2));
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, "kit_" + std::to_string(i) + ".png");
    }
}

TEST(GameViewHelper, ScaleRatioFitsArtDrawnFor568PointScreens) {
    // Past 9:16 the layout keeps its 9:16 size: taller art fills the rest.
    const float tallest = 568.0f / (320.0f * 16 / 9);
    struct Case {
        Size frame;
        float x, y, layoutHeight;
    };
    // The layout is 320 points wide and its height follows the window: 480x640 gives 320 * 4 / 3 =
    // 426.7, and 426.7 / 568 is a vertical ratio of about 0.75. From 9:16 on, the height stops at
    // 568.9 and the ratio at just under 1.
    const Case cases[] = {
        {{480, 640}, 1.0f, (320.0f * 4 / 3) / 568.0f, 320.0f * 4 / 3},
        {{640, 960}, 1.0f, 480.0f / 568.0f, 480},
        {{640, 1136}, 1.0f, 1.0f, 568},
        {{360, 640}, 1.0f, tallest, 320.0f * 16 / 9},
        {{640, 1280}, 1.0f, tallest, 320.0f * 16 / 9},
        {{1080, 2400}, 1.0f, tallest, 320.0f * 16 / 9},
        {{360, 840}, 1.0f, tallest, 320.0f * 16 / 9},
    };
    for (const Case& c : cases) {
        // Made inside the loop, so the engine for one window size is gone before the next one
        // starts.
        Harness harness(screen(c.frame.width, c.frame.height));
        engine::Vec2 ratio = GameViewHelper::scaleRatio();
        EXPECT_FLOAT_EQ(ratio.x, c.x) << c.frame.height;
        EXPECT_NEAR(ratio.y, c.y, 1e-5) << c.frame.height;
        EXPECT_NEAR(GameViewHelper::layoutHeight(), c.layoutHeight, 1e-3) << c.frame.height;
    }
}

TEST(GameViewHelper, ScreenShapes) {
    struct Case {
        Size frame;
        bool wide, iphone4s;
    };
    // Wide means a portrait window broader than 2:3: 768 / 1024 = 0.75 counts, 640 / 960 = 0.667
    // does not. The landscape row shows that swapping the sides matches neither test.
    const Case cases[] = {
        {{640, 960}, false, true},  // exactly 2:3 is not wide
        {{640, 1136}, false, false},
        {{768, 1024}, true, false},  // 3:4
        {{960, 640}, false, false},  // landscape 3:2
    };
    for (const Case& c : cases) {
        Harness harness(screen(c.frame.width, c.frame.height));
        EXPECT_EQ(GameViewHelper::isAspectRatioWidePortrait(), c.wide)
            << c.frame.width << "x" << c.frame.height;
        EXPECT_EQ(GameViewHelper::isIphone4s(), c.iphone4s) << c.frame.width << "x" << c.frame.height;
    }
}

TEST(GameViewHelper, MetricsAreComputedOnceAndKept) {
    GameViewHelper::resetCachesForTesting();
    {
        Harness harness(screen(640, 960));
        EXPECT_EQ(GameViewHelper::getBGScaleRate(), engine::Vec2(1.0f, 1.0f));
        // Layout points per pixel: 320 / 640 and 480 / 960.
        EXPECT_EQ(GameViewHelper::getNativeScreenScale(), engine::Vec2(0.5f, 0.5f));
    }
    Harness taller(screen(640, 1136));
    EXPECT_EQ(GameViewHelper::getBGScaleRate(), engine::Vec2(1.0f, 1.0f));  // still the first screen's
    GameViewHelper::resetCachesForTesting();
    // Only the reset lets the second screen be measured, and its height of 568 points against 480
    // gives about 1.18.
    EXPECT_NEAR(GameViewHelper::getBGScaleRate().y, 568.0f / 480.0f, 1e-5);
    // Drops this screen's values, which would otherwise reach later tests in the same process.
    GameViewHelper::resetCachesForTesting();
}

TEST(AnimateCreator, PatternsCountDownAndKeepTheLastFrame) {
    Harness harness;
    addNumberedFrames();
    auto* cache = engine::SpriteFrameCache::getInstance();
    // Both ends are included: 3 down to 1 gives three frames, and 2 to 2 below gives one.
    auto down = AnimateCreator::createAnimation("kit_%d.png", 3, 1, 0.1f);
    ASSERT_EQ(down->getFrames().size(), 3u);
    EXPECT_EQ(down->getFrames()[0]->getSpriteFrame(), cache->getSpriteFrameByName("kit_3.png"));
    EXPECT_EQ(down->getFrames()[2]->getSpriteFrame(), cache->getSpriteFrameByName("kit_1.png"));
    EXPECT_FALSE(down->getRestoreOriginalFrame());
    EXPECT_EQ(down->getLoops(), 1u);
    EXPECT_EQ(AnimateCreator::createAnimation("kit_%d.png", 2, 2, 0.1f)->getFrames().size(), 1u);
    // A list of names keeps its own order, with no counting involved.
    auto listed = AnimateCreator::createAnimation(std::vector<std::string>{"kit_4.png", "kit_1.png"}, 0.2f);
    EXPECT_EQ(listed->getFrames()[0]->getSpriteFrame(), cache->getSpriteFrameByName("kit_4.png"));
}

TEST(CommonFunction, SetNodeFrameNameShowsTheFrameFromTheNextFrameOn) {
    Harness harness;
    addNumberedFrames();
    auto scene = engine::Scene::create();
    auto sprite = engine::Sprite::createWithSpriteFrameName("kit_1.png");
    scene->addChild(sprite);
    harness.runScene(scene);
    // The change is deferred: the old frame still shows when the call returns, and the steps that
    // follow apply it.
    CommonFunction::setNodeFrameName(sprite.get(), "kit_3.png");
    EXPECT_EQ(sprite->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("kit_1.png"));
    harness.step(2);
    EXPECT_EQ(sprite->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("kit_3.png"));
    // A null node must be accepted; the cast gives the bare null a node type.
    CommonFunction::setNodeFrameName(static_cast<engine::Node*>(nullptr), "kit_3.png");
}

TEST(CommonFunction, SmallHelpers) {
    // The whole part and the hundredths, each padded to two digits.
    EXPECT_EQ(CommonFunction::getFormatTimerString(12.34f), "12:34");
    EXPECT_EQ(CommonFunction::getFormatTimerString(3.0f), "03:00");
    // Degrees, measured from straight up and growing towards the right: a target directly above
    // gives 0, one level to the right gives 90.
    EXPECT_NEAR(CommonFunction::getAngle({0, 0}, {0, 5}), 0.0f, 1e-4);
    EXPECT_NEAR(CommonFunction::getAngle({1, 1}, {4, 1}), 90.0f, 1e-4);
    struct tm* local = nullptr;
    time_t release = CommonFunction::getEntryReleaseDate();
    local = localtime(&release);
    // tm_year counts from 1900 and tm_mon from zero, so 8 is the ninth month. The hour is read in
    // local time.
    EXPECT_EQ(local->tm_year, 113);
    EXPECT_EQ(local->tm_mon, 8);
    EXPECT_EQ(local->tm_mday, 9);
    EXPECT_EQ(local->tm_hour, 0);
}

// The harness is declared first, so it exists before the scene and the button and is destroyed
// after their references are released.
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        addNumberedFrames();
        scene = engine::Scene::create();
        button = MenuItemSpriteFrame::create("kit_1.png", "kit_2.png", [this](engine::Ref*) { ++fired; });
        button->setSelectedColor(engine::Color3B(166, 166, 166));
        button->setSelectedScaleRatio(1.2f);
        // A resting scale other than 1 shows whether the zoom multiplies it: pressed should be 0.5
        // * 1.2 = 0.6, not 1.2.
        button->setScale(0.5f);
        auto menu = engine::Menu::create();
        menu->addChild(button);
        scene->addChild(menu);
        harness.runScene(scene);
    }
    Harness harness;
    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<MenuItemSpriteFrame> button;
    int fired = 0;
};

TEST_F(ButtonTest, PressTintsGreyAndReleaseRestores) {
    button->selected();
    EXPECT_EQ(button->getColor(), engine::Color3B(166, 166, 166));
    harness.advance(0.2f);
    EXPECT_NEAR(button->getScaleX(), 0.6f, 1e-4);
    button->unselected();
    // No step runs before the checks, so activating must put the scale back at once and not wait
    // for the zoom back to finish.
    button->activate();
    EXPECT_EQ(button->getColor(), engine::Color3B::white());
    EXPECT_FLOAT_EQ(button->getScaleX(), 0.5f);
    EXPECT_EQ(fired, 1);
}

TEST_F(ButtonTest, QuickSecondPressReturnsToTheOriginalScale) {
    button->selected();
    harness.step(2);  // mid-zoom
    button->unselected();
    harness.step(1);  // zoom back still running
    // Makes sure that the second press really falls in the middle of a zoom; at rest the test
    // would prove nothing.
    EXPECT_NE(button->getScaleX(), 0.5f);
    button->selected();  // must not save the scale caught mid-zoom
    harness.step(2);
    button->unselected();
    harness.advance(0.2f);
    EXPECT_FLOAT_EQ(button->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(button->getScaleY(), 0.5f);
}

// The button's methods are called directly, past the menu, so the button itself has to refuse
// while disabled.
TEST_F(ButtonTest, DisabledButtonNeitherZoomsTintsNorFires) {
    button->setEnabled(false);
    button->selected();
    harness.advance(0.2f);
    EXPECT_EQ(button->getColor(), engine::Color3B::white());
    EXPECT_FLOAT_EQ(button->getScaleX(), 0.5f);
    button->unselected();
    button->activate();
    EXPECT_EQ(fired, 0);
}

TEST_F(ButtonTest, TapThroughTheMenuFiresOnce) {
    // The menu decides where the button lies, so its anchor point is converted to world
    // coordinates for the tap.
    engine::Vec2 centre = button->convertToWorldSpaceAR(engine::Vec2::zero());
    harness.tap(centre);
    harness.step();
    EXPECT_EQ(fired, 1);
}

}  // namespace
