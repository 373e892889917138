/*
 * Drives a HelpLayer inside a running scene by taps and stepped frames, and checks page layout,
 * paging and closing. The fixture creates the layer and adds it to the scene; the tests then find
 * its menus by tag and child order, tap their items and read back the positions. Page moves and
 * closing take time, so a test advances the harness past the end of an action before it checks the
 * final state. The close callback bumps a counter in the fixture, which shows whether a close was
 * reported and how often.
 */
#include <gtest/gtest.h>

#include "HelpLayer.h"
#include "OverlayTestSupport.h"
#include "Utils/VisibleRect.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

using engine::RefPtr;
using engine::Vec2;

namespace {

class HelpLayerTest : public OverlayTest {
protected:
    // The base SetUp has to run first, and the frames have to be loaded before a test creates a
    // layer that names them.
    void SetUp() override {
        OverlayTest::SetUp();
        loadOverlayFrames();
    }

    // Returns a borrowed pointer: the scene's child list keeps the layer alive, so a test that
    // reads the layer after it has closed must retain it first. A failed create is recorded and
    // gives nullptr, which callers check with ASSERT_NE. The callback captures the fixture, so the
    // layer must not call it after the test ends.
    HelpLayer* show(const std::vector<std::string>& pages) {
        RefPtr<HelpLayer> help = HelpLayer::create([this] { ++closeCalls; }, pages);
        EXPECT_TRUE(help);
        if (!help) return nullptr;
        scene->addChild(help, 26, 26);
        harness->step();
        return help.get();
    }

    // The cast is unchecked, so the node must be a menu whose children are menu items; an index
    // past the end makes at() throw.
    static engine::MenuItem* itemOf(engine::Node* menu, int index) {
        return static_cast<engine::MenuItem*>(menu->getChildren().at(static_cast<size_t>(index)).get());
    }
    // The menu of the two arrows: the tag-2 menu that is not the points menu.
    static engine::Menu* arrowsOf(HelpLayer* help) {
        for (const auto& child : help->getChildren()) {
            auto* menu = dynamic_cast<engine::Menu*>(child.get());
            if (menu && child->getTag() == 2 && menu != help->getPointsMenu()) return menu;
        }
        // A layer with a single page has no arrows and ends here, which the single-page test
        // relies on.
        return nullptr;
    }

    int closeCalls = 0;
};

TEST_F(HelpLayerTest, SinglePageHasNoNavigationAndIgnoresEveryTarget) {
    HelpLayer* help = show({"help_help.png"});
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->getPageCount(), 1);
    EXPECT_EQ(help->getPointsMenu(), nullptr);
    EXPECT_EQ(help->getMarker(), nullptr);
    EXPECT_EQ(arrowsOf(help), nullptr);
    // Background menu and the page only.
    EXPECT_EQ(help->getChildrenCount(), 2u);
    engine::Sprite* page = help->getPages().at(0);
    EXPECT_EQ(page->getPosition(), VisibleRect::center());

    // -1, 1 and 5 lie outside the one page and 0 is the page already shown. Zero running actions
    // proves that no slide was even started, without waiting for one.
    for (int target : {-1, 0, 1, 5}) {
        help->moveHelpTo(target);
        EXPECT_EQ(help->getCurrentPage(), 0) << target;
        EXPECT_EQ(page->getNumberOfRunningActions(), 0u) << target;
    }
}

TEST_F(HelpLayerTest, PlainCreateShowsTheOneHelpPage) {
    RefPtr<HelpLayer> help = HelpLayer::create(nullptr);
    ASSERT_TRUE(help);
    ASSERT_EQ(help->getPages().size(), 1u);
    EXPECT_TRUE(shows(help->getPages()[0], "help_help.png"));
}

TEST_F(HelpLayerTest, ArrowsAndPointsSlideThePagesAndTheMarkerFollows) {
    HelpLayer* help = show({"help_help.png", "help_help.png", "help_help.png"});
    ASSERT_NE(help, nullptr);
    const float width = VisibleRect::getVisibleRect().size.width;
    const Vec2 centre = VisibleRect::center();
    // Pages stand one visible width apart with the first in the centre, so page 2 starts at
    // centre.x + 2 * width.
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(help->getPages()[i]->getPositionX(), centre.x + width * i);

    engine::Menu* arrows = arrowsOf(help);
    engine::Menu* points = help->getPointsMenu();
    ASSERT_NE(arrows, nullptr);
    ASSERT_NE(points, nullptr);
    ASSERT_EQ(points->getChildrenCount(), 3u);
    // The arrows are centred on the first page's side edges, the points hang below its bottom edge.
    const engine::Rect pageBox = help->getPages()[0]->getBoundingBox();
    // Item 0 is the left arrow and item 1 the right one; the taps below depend on this order.
    EXPECT_NEAR(centreOf(itemOf(arrows, 0)).x, pageBox.getMinX(), 0.01);
    EXPECT_NEAR(centreOf(itemOf(arrows, 1)).x, pageBox.getMaxX(), 0.01);
    EXPECT_NEAR(points->getPositionY(), pageBox.getMinY() - 6, 0.01);
    EXPECT_EQ(help->getMarker()->getPosition(), centreOf(itemOf(points, 0)));

    tapOn(itemOf(arrows, 1));  // right
    // The page number changes with the tap itself, while the pages still need the slide duration.
    // The extra 0.05 s carries the clock past the end of the slide.
    EXPECT_EQ(help->getCurrentPage(), 1);
    advance(help->getSlideDuration() + 0.05f);
    // With page 1 current the offset is i - 1 widths: page 0 sits one width to the left, page 1 in
    // the centre, page 2 one width to the right.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(help->getPages()[i]->getPositionX(), centre.x + width * (i - 1), 0.01);
    EXPECT_EQ(help->getMarker()->getPosition(), centreOf(itemOf(points, 1)));

    // Straight to the last page by its point, then the right arrow has nowhere to go.
    tapOn(itemOf(points, 2));
    advance(help->getSlideDuration() + 0.05f);
    tapOn(itemOf(arrows, 1));
    advance(help->getSlideDuration() + 0.05f);
    EXPECT_EQ(help->getCurrentPage(), 2);
    EXPECT_NEAR(help->getPages()[2]->getPositionX(), centre.x, 0.01);
    EXPECT_EQ(help->getMarker()->getPosition(), centreOf(itemOf(points, 2)));

    tapOn(itemOf(arrows, 0));  // left
    advance(help->getSlideDuration() + 0.05f);
    EXPECT_EQ(help->getCurrentPage(), 1);
    EXPECT_NEAR(help->getPages()[1]->getPositionX(), centre.x, 0.01);
}

TEST_F(HelpLayerTest, BackgroundTapClosesOnceAfterTheDelay) {
    HelpLayer* help = show({"help_help.png"});
    ASSERT_NE(help, nullptr);
    // Closing takes the layer out of the scene, so this reference keeps it valid for the checks on
    // its parent afterwards.
    RefPtr<HelpLayer> keep = retained(help);
    // A corner outside the page: only the background is there.
    tapAt(Vec2(5, 5));
    // The first tap disables the background item at once, which is what keeps the second tap from
    // starting another close.
    EXPECT_FALSE(itemOf(help->getChildByTag(1), 0)->isEnabled());
    tapAt(Vec2(5, 5));
    advance(0.25f);
    // Page faded out meanwhile.
    EXPECT_EQ(help->getPages()[0]->getOpacity(), 0);
    EXPECT_EQ(help->getParent(), scene.get());
    EXPECT_EQ(closeCalls, 0);
    // Brings the total to 0.35 s: the layer is still in the scene at 0.25 s and gone, with the
    // callback made, by now.
    advance(0.1f);
    EXPECT_EQ(help->getParent(), nullptr);
    EXPECT_EQ(closeCalls, 1);
    // A second close started by the second tap would raise the counter during this extra second.
    advance(1.0f);
    EXPECT_EQ(closeCalls, 1);
}

TEST_F(HelpLayerTest, ClosingWithoutCallBackJustGoes) {
    RefPtr<HelpLayer> help = HelpLayer::create(nullptr);
    ASSERT_TRUE(help);
    scene->addChild(help, 26, 26);
    harness->step();
    // Calls the close handler directly, so the disabled background item cannot filter out the
    // second call. There is no callback to run either, and the layer still has to leave the scene.
    help->closeHelp(nullptr);
    help->closeHelp(nullptr);
    advance(0.35f);
    EXPECT_EQ(scene->getChildByTag(26), nullptr);
}

}  // namespace
