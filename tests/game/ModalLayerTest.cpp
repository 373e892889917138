#include <gtest/gtest.h>

#include "ModalLayer.h"
#include "OverlayTestSupport.h"
#include "Utils/MenuItemSpriteFrame.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/ui/Menu.h"

using engine::RefPtr;
using engine::Vec2;

namespace {

// A screen with a button and a catch-all touch listener, both below where
// an overlay goes.
class ModalLayerTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        loadOverlayFrames();
        below = engine::Layer::create();
        scene->addChild(below, 1);
        auto listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++touchesBelow;
            return true;
        };
        harness->director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                          below.get());
        belowButton = MenuItemSpriteFrame::create("main_btn_abc.png", "main_btn_abc.png",
                                                  [this](engine::Ref*) { ++belowPresses; });
        RefPtr<engine::Menu> menu = engine::Menu::create(belowButton);
        menu->setPosition(100, 100);
        below->addChild(menu, 1);
    }

    RefPtr<engine::Layer> below;
    RefPtr<MenuItemSpriteFrame> belowButton;
    int touchesBelow = 0;
    int belowPresses = 0;
};

TEST_F(ModalLayerTest, NothingBelowAnOpenOverlayCanBeTouched) {
    RefPtr<ModalLayer> modal = ModalLayer::create();
    ASSERT_TRUE(modal);
    int ownPresses = 0;
    RefPtr<MenuItemSpriteFrame> own = MenuItemSpriteFrame::create(
        "main_btn_backgame.png", "main_btn_backgame.png", [&](engine::Ref*) { ++ownPresses; });
    RefPtr<engine::Menu> ownMenu = engine::Menu::create(own);
    ownMenu->setPosition(160, 400);
    modal->addChild(ownMenu, 1);
    scene->addChild(modal, 2);
    harness->step();

    tapOn(belowButton.get());
    tapAt(Vec2(300, 20));
    EXPECT_EQ(belowPresses, 0);
    EXPECT_EQ(touchesBelow, 0);

    // The overlay's own menus sit above it and still work.
    tapOn(own.get());
    EXPECT_EQ(ownPresses, 1);

    // Once it is gone its listener goes with it.
    modal->menuCloseCallBack(nullptr);
    EXPECT_EQ(modal->getParent(), nullptr);
    harness->step();
    tapOn(belowButton.get());
    EXPECT_EQ(belowPresses, 1);
}

TEST_F(ModalLayerTest, BlocksOnlyWhileOnStage) {
    RefPtr<ModalLayer> modal = ModalLayer::create();
    // Built but not shown: the screen below works.
    tapAt(Vec2(300, 20));
    EXPECT_EQ(touchesBelow, 1);

    scene->addChild(modal, 2);
    tapAt(Vec2(300, 20));
    EXPECT_EQ(touchesBelow, 1);

    // Taken off without clean-up and put back: it blocks again, and only once registered.
    modal->removeFromParentAndCleanup(false);
    tapAt(Vec2(300, 20));
    EXPECT_EQ(touchesBelow, 2);
    scene->addChild(modal, 2);
    tapAt(Vec2(300, 20));
    EXPECT_EQ(touchesBelow, 2);
    modal->removeFromParent();
    tapOn(belowButton.get());
    EXPECT_EQ(belowPresses, 1);
}

TEST_F(ModalLayerTest, AnOverlayBelowTheScreenBlocksNothingAboveIt) {
    // Drawing order decides: a modal layer under the button does not cover it.
    RefPtr<ModalLayer> modal = ModalLayer::create();
    scene->addChild(modal, 0);
    tapOn(belowButton.get());
    EXPECT_EQ(belowPresses, 1);
}

}  // namespace
