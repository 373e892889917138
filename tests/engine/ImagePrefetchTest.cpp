// Pictures decoded ahead (the start-up sheets while the window is made) join
// the cache on the main thread a frame after their decode, and whoever asks
// earlier waits for that decode instead of starting a second one.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "SpriteTestFixture.h"
#include "engine/sprites/Image.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/Texture2D.h"
#include "engine/sprites/TextureCache.h"

using engine::Director;
using engine::Texture2D;
using engine::TextureCache;

namespace {

class ImagePrefetchTest : public SpriteTestFixture {
protected:
    void SetUp() override {
        SpriteTestFixture::SetUp();
        cache = TextureCache::getInstance();
    }
    // Frames until every prefetched picture is in (bounded, so a lost one fails the test).
    bool framesUntilPrefetched() {
        for (int frame = 0; frame < 2000 && cache->getPrefetchingCount() > 0; ++frame) {
            Director::getInstance()->mainLoop(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return cache->getPrefetchingCount() == 0;
    }
    // What a plain load gives, to compare against.
    static std::vector<uint8_t> premultipliedPixels(const std::string& file) {
        auto image = engine::Image::create();
        if (!image->initWithImageFile(dataPath(file))) return {};
        image->premultiplyAlpha();
        return image->getData();
    }

    TextureCache* cache = nullptr;
};

TEST_F(ImagePrefetchTest, PicturesJoinTheCacheOnlyInALaterFrameAndMatchAPlainLoad) {
    cache->prefetchImages({"large.png", "atlas.png", "atlas.png", "no_such_picture.png"});
    // Nothing joins inside the call, even a picture that decodes at once.
    EXPECT_EQ(cache->getTextureCount(), 0u);
    EXPECT_EQ(cache->getPrefetchingCount(), 1u);
    EXPECT_EQ(linesContaining("no_such_picture.png"), 1u);

    ASSERT_TRUE(framesUntilPrefetched());
    EXPECT_EQ(cache->getTextureCount(), 2u);
    for (const char* file : {"large.png", "atlas.png"}) {
        SCOPED_TRACE(file);
        Texture2D* texture = cache->getTextureForKey(file);
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(texture->hasPremultipliedAlpha());
        EXPECT_EQ(texture->getPixels(), premultipliedPixels(file));
    }
    // Already in: asking again neither decodes nor starts another batch.
    cache->prefetchImages({"large.png", "atlas.png"});
    EXPECT_EQ(cache->getPrefetchingCount(), 0u);
}

// Asked for while its decode may still run, a picture is waited for: the
// texture it then joins as is the one handed out, and a broken file is
// reported by its one decode, not again by a second.
TEST_F(ImagePrefetchTest, AskingBeforeTheFrameWaitsForTheSameDecode) {
    struct Case {
        const char* file;
        bool decodes;
    };
    const Case cases[] = {{"large.png", true}, {"broken.png", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        logLines.clear();
        cache->prefetchImages({c.file});
        Texture2D* texture = cache->addImage(c.file);
        EXPECT_EQ(texture != nullptr, c.decodes);
        EXPECT_EQ(cache->getPrefetchingCount(), 0u);
        EXPECT_EQ(linesContaining(c.file), c.decodes ? 0u : 1u);
        ASSERT_TRUE(framesUntilPrefetched());
        EXPECT_EQ(cache->getTextureForKey(c.file), texture);
        if (texture) {
            EXPECT_EQ(texture->getPixels(), premultipliedPixels(c.file));
        }
        // A broken file stays known as broken: no new decode, no new line.
        EXPECT_EQ(cache->addImage(c.file) != nullptr, c.decodes);
        EXPECT_EQ(linesContaining(c.file), c.decodes ? 0u : 1u);
    }
}

TEST_F(ImagePrefetchTest, LoadingSeveralTakesThePrefetchedOnesAndDecodesTheRest) {
    cache->prefetchImages({"large.png", "broken.png"});
    cache->addImages({"atlas.png", "large.png", "second.png", "broken.png"});
    // All in when the call returns, before any frame.
    EXPECT_EQ(cache->getTextureCount(), 3u);
    EXPECT_EQ(cache->getPrefetchingCount(), 0u);
    EXPECT_EQ(linesContaining("broken.png"), 1u);
    for (const char* file : {"atlas.png", "large.png", "second.png"}) {
        SCOPED_TRACE(file);
        Texture2D* texture = cache->getTextureForKey(file);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getPixels(), premultipliedPixels(file));
    }
}

// Lists needed later come in on their own once their pictures are decoded,
// or at once, waiting for the decode, when one of their frames is asked for first.
TEST_F(ImagePrefetchTest, LaterListsComeInAfterTheirDecodeOrWhenAFrameIsAskedFor) {
    for (const bool askFirst : {false, true}) {
        SCOPED_TRACE(askFirst ? "asked for first" : "left alone");
        engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
        frames->removeSpriteFrames();
        cache->removeAllTextures();
        frames->addSpriteFramesWithFilesLater({"atlas.plist", "second.plist"});
        EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded("atlas.plist"));
        if (askFirst) {
            EXPECT_NE(frames->getSpriteFrameByName("blue.png"), nullptr);
            EXPECT_EQ(cache->getPrefetchingCount(), 0u);
        } else {
            ASSERT_TRUE(framesUntilPrefetched());
            // The frame after the last picture joined.
            Director::getInstance()->mainLoop(1.0f / 60);
        }
        for (const char* list : {"atlas.plist", "second.plist"})
            EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded(list)) << list;
        EXPECT_EQ(linesContaining("no sprite frame"), 0u);
        EXPECT_EQ(cache->getTextureCount(), 2u);
    }
}

TEST_F(ImagePrefetchTest, TearingDownWhileDecodingIsClean) {
    const int64_t before = Texture2D::liveTextureCount();
    cache->prefetchImages({"large.png", "atlas.png", "second.png"});
    Director::destroyInstance();
    EXPECT_EQ(Texture2D::liveTextureCount(), before);
}

}  // namespace
