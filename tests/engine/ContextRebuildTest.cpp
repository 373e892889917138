// The GL backend told that its context is gone and given a new one: pictures
// from files, bitmap and TrueType labels, pixels made in code and a custom
// shader draw as before, and only what has no file keeps its CPU pixels.
#include <cstddef>
#include <filesystem>

#include "GLTestFixture.h"
#include "IoTestHelpers.h"
#include "engine/render/ShaderProgram.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/Texture2D.h"
#include "engine/sprites/TextureCache.h"
#include "engine/ui/BMFontConfiguration.h"
#include "engine/ui/Label.h"

using engine::Image;
using engine::Label;
using engine::Node;
using engine::RefPtr;
using engine::ShaderProgram;
using engine::Sprite;
using engine::Texture2D;

namespace {

// Builds one scene from each kind of picture source, so a test can draw it, swap the context and
// compare. The members are those pieces a test later asks about their CPU pixels.
class ContextRebuildTest : public GLTestFixture {
protected:
    void SetUp() override {
        GLTestFixture::SetUp();
        // A skip raised in the base SetUp only returns from that function, so without this line
        // the GL work below would run with no context.
        if (IsSkipped()) return;
        engine::FileUtils::getInstance()->setSearchPaths(
            {dataDir(), STROVELLE_TEST_DATA_DIR "/fonts", STROVELLE_RESOURCES_DIR "/fonts"});
        // The frames must be registered before the sprite can be created by frame name.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("atlas.plist");
        root = Node::create();

        // Left column: the atlas's red through a grey program, and a bitmap font.
        RefPtr<Sprite> red = Sprite::createWithSpriteFrameName("red.png");
        red->setPosition(10, 50);
        red->setScale(4);
        RefPtr<ShaderProgram> grey = ShaderProgram::createWithFilenames("gray.vsh", "gray.fsh");
        ASSERT_NE(grey, nullptr);
        // Locations are fixed at link time, so all three are bound before link is called.
        grey->bindAttribLocation(ShaderProgram::ATTRIBUTE_NAME_POSITION,
                                 ShaderProgram::VERTEX_ATTRIB_POSITION);
        grey->bindAttribLocation(ShaderProgram::ATTRIBUTE_NAME_COLOR, ShaderProgram::VERTEX_ATTRIB_COLOR);
        grey->bindAttribLocation(ShaderProgram::ATTRIBUTE_NAME_TEX_COORD,
                                 ShaderProgram::VERTEX_ATTRIB_TEX_COORD);
        ASSERT_TRUE(grey->link());
        red->setShaderProgram(grey);
        root->addChild(red);
        bitmapLabel = Label::createWithBMFont("tiny.fnt", "AB");
        bitmapLabel->setPosition(10, 30);
        root->addChild(bitmapLabel);

        // Right column: text through TrueType, and a gradient made in code.
        ttfLabel = Label::createWithTTF("あA", "Basic.ttf", 10);
        ASSERT_TRUE(ttfLabel->hasFont());
        ttfLabel->setPosition(30, 50);
        root->addChild(ttfLabel);
        // 16 x 16 pixels of four bytes, 1024 in all.
        std::vector<uint8_t> gradient(size_t{16} * 16 * 4);
        for (size_t i = 0; i < gradient.size(); i += 4) {
            // i / 4 is the pixel number, and the cast wraps every 16 pixels, so red depends only
            // on the column: pixel 17 gives 272, stored as 16, the same as pixel 1.
            gradient[i] = uint8_t(i / 4 * 16);
            gradient[i + 1] = 40;
            // Falls by 4 per row of 64 bytes, from 255 at the start to 255 - 63 = 192 at the end.
            // Rows therefore differ too, and a shifted or flipped upload would show.
            gradient[i + 2] = uint8_t(255 - i / 16);
            gradient[i + 3] = 255;
        }
        RefPtr<Image> image = Image::create();
        ASSERT_TRUE(image->initWithRawData(std::move(gradient), 16, 16, true));
        madeInCode = Texture2D::createWithImage(image.get());
        RefPtr<Sprite> patch = Sprite::createWithTexture(madeInCode);
        patch->setPosition(30, 20);
        root->addChild(patch);
    }

    void TearDown() override {
        // The configurations read for the bitmap label are cached outside the fixture, so they are
        // dropped here while the base fixture is still up.
        engine::BMFontConfiguration::purgeCache();
        GLTestFixture::TearDown();
    }

    // Plays the host's part in order: announce the loss, swap the context, then announce the new
    // one. A failed ASSERT leaves only this helper, though the calling test still counts as
    // failed.
    void loseAndReplaceContext() {
        engine::Director::getInstance()->onContextLost();
        std::string error;
        ASSERT_TRUE(context->replaceContext(&error)) << error;
        ASSERT_TRUE(engine::Director::getInstance()->onContextRestored());
    }

    // Counts the pixels that differ by more than the tolerance of 1 passed to near. It walks the
    // size of a, so b must be at least as large.
    static size_t pixelsDiffering(const Image* a, const Image* b) {
        size_t n = 0;
        for (int y = 0; y < a->getHeight(); ++y)
            for (int x = 0; x < a->getWidth(); ++x) n += !near(a->pixelAt(x, y), b->pixelAt(x, y), 1);
        return n;
    }

    RefPtr<Node> root;
    RefPtr<Label> bitmapLabel;
    RefPtr<Label> ttfLabel;
    RefPtr<Texture2D> madeInCode;
};

TEST_F(ContextRebuildTest, EverythingDrawsAsBeforeInTheNewContext) {
    RefPtr<Image> before = drawAndRead(root.get());
    const uint64_t firstContext = gl->getContextId();
    // A blank frame would match any other.
    EXPECT_FALSE(near(pixelAtPoint(before.get(), 10, 50), 0x000000FF, 10));
    EXPECT_FALSE(near(pixelAtPoint(before.get(), 30, 20), 0x000000FF, 10));

    // What can be made again is not kept on the CPU; what was made in code is.
    Texture2D* atlas = engine::TextureCache::getInstance()->getTextureForKey("atlas.png");
    ASSERT_NE(atlas, nullptr);
    EXPECT_TRUE(atlas->getPixels().empty());
    EXPECT_TRUE(bitmapLabel->getTexture()->getPixels().empty());
    EXPECT_TRUE(ttfLabel->getTexture()->getPixels().empty());
    EXPECT_FALSE(madeInCode->getPixels().empty());

    // The second round shows that a restored scene can be restored again. Both rounds compare with
    // the picture from the first context, so small errors can't add up unseen.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("context replaced " + std::to_string(round) + " time(s)");
        loseAndReplaceContext();
        EXPECT_NE(gl->getContextId(), firstContext);
        RefPtr<Image> after = drawAndRead(root.get());
        ASSERT_EQ(after->getWidth(), before->getWidth());
        EXPECT_EQ(pixelsDiffering(before.get(), after.get()), 0u);
        EXPECT_TRUE(atlas->getPixels().empty()) << "remade for the upload, then dropped again";
        EXPECT_TRUE(ttfLabel->getTexture()->getPixels().empty());
    }
    // The log must stay free of complaints about textures that could not be refilled.
    EXPECT_EQ(linesContaining("no pixels left"), 0u);
}

TEST_F(ContextRebuildTest, NothingIsDrawnWhileTheContextIsGoneAndACaptureWaitsForTheNextFrame) {
    drawFrame(root.get());
    engine::Director::getInstance()->onContextLost();
    EXPECT_TRUE(gl->isContextLost());
    bool captured = false;
    // The callback only sets a flag, which shows exactly which of the two drawFrame calls below
    // delivers the capture.
    gl->captureNextFrame([&](const std::vector<uint8_t>&, int, int) { captured = true; });
    drawFrame(root.get());  // a frame asked for before the host gave a new context
    EXPECT_FALSE(captured);
    std::string error;
    ASSERT_TRUE(context->replaceContext(&error)) << error;
    ASSERT_TRUE(engine::Director::getInstance()->onContextRestored());
    drawFrame(root.get());
    // The request made during the loss was kept and served by the first frame in the new context.
    EXPECT_TRUE(captured);
}

TEST_F(ContextRebuildTest, APictureWhoseFileWentAwayDrawsWhiteAndIsNamedOnce) {
    // The picture is copied to a scratch directory, so deleting it doesn't touch the shared test
    // data.
    iotest::ScratchDir scratch;
    const std::string copy = scratch / "copy.png";
    std::filesystem::copy_file(dataPath("second.png"), copy);
    Texture2D* texture = engine::TextureCache::getInstance()->addImage(copy);
    ASSERT_NE(texture, nullptr);
    RefPtr<Sprite> sprite = Sprite::createWithTexture(retained(texture));
    sprite->setPosition(20, 30);
    // Makes the sprite 40 units wide whatever the picture's size: a width of 8 gives a scale of 5.
    sprite->setScale(40.0f / texture->getContentSize().width);
    RefPtr<Node> alone = Node::create();
    alone->addChild(sprite);
    // Drawn once while the file still exists, so the loss hits a texture that was already in use.
    drawFrame(alone.get());
    std::filesystem::remove(copy);

    loseAndReplaceContext();
    RefPtr<Image> after = drawAndRead(alone.get());
    EXPECT_TRUE(near(pixelAtPoint(after.get(), 20, 30), 0xFFFFFFFF));
    // A second frame with the same texture: the count of 1 below proves that the message isn't
    // repeated per frame.
    drawFrame(alone.get());
    EXPECT_EQ(linesContaining("cannot make the pixels of " + copy), 1u);
}

}  // namespace
