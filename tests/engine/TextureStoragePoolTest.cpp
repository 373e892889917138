// Storage kept from textures that went, for the next texture of the same size.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "GLTestFixture.h"
#include "engine/core/Director.h"
#include "engine/render/TextureStoragePool.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/Texture2D.h"
#include "engine/sprites/TextureCache.h"

using engine::Image;
using engine::RefPtr;
using engine::Texture2D;
using engine::TextureCache;
using engine::TextureStoragePool;

namespace {

std::string sheet(int number) {
    return std::string(STROVELLE_RESOURCES_DIR) + "/images/main_gameimage_" + std::to_string(number) + ".png";
}

// Sizes are compared first, so that the loops read no pixel outside the second image.
bool samePixels(const Image* a, const Image* b) {
    if (a->getWidth() != b->getWidth() || a->getHeight() != b->getHeight()) return false;
    for (int y = 0; y < a->getHeight(); ++y)
        for (int x = 0; x < a->getWidth(); ++x)
            if (a->pixelAt(x, y) != b->pixelAt(x, y)) return false;
    return true;
}

}  // namespace

// Gives the tests two ways in: bare texture names to hand straight to a pool of their own, and
// sheets loaded through the cache, whose storage passes through the pool of the running renderer.
class TextureStoragePoolTest : public GLTestFixture {
protected:
    // A name that is a texture object (bound once), as every uploaded texture's is.
    static GLuint textureName() {
        GLuint name = 0;
        glGenTextures(1, &name);
        // glGenTextures only reserves a name, and glIsTexture denies it until the first bind. No
        // pixels are allocated here: a test's pool goes by the sizes it is told, so large entries
        // cost no texture memory.
        glBindTexture(GL_TEXTURE_2D, name);
        return name;
    }
    static bool alive(GLuint name) { return glIsTexture(name) == GL_TRUE; }

    // A piece of the crowd, which differs from sheet to sheet, drawn 1:1 and read back.
    RefPtr<Image> drawPiece(Texture2D* texture) {
        // The sprite takes a share of the texture, while callers pass the cache's borrowed
        // pointer. The share ends with this function, so a later removal from the cache can really
        // let the texture go.
        RefPtr<engine::Sprite> piece = engine::Sprite::createWithTexture(
            engine::retained(texture), engine::Rect(0, 400, kDesignW, kDesignH));
        piece->setAnchorPoint({0, 0});
        piece->setPosition(0, 0);
        return drawAndRead(piece.get());
    }
};

TEST_F(TextureStoragePoolTest, HandsBackOnlyTheSizeAskedForNewestFirst) {
    TextureStoragePool pool;
    const GLuint older = textureName(), newer = textureName(), other = textureName();
    pool.give(older, 64, 32);
    pool.give(newer, 64, 32);
    // The same 8192 bytes as a 64 by 32 entry but with the sides swapped: a match needs both width
    // and height, not an equal byte count.
    pool.give(other, 32, 64);
    EXPECT_EQ(pool.take(32, 32), 0u);
    EXPECT_EQ(pool.take(64, 32), newer);
    EXPECT_EQ(pool.take(64, 32), older);
    EXPECT_EQ(pool.take(64, 32), 0u);
    EXPECT_EQ(pool.bytes(), 32u * 64 * 4);
    EXPECT_TRUE(alive(older) && alive(newer)) << "taken storage is the taker's, not freed";
    // Clearing frees what the pool still holds, here the 32 by 64 entry. The two names taken out
    // are left for the test to delete.
    pool.clear();
    EXPECT_FALSE(alive(other));
    EXPECT_EQ(pool.bytes(), 0u);
    glDeleteTextures(1, &older);
    glDeleteTextures(1, &newer);
}

TEST_F(TextureStoragePoolTest, FreesTheOldestPastItsAgeOneAFrameAndPastTheByteLimitAtOnce) {
    TextureStoragePool pool;
    const GLuint first = textureName();
    pool.give(first, 16, 16);
    pool.nextFrame();
    const GLuint second = textureName();
    pool.give(second, 16, 16);
    // With the frame already counted above, these kMaxAgeFrames - 1 calls bring the first entry to
    // exactly its greatest age, at which it is still kept. The next call takes it past that. The
    // second entry is one frame younger and goes one frame later.
    for (uint64_t frame = 1; frame < TextureStoragePool::kMaxAgeFrames; ++frame) pool.nextFrame();
    EXPECT_TRUE(alive(first)) << "still within its age";
    pool.nextFrame();
    EXPECT_FALSE(alive(first));
    EXPECT_TRUE(alive(second)) << "one a frame";
    pool.nextFrame();
    EXPECT_FALSE(alive(second));
    EXPECT_EQ(pool.size(), 0u);

    const int side = 1024;
    // One entry is 1024 * 1024 * 4 = 4194304 bytes, and the division gives how many whole ones
    // fit. The loop below runs one time more than that, so its last give() has to push out the
    // first name.
    const size_t fit = TextureStoragePool::kMaxBytes / (uint64_t(side) * side * 4);
    std::vector<GLuint> names;
    for (size_t i = 0; i <= fit; ++i) {
        names.push_back(textureName());
        pool.give(names.back(), side, side);
    }
    EXPECT_EQ(pool.size(), fit);
    EXPECT_FALSE(alive(names.front())) << "the oldest makes room";
    EXPECT_TRUE(alive(names[1]));
    const GLuint tooLarge = textureName();
    // 8192 * 4096 * 4 is 134217728 bytes. The pool frees such a texture at once and must not empty
    // itself trying to make room, so the count stays as it was.
    pool.give(tooLarge, 8192, 4096);
    EXPECT_FALSE(alive(tooLarge)) << "larger than all it may keep";
    EXPECT_EQ(pool.size(), fit);

    // A lost context took its names with it: nothing is freed, nothing is kept.
    pool.forget();
    EXPECT_EQ(pool.bytes(), 0u);
    EXPECT_TRUE(alive(names.back()));
    // The context was not really lost here, so the names the pool forgot still exist and are the
    // test's to free.
    for (GLuint name : names)
        if (alive(name)) glDeleteTextures(1, &name);
}

// The next stage's sheet goes into the storage the last one left: it must show
// its own pixels only, as it does in storage of its own.
TEST_F(TextureStoragePoolTest, ASheetTakesTheStorageOfOneOfItsSizeAndDrawsOnlyItsOwnPixels) {
    TextureCache* cache = TextureCache::getInstance();
    // 8742656 bytes at four to a pixel. Sheets 1 and 4 share this size, which is what lets the
    // second take the storage of the first.
    const uint64_t sheetBytes = uint64_t{1924} * 1136 * 4;
    const uint64_t before = gl->getTextureBytes();
    const RefPtr<Image> first = drawPiece(cache->addImage(sheet(1)));
    // Lets the first sheet go, so its storage moves to the kept count. The piece already drawn was
    // read back into an image and stays valid.
    cache->removeAllTextures();
    EXPECT_EQ(gl->getKeptStorageBytes(), sheetBytes);
    EXPECT_EQ(gl->getTextureBytes(), before) << "kept storage is counted apart";

    Texture2D* next = cache->addImage(sheet(4));
    ASSERT_NE(next, nullptr);
    ASSERT_EQ(next->getPixelsWide(), 1924);
    ASSERT_EQ(next->getPixelsHigh(), 1136);
    // Drawn while the sheet sits in reused storage, where pixels of the first sheet would show if
    // any part had not been overwritten.
    const RefPtr<Image> inKeptStorage = drawPiece(next);
    EXPECT_EQ(gl->getKeptStorageBytes(), 0u) << "the second sheet made storage of its own";
    EXPECT_EQ(gl->getTextureBytes(), before + sheetBytes);
    cache->removeAllTextures();

    RefPtr<engine::Node> empty = engine::Node::create();
    // Runs kMaxAgeFrames + 2 frames so that the storage ages out; otherwise the load below would
    // reuse it and there would be nothing independent to compare with.
    for (uint64_t frame = 0; frame <= TextureStoragePool::kMaxAgeFrames + 1; ++frame) drawFrame(empty.get());
    EXPECT_EQ(gl->getKeptStorageBytes(), 0u) << "kept storage outlived its age";
    const RefPtr<Image> inOwnStorage = drawPiece(cache->addImage(sheet(4)));
    EXPECT_TRUE(samePixels(inKeptStorage.get(), inOwnStorage.get()));
    // Guards the check above: if both sheets looked alike in this piece, leftovers of the first
    // could not be noticed.
    EXPECT_FALSE(samePixels(first.get(), inOwnStorage.get()))
        << "the two sheets' pieces must differ to show anything";
}

TEST_F(TextureStoragePoolTest, StorageMadeAheadOutlivesTheAgeAndIsTakenLikeAnyOther) {
    TextureStoragePool pool;
    const GLuint ahead = textureName(), left = textureName();
    // The last argument marks storage made ahead. Both entries have the same size and age, so the
    // mark alone decides which one survives the frames below.
    pool.give(ahead, 16, 16, true);
    pool.give(left, 16, 16);
    for (uint64_t frame = 0; frame <= TextureStoragePool::kMaxAgeFrames + 2; ++frame) pool.nextFrame();
    EXPECT_FALSE(alive(left)) << "storage a texture left still ages out";
    EXPECT_TRUE(alive(ahead)) << "storage made for a texture to come waits for it";
    bool wasAhead = false;
    // take() reports the mark through its last argument, so that the taker can hand it back with
    // the storage later.
    EXPECT_EQ(pool.take(16, 16, &wasAhead), ahead);
    EXPECT_TRUE(wasAhead);
    glDeleteTextures(1, &ahead);
}

// The session's first load of a sheet finds the storage made for it behind
// the title, however long the title ran, and makes none in its own frames.
TEST_F(TextureStoragePoolTest, StorageMadeAheadLetsTheFirstLoadOfASheetMakeNone) {
    engine::Director* director = engine::Director::getInstance();
    TextureCache* cache = TextureCache::getInstance();
    cache->makeStorageAheadFor({sheet(2), "main_gameimage_none.png"});
    ASSERT_TRUE(cache->waitForDecodes(10000));
    int madeAhead = 0;
    for (int frame = 0; frame < 5; ++frame) {
        director->mainLoop(1.0f / 60);
        // The counter covers the last frame alone, so it is summed over the frames to catch
        // storage made in any of them.
        madeAhead += gl->getStorageMadeLastFrame();
    }
    EXPECT_EQ(cache->getStorageAheadCount(), 0u);
    EXPECT_EQ(madeAhead, 1) << "one storage for the sheet, none for a file that is missing";
    // Longer than the greatest age, so storage kept without the mark would be gone before the load
    // below.
    for (uint64_t frame = 0; frame <= TextureStoragePool::kMaxAgeFrames + 2; ++frame)
        director->mainLoop(1.0f / 60);
    EXPECT_EQ(gl->getKeptStorageBytes(), 1924u * 1864 * 4);

    Texture2D* loaded = nullptr;
    cache->addImageAsync(sheet(2), [&](Texture2D* texture) { loaded = texture; });
    ASSERT_TRUE(cache->waitForDecodes(10000));
    int madeByTheLoad = 0;
    uint64_t sent = 0;
    // Goes on until the texture has arrived and no upload is pending. The limit of 30 frames turns
    // a load that does not finish into a failed check instead of an endless loop.
    for (int frame = 0; frame < 30 && (!loaded || cache->getPendingUploadCount() > 0); ++frame) {
        director->mainLoop(1.0f / 60);
        madeByTheLoad += gl->getStorageMadeLastFrame();
        sent += gl->getUploadedBytesLastFrame();
    }
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(cache->getPendingUploadCount(), 0u);
    EXPECT_EQ(madeByTheLoad, 0);
    // 1924 * 1864 * 4 is 14345344 bytes, or 7696 a row; a row sent twice or left out would change
    // the sum.
    EXPECT_EQ(sent, 1924u * 1864 * 4) << "every row sent once";
    EXPECT_EQ(gl->getKeptStorageBytes(), 0u);

    // A stage of fewer sheets must leave the next stage its storage.
    cache->removeAllTextures();
    // The storage has been through a texture by now. It outlasts its age a second time only if the
    // mark was kept with that texture and given back along with the storage.
    for (uint64_t frame = 0; frame <= TextureStoragePool::kMaxAgeFrames + 2; ++frame)
        director->mainLoop(1.0f / 60);
    EXPECT_EQ(gl->getKeptStorageBytes(), 1924u * 1864 * 4) << "storage made ahead went back as made ahead";
}

// A context's texture bytes are its own: a sheet made in the lost context is
// counted nowhere once the new one is up, and letting it go afterwards takes
// nothing off the new context's count, nor gives its dead name to the new pool.
TEST_F(TextureStoragePoolTest, ANewContextCountsOnlyItsOwnTextures) {
    TextureCache* cache = TextureCache::getInstance();
    const uint64_t sheetBytes = uint64_t{1924} * 1136 * 4;
    const uint64_t empty = gl->getTextureBytes();
    // A share of the test's own keeps this texture alive across the change of context, so that it
    // can be let go while the new one is in use.
    RefPtr<Texture2D> old = engine::retained(cache->addImage(sheet(1)));
    ASSERT_NE(old, nullptr);
    drawPiece(old.get());
    EXPECT_EQ(gl->getTextureBytes(), empty + sheetBytes);

    engine::Director::getInstance()->onContextLost();
    std::string error;
    ASSERT_TRUE(context->replaceContext(&error)) << error;
    ASSERT_TRUE(engine::Director::getInstance()->onContextRestored());
    // The new starting count is taken as found and need not equal the old one; it just has to be
    // below the bytes of one sheet.
    const uint64_t fresh = gl->getTextureBytes();
    EXPECT_LT(fresh, sheetBytes) << "the lost context's sheet is still counted";

    // The same size as the lost sheet, so a wrong subtraction for the old one would bring the
    // count back down to the fresh figure.
    const RefPtr<Image> other = drawPiece(cache->addImage(sheet(4)));
    EXPECT_EQ(gl->getTextureBytes(), fresh + sheetBytes);
    cache->removeTexture(old.get());
    // The cache dropped its share in the line above and this drops the last one, so the texture is
    // destroyed here. Its name belongs to the old context, and the same number may stand for a
    // live texture in the new one.
    old = nullptr;
    EXPECT_EQ(gl->getTextureBytes(), fresh + sheetBytes) << "a dead texture took bytes off the new context";
    EXPECT_EQ(gl->getKeptStorageBytes(), 0u) << "a dead name was kept for reuse";
}
