/*
 * Checks where SelectTutLayer puts its panel and finger for hint types 1 and 2, when they appear
 * and how the finger moves, and that other types give a layer that draws nothing. Each test loads
 * the overlay frames, adds a layer to the scene through show(), then steps the harness and reads
 * the nodes. The frames have to be loaded before the layer is created, and again after a restart.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "OverlayTestSupport.h"
#include "SelectTutLayer.h"
#include "engine/sprites/Sprite.h"

using engine::RefPtr;
using engine::Vec2;

namespace {

class SelectTutLayerTest : public OverlayTest {
protected:
    // ASSERT macros need a function returning void, so a failed creation is reported with EXPECT
    // and answered with null, which callers assert on. The scene's child list keeps the layer
    // alive after the local RefPtr goes, so the raw pointer holds until the layer is removed.
    SelectTutLayer* show(int type) {
        RefPtr<SelectTutLayer> layer = SelectTutLayer::createWithType(type);
        EXPECT_TRUE(layer);
        if (!layer) return nullptr;
        layer->setAnchorPoint(Vec2(0, 0));
        layer->setPosition(0, 0);
        scene->addChild(layer, 11, 11);
        return layer.get();
    }
};

TEST_F(SelectTutLayerTest, HintsSitWhereTheyPointOnTallAndShortScreens) {
    struct Case {
        const char* screen;
        engine::Size frame;
        int type;
        Vec2 anchor;
        Vec2 position;
        const char* text;
        float rotation;
    };
    // 640 x 1136 gives 320 x 568 points (r = 1); 640 x 960 is the short screen (r = 480 / 568).
    const float r = 480.0f / 568.0f;
    // On the tall screen type 1 hangs 35 points below the top, at 533; on the short one it touches
    // the top at 480. Type 2 stands on its bottom edge at 309 on the tall screen and at 307 * r,
    // about 259.4, on the short one.
    const Case cases[] = {
        {"tall", {640, 1136}, 1, {0.5f, 1}, {160, 568 - 35}, "main_tutorial_text_4.png", 180},
        {"short", {640, 960}, 1, {0.5f, 1}, {160, 480}, "main_tutorial_text_4.png", 180},
        {"tall", {640, 1136}, 2, {0.5f, 0}, {160, 284 + 25}, "main_tutorial_text_7.png", 90},
        {"short", {640, 960}, 2, {0.5f, 0}, {160, 240 * r + 67 * r}, "main_tutorial_text_7.png", 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " type " + std::to_string(c.type));
        engine::Harness::Options options;
        options.frameSize = c.frame;
        restartWith(options);
        loadOverlayFrames();
        SelectTutLayer* layer = show(c.type);
        ASSERT_NE(layer, nullptr);
        engine::Sprite* panel = layer->getPanel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getAnchorPoint(), c.anchor);
        EXPECT_NEAR(panel->getPositionX(), c.position.x, 1e-3);
        EXPECT_NEAR(panel->getPositionY(), c.position.y, 1e-3);
        ASSERT_EQ(panel->getChildrenCount(), 2u);
        // The text has to be the first child, since the static_cast does not check what it is
        // given.
        auto* text = static_cast<engine::Sprite*>(panel->getChildren()[0].get());
        EXPECT_TRUE(shows(text, c.text));
        EXPECT_EQ(text->getPosition(), Vec2(140, 60));
        engine::Sprite* finger = layer->getFinger();
        EXPECT_TRUE(shows(finger, "main_tutorial_finger.png"));
        EXPECT_EQ(finger->getRotation(), c.rotation);

        // Hidden for the first quarter second.
        harness->step();
        EXPECT_FALSE(panel->isVisible());
        // Together with the step already taken, this carries the clock just past the quarter
        // second.
        advance(0.25f);
        EXPECT_TRUE(panel->isVisible());
    }
}

TEST_F(SelectTutLayerTest, FingerBobsTowardsItsTarget) {
    struct Case {
        int type;
        Vec2 start;  // finger anchor (1, 1) on a 280 x 120 panel, 30 x 40 finger
        Vec2 away;   // the far end of the bob
    };
    // Type 1 moves vertically, from y -35 to -55 at x 250. Type 2 moves horizontally, from x 235
    // to 255 at y 140.
    const Case cases[] = {
        {1, {280 - 30, -35}, {280 - 30, -55}},
        {2, {280 - 45, 120 + 20}, {280 - 45 + 20, 140}},
    };
    loadOverlayFrames();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        SelectTutLayer* layer = show(c.type);
        ASSERT_NE(layer, nullptr);
        engine::Sprite* finger = layer->getFinger();
        EXPECT_EQ(finger->getAnchorPoint(), Vec2(1, 1));
        EXPECT_EQ(finger->getPosition(), c.start);
        // Over a few cycles it swings between its start and 20 points towards the target, never drifting.
        Vec2 low = c.start, high = c.start;
        for (int frame = 0; frame < engine::Harness::framesFor(3.0f); ++frame) {
            harness->step();
            const Vec2 p = finger->getPosition();
            low = Vec2(std::min(low.x, p.x), std::min(low.y, p.y));
            high = Vec2(std::max(high.x, p.x), std::max(high.y, p.y));
        }
        const Vec2 lowExpected(std::min(c.start.x, c.away.x), std::min(c.start.y, c.away.y));
        const Vec2 highExpected(std::max(c.start.x, c.away.x), std::max(c.start.y, c.away.y));
        EXPECT_NEAR(low.x, lowExpected.x, 1e-3);
        EXPECT_NEAR(low.y, lowExpected.y, 1e-3);
        EXPECT_NEAR(high.x, highExpected.x, 1e-3);
        EXPECT_NEAR(high.y, highExpected.y, 1e-3);
        // Takes the layer out so that the next type runs alone in the scene; the pointers must not
        // be used after this.
        layer->removeFromParent();
    }
}

TEST_F(SelectTutLayerTest, OtherTypesGiveAnEmptyInvisibleLayer) {
    loadOverlayFrames();
    // 0 and 3 lie just outside the two valid types, and -1 covers a negative value. Creation still
    // succeeds, so callers get a layer and not null.
    for (int type : {0, 3, -1}) {
        SelectTutLayer* layer = show(type);
        ASSERT_NE(layer, nullptr) << type;
        EXPECT_EQ(layer->getChildrenCount(), 0u) << type;
        EXPECT_FALSE(layer->isVisible()) << type;
        EXPECT_EQ(layer->getPanel(), nullptr) << type;
    }
    harness->step();
    // All three layers are still attached at this point, yet the frame draws no quads.
    EXPECT_EQ(harness->lastFrameQuadCount(), 0u);
}

}  // namespace
