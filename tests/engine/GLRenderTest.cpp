/*
 * Draws small scenes of atlas sprites through the real GL backend and judges them by the pixels
 * read back. The fixture loads the atlas, a helper makes placed and scaled sprites from it, and
 * each test hangs them under a root node that is visited directly, with no running scene.
 * Positions are design points on a 40x60 screen with y up, colours read as 0xRRGGBBAA, and
 * comparisons allow a few steps per channel for rounding.
 */
#include "GLTestFixture.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/Texture2D.h"

using engine::Color3B;
using engine::Node;
using engine::RefPtr;
using engine::Sprite;

namespace {
class GLRenderTest : public GLTestFixture {
protected:
    void SetUp() override {
        GLTestFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be asked about
        // here before the atlas is loaded.
        if (IsSkipped()) return;
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("atlas.plist");
    }

    // The name is looked up among the frames SetUp loaded. The anchor stays at the default centre,
    // so x and y name the middle of the sprite.
    static RefPtr<Sprite> atlasSprite(const char* frame, float x, float y, float scale) {
        RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName(frame);
        sprite->setPosition(x, y);
        sprite->setScale(scale);
        return sprite;
    }
};
}  // namespace

TEST_F(GLRenderTest, TheFrameShowsEachSpriteWhereAndAsTheSceneSays) {
    RefPtr<Node> root = Node::create();
    // An untextured sprite is a colour layer: dark grey over the whole screen.
    RefPtr<Sprite> background = Sprite::create();
    background->setTextureRect(engine::Rect(0, 0, kDesignW, kDesignH));
    background->setAnchorPoint({0, 0});
    background->setColor(Color3B(64, 64, 64));
    root->addChild(background);
    root->addChild(atlasSprite("red.png", 10, 10, 4));     // 8x8 points
    root->addChild(atlasSprite("half.png", 30, 10, 4));    // 4x4, half-transparent white
    root->addChild(atlasSprite("turned.png", 20, 40, 6));  // 6x12, blue over yellow

    RefPtr<engine::Image> frame = drawAndRead(root.get());
    ASSERT_EQ(frame->getWidth(), kFrameW);
    ASSERT_EQ(frame->getHeight(), kFrameH);
    EXPECT_TRUE(near(pixelAtPoint(frame.get(), 2, 58), 0x404040FF));
    EXPECT_TRUE(near(pixelAtPoint(frame.get(), 10, 10), 0xFF0000FF));
    // Red covers y 6 to 14, so 16 already shows the background.
    EXPECT_TRUE(near(pixelAtPoint(frame.get(), 10, 16), 0x404040FF)) << "red stops 4 points above its centre";
    // 50 % white over 25 % grey.
    EXPECT_TRUE(near(pixelAtPoint(frame.get(), 30, 10), 0xA0A0A0FF, 4));
    // The turned frame stands upright: its top half blue, its bottom half yellow.
    EXPECT_TRUE(near(pixelAtPoint(frame.get(), 20, 43), 0x0000FFFF));
    // The sprite covers y 34 to 46, so 43 and 37 fall in different halves.
    EXPECT_TRUE(near(pixelAtPoint(frame.get(), 20, 37), 0xFFFF00FF));
    // The colour layer, then one call for the three atlas sprites.
    EXPECT_EQ(gl->getDrawCallsLastFrame(), 2);
}

TEST_F(GLRenderTest, OpacityAndTintReachThePixels) {
    RefPtr<Node> root = Node::create();
    RefPtr<Sprite> tinted = atlasSprite("red.png", 10, 30, 4);
    tinted->setColor(Color3B(128, 255, 255));
    RefPtr<Sprite> faded = atlasSprite("red.png", 30, 30, 4);
    faded->setOpacity(64);
    root->addChild(tinted);
    root->addChild(faded);
    RefPtr<engine::Image> frame = drawAndRead(root.get());
    // The tint multiplies each channel: 255 * 128 / 255 = 128, or 0x80.
    EXPECT_TRUE(near(pixelAtPoint(frame.get(), 10, 30), 0x800000FF));
    // Over the black clear colour, opacity 64 leaves 255 * 64 / 255 = 64, or 0x40.
    EXPECT_TRUE(near(pixelAtPoint(frame.get(), 30, 30), 0x400000FF));
}

TEST_F(GLRenderTest, TexturesUploadOnFirstUseAndDropTheirPixels) {
    RefPtr<Sprite> sprite = atlasSprite("red.png", 20, 30, 4);
    engine::Texture2D* texture = sprite->getTexture();
    // Nothing has been drawn yet, so the decoded pixels are still in memory.
    EXPECT_FALSE(texture->getPixels().empty());
    RefPtr<Node> root = Node::create();
    root->addChild(sprite);
    drawFrame(root.get());
    EXPECT_TRUE(texture->getPixels().empty());
    // Later frames draw from the GL copy.
    RefPtr<engine::Image> frame = drawAndRead(root.get());
    EXPECT_TRUE(near(pixelAtPoint(frame.get(), 20, 30), 0xFF0000FF));
}
