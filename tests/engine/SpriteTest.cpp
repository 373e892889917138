/*
 * Checks what a sprite shows at both ends of the path: the local quad it computes and the batches
 * the null renderer records for a frame. Sprites come from two sheets loaded in SetUp, are changed
 * through setters, and are then asked for their quad or put under a node and passed to drawFrame.
 * Quad corners are indexed 0 bottom-left, 1 bottom-right, 2 top-left, 3 top-right. Expected sizes
 * follow from the fixture's content scale of 2, so 4 pixels of a sheet make 2 points.
 */
#include <cmath>

#include "SpriteTestFixture.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/Texture2D.h"
#include "engine/sprites/TextureCache.h"

using engine::BlendFunc;
using engine::Color3B;
using engine::Color4B;
using engine::Node;
using engine::Quad;
using engine::RefPtr;
using engine::Sprite;
using engine::SpriteFrameCache;
using engine::Vec2;

namespace {
class SpriteTest : public SpriteTestFixture {
protected:
    void SetUp() override {
        SpriteTestFixture::SetUp();
        // The base SetUp has to run first: the sheet names are relative to its search path, and
        // frame sizes in points depend on its content scale.
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("atlas.plist");
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("second.plist");
        // Drops what loading the sheets logged, so a test counts its own lines.
        logLines.clear();
    }
};

struct UV {
    float u, v;
};

// Taking the array by reference keeps its length of four in the type, so a shorter array does not
// compile.
void expectUVs(const Quad& quad, const UV (&expected)[4]) {
    const char* corner[] = {"bottom-left", "bottom-right", "top-left", "top-right"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(quad[i].u, expected[i].u) << corner[i];
        EXPECT_FLOAT_EQ(quad[i].v, expected[i].v) << corner[i];
    }
}
}  // namespace

// The atlas is 16x8 pixels; v = 0 is its top row.
TEST_F(SpriteTest, TextureCoordinatesFollowTurnAndFlips) {
    struct Case {
        const char* frame;
        bool flipX, flipY;
        UV uv[4];  // bottom-left, bottom-right, top-left, top-right
    };
    // red.png covers 4x4 pixels at the atlas's top-left: 4/16 gives u 0.25 and 4/8 gives v 0.5,
    // with the larger v at the bottom. Flipping x swaps corners 0 with 1 and 2 with 3; flipping y
    // swaps 0 with 2 and 1 with 3. In the turned frame the picture's horizontal axis runs along v,
    // so flipping x exchanges 0 and 0.25 in v and leaves u alone.
    const Case cases[] = {
        {"red.png", false, false, {{0, 0.5f}, {0.25f, 0.5f}, {0, 0}, {0.25f, 0}}},
        {"red.png", true, false, {{0.25f, 0.5f}, {0, 0.5f}, {0.25f, 0}, {0, 0}}},
        {"red.png", false, true, {{0, 0}, {0.25f, 0}, {0, 0.5f}, {0.25f, 0.5f}}},
        // Stored turned clockwise over x 8..12, y 0..2: the picture's bottom-left
        // is the region's top-left and its top edge runs down the region's right side.
        {"turned.png", false, false, {{0.5f, 0}, {0.5f, 0.25f}, {0.75f, 0}, {0.75f, 0.25f}}},
        {"turned.png", true, false, {{0.5f, 0.25f}, {0.5f, 0}, {0.75f, 0.25f}, {0.75f, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.frame) + (c.flipX ? " flipped x" : "") + (c.flipY ? " flipped y" : ""));
        RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName(c.frame);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        expectUVs(sprite->getLocalQuad(), c.uv);
    }
}

TEST_F(SpriteTest, TurnedAndTrimmedFramesKeepTheirPictureSize) {
    RefPtr<Sprite> turned = Sprite::createWithSpriteFrameName("turned.png");
    // The stored region is 4x2 pixels; upright it is 2x4 pixels, or 1x2 points.
    EXPECT_EQ(turned->getContentSize(), engine::Size(1, 2));
    Quad quad = turned->getLocalQuad();
    EXPECT_EQ(quad[0].position, Vec2(0, 0));
    EXPECT_EQ(quad[3].position, Vec2(1, 2));

    // 2x1 points cut from a 4x4 picture, its top-left at (1.5, 2.5) from the top:
    // in y-up points the quad spans x 1.5..3.5 and y 0.5..1.5.
    RefPtr<Sprite> trimmed = Sprite::createWithSpriteFrameName("trimmed.png");
    // Trimming does not shrink the node: its size stays that of the uncut picture, and the offset
    // and smaller extent show up in the quad.
    EXPECT_EQ(trimmed->getContentSize(), engine::Size(4, 4));
    quad = trimmed->getLocalQuad();
    EXPECT_EQ(quad[0].position, Vec2(1.5f, 0.5f));
    EXPECT_EQ(quad[3].position, Vec2(3.5f, 1.5f));
    // Flipped, the cut-out mirrors inside the picture.
    trimmed->setFlippedX(true);
    // The quad is a copy, so it is fetched again after the flip. In x, 4 - 3.5 = 0.5 and 4 - 1.5 =
    // 2.5; y does not move.
    quad = trimmed->getLocalQuad();
    EXPECT_EQ(quad[0].position, Vec2(0.5f, 0.5f));
    EXPECT_EQ(quad[3].position, Vec2(2.5f, 1.5f));
}

TEST_F(SpriteTest, VertexColourIsDisplayedColourTimesOpacityPremultiplied) {
    struct Case {
        Color3B color;
        uint8_t opacity;
        uint8_t parentOpacity;
        Color4B expected;
    };
    // Opacities multiply as fractions of 255 and then scale the colour: 128 x 128 / 255 is 64.25,
    // stored as 64, and 166 x 128 / 255 is 83.3, stored as 83. The last row has opacity 0 and
    // still expects a batch, with all four channels 0.
    const Case cases[] = {
        {{255, 255, 255}, 255, 255, {255, 255, 255, 255}},
        {{255, 128, 0}, 255, 255, {255, 128, 0, 255}},
        {{255, 128, 0}, 128, 255, {128, 64, 0, 128}},
        {{166, 166, 166}, 255, 128, {83, 83, 83, 128}},
        {{10, 20, 30}, 0, 255, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.color.r) << "," << int(c.color.g) << "," << int(c.color.b)
                                        << " x " << int(c.opacity) << " under " << int(c.parentOpacity));
        RefPtr<Node> parent = Node::create();
        // Lets the parent's opacity reach the child; the row with parent opacity 128 depends on
        // it.
        parent->setCascadeOpacityEnabled(true);
        RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName("red.png");
        parent->addChild(sprite);
        parent->setOpacity(c.parentOpacity);
        sprite->setColor(c.color);
        sprite->setOpacity(c.opacity);
        drawFrame(parent.get());
        const auto& batches = nullBackend()->lastFrame();
        ASSERT_EQ(batches.size(), 1u);
        for (const auto& vertex : batches[0].quads.at(0)) EXPECT_EQ(vertex.color, c.expected);
    }
}

TEST_F(SpriteTest, SpritesOfOneAtlasShareOneDrawCall) {
    struct Case {
        const char* name;
        std::vector<const char*> frames;
        int additiveIndex;  // sprite drawn with another blend, -1 for none
        std::vector<size_t> batchSizes;
    };
    // A batch is a run of neighbours in draw order with the same texture and blend. In the second
    // row half.png starts a third batch although its atlas was used before: joining it to the
    // first would draw it before blue.png and change what lies on top.
    const Case cases[] = {
        {"one atlas", {"red.png", "turned.png", "half.png", "trimmed.png", "red.png"}, -1, {5}},
        {"atlas, other atlas, atlas", {"red.png", "turned.png", "blue.png", "half.png"}, -1, {2, 1, 1}},
        {"grouped by atlas", {"red.png", "turned.png", "half.png", "blue.png", "blue.png"}, -1, {3, 2}},
        {"a blend change splits", {"red.png", "half.png", "turned.png"}, 1, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> root = Node::create();
        for (size_t i = 0; i < c.frames.size(); ++i) {
            // This pointer ends with the loop pass, so the root is what keeps the sprite alive
            // until the draw.
            RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName(c.frames[i]);
            sprite->setPosition(float(10 * i), 20);
            if (int(i) == c.additiveIndex) sprite->setBlendFunc(BlendFunc::additive());
            root->addChild(sprite);
        }
        drawFrame(root.get());
        const auto& batches = nullBackend()->lastFrame();
        ASSERT_EQ(batches.size(), c.batchSizes.size());
        for (size_t b = 0; b < batches.size(); ++b) EXPECT_EQ(batches[b].quads.size(), c.batchSizes[b]) << b;
        EXPECT_EQ(engine::Director::getInstance()->getRenderer()->getDrawCallsLastFrame(),
                  int(c.batchSizes.size()));
    }
}

TEST_F(SpriteTest, QuadsLandWhereTheNodeIs) {
    RefPtr<Node> root = Node::create();
    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName("red.png");  // 2x2 points, centred anchor
    sprite->setPosition(100, 50);
    sprite->setScale(3);
    sprite->setRotation(90);
    root->addChild(sprite);
    drawFrame(root.get());
    // Relative to the centre, corner 0 is (-1, -1), scaled (-3, -3). A clockwise quarter turn maps
    // (x, y) to (y, -x), giving (-3, 3), and the position makes that (97, 53). Corner 3 goes from
    // (3, 3) to (3, -3) and ends at (103, 47).
    const Quad& quad = nullBackend()->lastFrame().at(0).quads.at(0);
    // Turned clockwise a quarter: the bottom-left corner goes to the top-left.
    EXPECT_TRUE(quad[0].position.equals(Vec2(97, 53))) << quad[0].position.x << "," << quad[0].position.y;
    EXPECT_TRUE(quad[3].position.equals(Vec2(103, 47))) << quad[3].position.x << "," << quad[3].position.y;
}

TEST_F(SpriteTest, AMissingFrameGivesAnEmptySpriteThatDrawsNothing) {
    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName("ghost.png");
    // Creation fails softly: the caller gets a sprite with no texture and size 0 instead of null,
    // and the missing name is logged once.
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(0, 0));
    EXPECT_EQ(linesContaining("ghost.png"), 1u);
    RefPtr<Sprite> fromFile = Sprite::create("no_such_picture.png");
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getTexture(), nullptr);

    RefPtr<Node> root = Node::create();
    root->addChild(sprite);
    root->addChild(fromFile);
    drawFrame(root.get());
    EXPECT_TRUE(nullBackend()->lastFrame().empty());

    // Given a frame later, it shows it.
    sprite->setSpriteFrame("red.png");
    EXPECT_EQ(sprite->getContentSize(), engine::Size(2, 2));
    drawFrame(root.get());
    // One batch: the sprite from the missing file is still in the tree and still adds nothing.
    EXPECT_EQ(nullBackend()->lastFrame().size(), 1u);
}

TEST_F(SpriteTest, SwitchingFramesSwitchesTextureAndSize) {
    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName("red.png");
    engine::SpriteFrame* blue = SpriteFrameCache::getInstance()->getSpriteFrameByName("blue.png");
    sprite->setSpriteFrame(retained(blue));
    EXPECT_EQ(sprite->getTexture(), blue->getTexture());
    EXPECT_EQ(sprite->getSpriteFrame(), blue);
    EXPECT_TRUE(sprite->isFrameDisplayed(blue));
    EXPECT_EQ(sprite->getContentSize(), engine::Size(2, 2));
    sprite->setSpriteFrame("turned.png");
    EXPECT_TRUE(sprite->isTextureRectRotated());
    EXPECT_FALSE(sprite->isFrameDisplayed(blue));

    // A sprite made from a bare texture still answers a frame that shows the same.
    RefPtr<Sprite> plain = Sprite::createWithTexture(retained(blue->getTexture()));
    engine::SpriteFrame* made = plain->getSpriteFrame();
    ASSERT_NE(made, nullptr);
    // The bare texture is 4x4 pixels, and the frame made for it covers all of it.
    EXPECT_EQ(made->getRectInPixels(), engine::Rect(0, 0, 4, 4));
    sprite->setSpriteFrame(retained(made));
    EXPECT_TRUE(sprite->isFrameDisplayed(made));
}
