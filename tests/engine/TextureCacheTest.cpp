/*
 * Exercises the texture cache through blocking loads, background loads and removal, checking which
 * texture a key gives and how many textures are alive. Background requests move forward as
 * runFrame drives the director's main loop, and runFramesUntilLoaded repeats that until nothing is
 * pending. Call-backs write into locals of the test, which therefore pumps frames before it reads
 * them. Lifetimes are checked through a live count shared by all textures, so tests compare it
 * with the value they started from.
 */
#include <chrono>
#include <thread>

#include "SpriteTestFixture.h"
#include "engine/sprites/Image.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/Texture2D.h"
#include "engine/sprites/TextureCache.h"

using engine::Director;
using engine::Texture2D;
using engine::TextureCache;

using TextureCacheTest = SpriteTestFixture;

namespace {
// True while runFrame is inside the main loop; a call-back reads it to tell whether it was run
// from a frame.
bool insideMainLoop = false;

void runFrame() {
    insideMainLoop = true;
    Director::getInstance()->mainLoop(1.0f / 60);
    insideMainLoop = false;
}

// Frames until the loader has nothing pending (bounded, so a lost request fails the test).
bool runFramesUntilLoaded(TextureCache* cache) {
    // The sleep gives the loader thread time to decode. With 2000 passes of at least 1 ms, a stuck
    // request gives up after two seconds or a little more.
    for (int frame = 0; frame < 2000 && cache->getPendingAsyncCount() > 0; ++frame) {
        runFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return cache->getPendingAsyncCount() == 0;
}

// Packs one pixel as 0xRRGGBBAA, with row 0 at the top. The texture must still hold its pixels and
// x and y must lie inside it, as nothing is checked here. In a 16-pixel-wide texture, (12, 0)
// starts at byte 48.
uint32_t pixel(const Texture2D* texture, int x, int y) {
    const uint8_t* p = &texture->getPixels()[(size_t(y) * texture->getPixelsWide() + x) * 4];
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
}  // namespace

TEST_F(TextureCacheTest, ImagesAreKeyedByFullPathAndPremultiplied) {
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* texture = cache->addImage("atlas.png");
    ASSERT_NE(texture, nullptr);
    // The relative name and the full path must end at one key; otherwise the same file would be
    // loaded twice and the count below would be 2.
    EXPECT_EQ(cache->addImage(dataPath("atlas.png")), texture);
    EXPECT_EQ(cache->getTextureForKey("atlas.png"), texture);
    EXPECT_EQ(cache->getTextureForKey(dataPath("atlas.png")), texture);
    EXPECT_EQ(cache->getTextureCount(), 1u);

    EXPECT_EQ(texture->getPixelsWide(), 16);
    EXPECT_EQ(texture->getPixelsHigh(), 8);
    EXPECT_EQ(texture->getContentSize(), engine::Size(8, 4));
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
    // Half-transparent white in the file; colour scaled by alpha in memory.
    EXPECT_EQ(pixel(texture, 12, 0), 0x80808080u);
    // Opaque red: scaling by an alpha of 255 leaves the colour as it was.
    EXPECT_EQ(pixel(texture, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(pixel(texture, 15, 7), 0x00000000u);
}

TEST_F(TextureCacheTest, AsyncLoadsFinishInRequestOrderOnTheMainThreadDuringAFrame) {
    TextureCache* cache = TextureCache::getInstance();
    const std::thread::id mainThread = std::this_thread::get_id();
    struct Done {
        int request;
        Texture2D* texture;
        bool onMainThread;
        bool inFrame;
    };
    std::vector<Done> done;
    // The large picture first: later, quicker decodes must still wait for it.
    const char* files[] = {"large.png", "atlas.png", "second.png", "atlas.png"};
    for (int i = 0; i < 4; ++i) {
        // The index is captured by value because the call-back runs after the loop has moved on.
        // The rest is captured by reference and outlives the frames that run below.
        cache->addImageAsync(files[i], [&, i](Texture2D* texture) {
            done.push_back({i, texture, std::this_thread::get_id() == mainThread, insideMainLoop});
        });
    }
    EXPECT_TRUE(done.empty()) << "no call-back may run inside the request";
    ASSERT_TRUE(runFramesUntilLoaded(cache));

    ASSERT_EQ(done.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(files[i]);
        EXPECT_EQ(done[i].request, i);
        EXPECT_TRUE(done[i].onMainThread);
        EXPECT_TRUE(done[i].inFrame);
        ASSERT_NE(done[i].texture, nullptr);
        EXPECT_EQ(done[i].texture, cache->getTextureForKey(files[i]));
    }
    EXPECT_EQ(done[0].texture->getPixelsWide(), 1024);
    // Requests 1 and 3 name the same file, so they share one texture; four requests therefore
    // leave three textures.
    EXPECT_EQ(done[3].texture, done[1].texture);
    EXPECT_EQ(cache->getTextureCount(), 3u);

    // The loading screen's next step: the sheet's frames find the texture just loaded.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("atlas.plist");
    engine::SpriteFrame* red = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("red.png");
    ASSERT_NE(red, nullptr);
    // The same pointer, and an unchanged count below, show that the sheet reused the cached
    // texture instead of loading its picture again.
    EXPECT_EQ(red->getTexture(), done[1].texture);
    EXPECT_EQ(cache->getTextureCount(), 3u);
}

TEST_F(TextureCacheTest, ABrokenOrMissingFileCallsBackWithNull) {
    TextureCache* cache = TextureCache::getInstance();
    const char* files[] = {"broken.png", "no_such_picture.png"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        logLines.clear();
        bool called = false;
        // A marker that is not null and is not dereferenced. With null as the start value, a
        // call-back that passed null would look the same as one that left the result alone.
        Texture2D* result = reinterpret_cast<Texture2D*>(1);
        cache->addImageAsync(file, [&](Texture2D* texture) {
            called = true;
            result = texture;
        });
        ASSERT_TRUE(runFramesUntilLoaded(cache));
        EXPECT_TRUE(called);
        EXPECT_EQ(result, nullptr);
        EXPECT_GE(linesContaining(file), 1u);
        // A failed load leaves no entry behind under its key.
        EXPECT_EQ(cache->getTextureCount(), 0u);
    }
    // The worker survives a failure.
    Texture2D* later = nullptr;
    // Uses the same cache and loader as the failed requests, so it would stay pending if a bad
    // file had stopped the thread.
    cache->addImageAsync("second.png", [&](Texture2D* texture) { later = texture; });
    ASSERT_TRUE(runFramesUntilLoaded(cache));
    EXPECT_NE(later, nullptr);
}

TEST_F(TextureCacheTest, UnbindingDropsTheCallBacksOfUnfinishedRequests) {
    TextureCache* cache = TextureCache::getInstance();
    int calls = 0;
    cache->addImageAsync("large.png", [&](Texture2D*) { ++calls; });
    cache->addImageAsync("atlas.png", [&](Texture2D*) { ++calls; });
    cache->unbindAllImageAsync();
    EXPECT_EQ(cache->getPendingAsyncCount(), 0u);
    // The pending count is already 0, so it cannot tell when the dropped decodes end. A fixed 30
    // frames, at least 60 ms in all, gives a late call-back the chance to show itself.
    for (int frame = 0; frame < 30; ++frame) {
        runFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(calls, 0);
    // A request made after the unbind still completes.
    cache->addImageAsync("second.png", [&](Texture2D*) { ++calls; });
    ASSERT_TRUE(runFramesUntilLoaded(cache));
    // Exactly the new request: a dropped call-back arriving late would make this 2 or 3.
    EXPECT_EQ(calls, 1);
}

TEST_F(TextureCacheTest, TearingDownWithLoadsInFlightIsClean) {
    const int64_t before = Texture2D::liveTextureCount();
    int calls = 0;
    for (int i = 0; i < 4; ++i)
        TextureCache::getInstance()->addImageAsync("large.png", [&](Texture2D*) { ++calls; });
    // One frame without waiting, so the director is destroyed with requests still unfinished.
    runFrame();
    Director::destroyInstance();
    EXPECT_EQ(calls, 0);
    // A texture held by an unfinished request would show up here as a higher count.
    EXPECT_EQ(Texture2D::liveTextureCount(), before);
}

TEST_F(TextureCacheTest, RemovingUnusedTexturesKeepsTheOnesInUse) {
    TextureCache* cache = TextureCache::getInstance();
    const int64_t before = Texture2D::liveTextureCount();
    engine::RefPtr<engine::Sprite> sprite = engine::Sprite::create("atlas.png");
    // Nothing but the cache holds this one, while atlas.png is also held by the sprite.
    cache->addImage("second.png");
    EXPECT_EQ(Texture2D::liveTextureCount(), before + 2);

    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey("second.png"), nullptr);
    EXPECT_EQ(cache->getTextureForKey("atlas.png"), sprite->getTexture());
    EXPECT_EQ(Texture2D::liveTextureCount(), before + 1);

    // Taken out of the cache, the texture lives while the sprite shows it.
    cache->removeTextureForKey("atlas.png");
    EXPECT_EQ(cache->getTextureCount(), 0u);
    EXPECT_EQ(Texture2D::liveTextureCount(), before + 1);
    // Drops the last reference, and the texture goes with it.
    sprite = nullptr;
    EXPECT_EQ(Texture2D::liveTextureCount(), before);
}

TEST_F(TextureCacheTest, LoadingSeveralAtOnceGivesWhatOneByOneGives) {
    TextureCache* cache = TextureCache::getInstance();
    // Loaded beforehand so that the batch meets a key that is already there; the pointer must be
    // the same afterwards.
    Texture2D* cached = cache->addImage("second.png");
    ASSERT_NE(cached, nullptr);
    logLines.clear();
    cache->addImages(
        {"large.png", "atlas.png", "second.png", "atlas.png", "broken.png", "no_such_picture.png"});

    // Each picture once, the one already there untouched, the bad ones only logged.
    EXPECT_EQ(cache->getTextureCount(), 3u);
    EXPECT_EQ(cache->getTextureForKey("second.png"), cached);
    EXPECT_GE(linesContaining("broken.png"), 1u);
    EXPECT_GE(linesContaining("no_such_picture.png"), 1u);
    for (const char* file : {"large.png", "atlas.png"}) {
        SCOPED_TRACE(file);
        Texture2D* texture = cache->getTextureForKey(file);
        ASSERT_NE(texture, nullptr);
        // Decodes the file again without the cache and premultiplies it, which gives a reference
        // to compare byte by byte with what the batch load produced.
        auto image = engine::Image::create();
        ASSERT_TRUE(image->initWithImageFile(dataPath(file)));
        image->premultiplyAlpha();
        EXPECT_EQ(texture->getPixelsWide(), image->getWidth());
        EXPECT_EQ(texture->getPixelsHigh(), image->getHeight());
        EXPECT_TRUE(texture->hasPremultipliedAlpha());
        EXPECT_EQ(texture->getPixels(), image->getData());
    }
}
