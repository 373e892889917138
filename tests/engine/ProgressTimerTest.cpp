/*
 * Checks the bar form of ProgressTimer from two sides: the quad it computes in its own space, and
 * what reaches the frame once it sits in a running scene. Both start from a sprite over one small
 * white texture, so positions, texture coordinates and tint can be worked out by hand. A table
 * varies midpoint, change rate, percentage and texture region; a second test follows one bar
 * through drawing and emptying. The last covers the percentage limits and a null sprite.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/sprites/Image.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/Texture2D.h"
#include "engine/testing/Harness.h"
#include "engine/ui/ProgressTimer.h"

using engine::ProgressTimer;
using engine::Quad;
using engine::Rect;
using engine::RefPtr;
using engine::Sprite;
using engine::Vec2;

namespace {

// A 16x8 pixel texture: 8x4 points at content scale 2.
RefPtr<engine::Texture2D> makeTexture() {
    RefPtr<engine::Image> image = engine::Image::create();
    // 16 * 8 pixels of 4 bytes, all 255: opaque white, so a colour seen in a quad comes from the
    // node's own tint and opacity.
    image->initWithRawData(std::vector<uint8_t>(size_t{16} * 8 * 4, 255), 16, 8, false);
    return engine::Texture2D::createWithImage(image.get());
}

// Position in points in the bar's own space, and texture coordinates as fractions of the whole
// texture.
struct Corner {
    float x, y, u, v;
};

// Takes a reference to an array of exactly four, so a list of another length does not compile. The
// names follow the quad's corner order.
void expectQuad(const Quad& quad, const Corner (&expected)[4]) {
    const char* names[] = {"bottom-left", "bottom-right", "top-left", "top-right"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_NEAR(quad[i].position.x, expected[i].x, 1e-4);
        EXPECT_NEAR(quad[i].position.y, expected[i].y, 1e-4);
        EXPECT_NEAR(quad[i].u, expected[i].u, 1e-4);
        EXPECT_NEAR(quad[i].v, expected[i].v, 1e-4);
    }
}

}  // namespace

// The midpoint is the spot the bar shrinks towards, and a rate of 0 keeps that axis full. Half on
// both axes about the centre leaves 4 of 8 points across, x 2 to 6, and 2 of 4 up, y 1 to 3. The
// atlas region covers x 2 to 6 of an 8 point texture, u 0.25 to 0.75; its left half ends at u 0.5,
// while positions still start at 0.
TEST(ProgressTimerTest, BarShowsThePartGivenByPercentageMidpointAndRate) {
    engine::Harness harness;
    RefPtr<engine::Texture2D> texture = makeTexture();
    struct Case {
        const char* name;
        Rect rect;  // of the texture, points
        Vec2 midpoint, rate;
        float percentage;
        Corner quad[4];  // bottom-left, bottom-right, top-left, top-right; v = 0 is the top row
    };
    const Case cases[] = {
        {"full", {0, 0, 8, 4}, {0, 0}, {1, 0}, 100, {{0, 0, 0, 1}, {8, 0, 1, 1}, {0, 4, 0, 0}, {8, 4, 1, 0}}},
        {"half, shrinking to the left",
         {0, 0, 8, 4},
         {0, 0},
         {1, 0},
         50,
         {{0, 0, 0, 1}, {4, 0, 0.5f, 1}, {0, 4, 0, 0}, {4, 4, 0.5f, 0}}},
        {"half, shrinking to the right",
         {0, 0, 8, 4},
         {1, 0},
         {1, 0},
         50,
         {{4, 0, 0.5f, 1}, {8, 0, 1, 1}, {4, 4, 0.5f, 0}, {8, 4, 1, 0}}},
        {"vertical quarter from the bottom",
         {0, 0, 8, 4},
         {0, 0},
         {0, 1},
         25,
         {{0, 0, 0, 1}, {8, 0, 1, 1}, {0, 1, 0, 0.75f}, {8, 1, 1, 0.75f}}},
        {"both axes about the centre",
         {0, 0, 8, 4},
         {0.5f, 0.5f},
         {1, 1},
         50,
         {{2, 1, 0.25f, 0.75f}, {6, 1, 0.75f, 0.75f}, {2, 3, 0.25f, 0.25f}, {6, 3, 0.75f, 0.25f}}},
        {"a region of an atlas",
         {2, 0, 4, 4},
         {0, 0},
         {1, 0},
         50,
         {{0, 0, 0.25f, 1}, {2, 0, 0.5f, 1}, {0, 4, 0.25f, 0}, {2, 4, 0.5f, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<ProgressTimer> bar = ProgressTimer::create(Sprite::createWithTexture(texture, c.rect));
        ASSERT_TRUE(bar);
        bar->setType(ProgressTimer::Type::BAR);
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percentage);
        // The size remains that of the full region at any percentage in the table; only the quad
        // shrinks, so layout does not shift as the bar changes.
        EXPECT_EQ(bar->getContentSize(), c.rect.size);
        Quad quad;
        // Must succeed before the corners are compared, as the quad is filled in by this call.
        ASSERT_TRUE(bar->getLocalQuad(quad));
        expectQuad(quad, c.quad);
    }
}

TEST(ProgressTimerTest, DrawsItsSpriteTexturePartInPlaceAndNothingWhenEmpty) {
    engine::Harness harness;
    RefPtr<engine::Texture2D> texture = makeTexture();
    RefPtr<engine::Scene> scene = engine::Scene::create();
    RefPtr<ProgressTimer> bar = ProgressTimer::create(Sprite::createWithTexture(texture));
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint(Vec2(0, 0));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(50);
    bar->setAnchorPoint(Vec2(1, 0.5f));  // the game hangs the gauge by its right end
    bar->setPosition(Vec2(100, 50));
    bar->setOpacity(128);
    scene->addChild(bar);
    harness.runScene(scene);
    harness.step();

    ASSERT_EQ(harness.lastFrame().size(), 1u);
    const auto& batch = harness.lastFrame()[0];
    EXPECT_EQ(batch.texture, texture.get());
    ASSERT_EQ(batch.quads.size(), 1u);
    // The full bar spans x 92..100; half of it is left, from the left end.
    EXPECT_NEAR(batch.quads[0][0].position.x, 92, 1e-4);
    // Half of the 8 point width is 4, so the right edge is at 92 + 4 = 96. The vertical anchor 0.5
    // puts the bottom at 50 - 2 = 48.
    EXPECT_NEAR(batch.quads[0][3].position.x, 96, 1e-4);
    EXPECT_NEAR(batch.quads[0][0].position.y, 48, 1e-4);
    // White at opacity 128 is premultiplied, so all four channels come out as 128.
    EXPECT_EQ(batch.quads[0][0].color, engine::Color4B(128, 128, 128, 128));

    // At zero the bar adds no quad at all, not one of zero width, although it is still in the
    // scene and visible.
    bar->setPercentage(0);
    harness.step();
    EXPECT_EQ(harness.lastFrameQuadCount(), 0u);
}

TEST(ProgressTimerTest, PercentageIsClampedAndNullSpriteRefused) {
    engine::Harness harness;
    RefPtr<ProgressTimer> bar = ProgressTimer::create(Sprite::createWithTexture(makeTexture()));
    // One value above the range, one below and one inside: 150 is held at 100, -5 at 0, and 42.5
    // is kept without rounding.
    const struct { float in, out; } cases[] = {{150, 100}, {-5, 0}, {42.5f, 42.5f}};
    for (const auto& c : cases) {
        bar->setPercentage(c.in);
        EXPECT_FLOAT_EQ(bar->getPercentage(), c.out) << c.in;
    }
    // Creation without a sprite gives a null handle, so callers can test the result.
    EXPECT_FALSE(ProgressTimer::create(nullptr));
}
