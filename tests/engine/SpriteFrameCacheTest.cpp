/*
 * Loads sprite sheets into the shared frame cache and checks what a lookup by name then gives: the
 * frame's rectangle, its texture, or null with a log line. The cache and the texture cache work as
 * a pair, since loading a sheet also loads its picture unless the caller supplies a texture. The
 * remaining tests cover bad sheets beside good ones, several sheets in one call, and removing a
 * sheet whose frame name has since been taken over.
 */
#include "SpriteTestFixture.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/Texture2D.h"
#include "engine/sprites/TextureCache.h"

using engine::Rect;
using engine::Size;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::TextureCache;
using engine::Vec2;

using SpriteFrameCacheTest = SpriteTestFixture;

TEST_F(SpriteFrameCacheTest, AtlasFramesResolveWithTheirSheetRectangles) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("atlas.plist");
    // The sheet counts as loaded even though one of its frames, outside.png, is refused.
    ASSERT_TRUE(cache->isSpriteFramesWithFileLoaded("atlas.plist"));

    struct Case {
        const char* name;
        Rect pixels;
        bool rotated;
        Vec2 offset;
        Size original;
    };
    // trimmed.png keeps 4 by 2 pixels of an 8 by 8 picture, and its offset runs from the centre of
    // the whole picture to the centre of the kept part. turned.png lies rotated in the sheet, yet
    // its 2 by 4 size is given as it is shown, the same as its original size.
    const Case cases[] = {
        {"red.png", {0, 0, 4, 4}, false, {0, 0}, {4, 4}},
        {"trimmed.png", {4, 0, 4, 2}, false, {1, -2}, {8, 8}},
        {"turned.png", {8, 0, 2, 4}, true, {0, 0}, {2, 4}},
        {"half.png", {12, 0, 2, 2}, false, {0, 0}, {2, 2}},
    };
    // Nothing here loads the picture directly; finding it under its file name shows that loading
    // the sheet did so.
    engine::Texture2D* sheet = TextureCache::getInstance()->getTextureForKey("atlas.png");
    ASSERT_NE(sheet, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteFrame* frame = cache->getSpriteFrameByName(c.name);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getTexture(), sheet);
        EXPECT_EQ(frame->getRectInPixels(), c.pixels);
        EXPECT_EQ(frame->isRotated(), c.rotated);
        EXPECT_EQ(frame->getOffsetInPixels(), c.offset);
        EXPECT_EQ(frame->getOriginalSizeInPixels(), c.original);
        // Points are pixels over the content scale of 2.
        EXPECT_EQ(frame->getRect(), Rect(c.pixels.origin / 2, c.pixels.size / 2));
        // For trimmed.png the 8 by 8 pixel original becomes 4 by 4 points, while its rectangle
        // above becomes 2 by 1 at (2, 0).
        EXPECT_EQ(frame->getOriginalSize(), c.original / 2);
    }
    // A frame reaching past the sheet's edge is refused, not clamped.
    EXPECT_EQ(cache->getSpriteFrameByName("outside.png"), nullptr);
    EXPECT_EQ(linesContaining("outside.png lies outside"), 1u);
}

TEST_F(SpriteFrameCacheTest, AMissingNameIsLoggedOncePerName) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("atlas.plist");
    // Loading the atlas logs its refused frame, which would upset the exact line count at the end.
    logLines.clear();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cache->getSpriteFrameByName("ghost.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("phantom.png"), nullptr);
    EXPECT_EQ(linesContaining("ghost.png"), 1u);
    EXPECT_EQ(linesContaining("phantom.png"), 1u);
    // Four failed lookups, two different names, two lines.
    EXPECT_EQ(logLines.size(), 2u);
}

TEST_F(SpriteFrameCacheTest, MissingOrBrokenSheetsAreLoggedAndSkipped) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    // A good sheet with a single frame goes in first, so that each bad sheet can be shown to add
    // nothing and to take nothing away: the count must stay at 1 every time round.
    cache->addSpriteFramesWithFile("second.plist");
    const char* sheets[] = {"broken.plist", "orphan.plist", "no_such_sheet.plist"};
    for (const char* sheet : sheets) {
        SCOPED_TRACE(sheet);
        logLines.clear();
        cache->addSpriteFramesWithFile(sheet);
        EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(sheet));
        EXPECT_GE(linesContaining(sheet), 1u);
        EXPECT_EQ(cache->getSpriteFrameCount(), 1u);
    }
    EXPECT_NE(cache->getSpriteFrameByName("blue.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, SeveralSheetsAtOnceLoadLikeOneAtATime) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    // Good and bad sheets share one call; a bad one must not keep the others from loading.
    cache->addSpriteFramesWithFiles({"atlas.plist", "second.plist", "broken.plist", "no_such_sheet.plist"});
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("atlas.plist"));
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("second.plist"));
    for (const char* bad : {"broken.plist", "no_such_sheet.plist"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(bad));
        EXPECT_GE(linesContaining(bad), 1u);
    }
    struct Case {
        const char* frame;
        const char* sheet;
    };
    // Checks frames from both good sheets, so that a mix-up of pictures between sheets loaded
    // together would show.
    for (const Case& c :
         {Case{"red.png", "atlas.png"}, Case{"turned.png", "atlas.png"}, Case{"blue.png", "second.png"}}) {
        SCOPED_TRACE(c.frame);
        engine::SpriteFrame* frame = cache->getSpriteFrameByName(c.frame);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getTexture(), TextureCache::getInstance()->getTextureForKey(c.sheet));
    }
}

TEST_F(SpriteFrameCacheTest, RemovingASheetDropsOnlyItsFrames) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("atlas.plist");
    cache->addSpriteFramesWithFile("second.plist");
    // A name another sheet took over survives removal of the first sheet.
    engine::RefPtr<SpriteFrame> takeover = SpriteFrame::create(
        retained(TextureCache::getInstance()->getTextureForKey("second.png")), Rect(0, 0, 4, 4));
    // Replaces the atlas's own half.png. The name now belongs to a frame on second.png, so
    // removing the atlas must go by which sheet a frame came from, not just by the names the atlas
    // lists.
    cache->addSpriteFrame(takeover, "half.png");

    cache->removeSpriteFramesFromFile("atlas.plist");
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("atlas.plist"));
    EXPECT_EQ(cache->getSpriteFrameByName("red.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("half.png"), takeover.get());
    EXPECT_NE(cache->getSpriteFrameByName("blue.png"), nullptr);

    // Removal must also clear the loaded mark; if the sheet still counted as loaded, this call
    // could pass it over and red.png would stay missing.
    cache->addSpriteFramesWithFile("atlas.plist");
    EXPECT_NE(cache->getSpriteFrameByName("red.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, AGivenTextureIsUsedInsteadOfLoadingTheSheetPicture) {
    // Any texture other than the atlas's own picture will do, as long as the two can be told
    // apart.
    engine::Texture2D* other = TextureCache::getInstance()->addImage("second.png");
    ASSERT_NE(other, nullptr);
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("atlas.plist", other);
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("red.png")->getTexture(), other);
    // The sheet's own picture must not have been loaded at all, not merely left unused.
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("atlas.png"), nullptr);
}
