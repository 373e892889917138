// Sheets loaded in the background reach the backend a strip of rows a frame,
// so no frame stalls on a whole sheet; whoever waits for them hears only
// when the last row is there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "GLTestFixture.h"
#include "SpriteTestFixture.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/Texture2D.h"
#include "engine/sprites/TextureCache.h"

using engine::Director;
using engine::RefPtr;
using engine::Texture2D;
using engine::TextureCache;

namespace {

// Remembers every strip it is sent, with the frame it came in.
class StripRecorder : public engine::NullRenderBackend {
public:
    struct Strip {
        Texture2D* texture;
        int firstRow, rowCount;
        uint64_t frame;
    };
    void uploadTextureRows(Texture2D* texture, int firstRow, int rowCount) override {
        strips.push_back({texture, firstRow, rowCount, Director::getInstance()->getTotalFrames()});
    }
    std::vector<Strip> strips;
};

class TextureUploadTest : public SpriteTestFixture {
protected:
    void SetUp() override {
        SpriteTestFixture::SetUp();
        auto backend = std::make_unique<StripRecorder>();
        recorder = backend.get();
        Director::getInstance()->getRenderer()->setBackend(std::move(backend));
        cache = Director::getInstance()->getTextureCache();
    }
    // Frames until `done` (bounded), giving the loader thread a moment each frame.
    bool framesUntil(const std::function<bool()>& done) {
        for (int frame = 0; frame < 2000 && !done(); ++frame) {
            Director::getInstance()->mainLoop(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    static std::string bigSheet() { return STROVELLE_RESOURCES_DIR "/images/main_gameimage_1.png"; }

    StripRecorder* recorder = nullptr;
    TextureCache* cache = nullptr;
};

}  // namespace

TEST_F(TextureUploadTest, ABigSheetArrivesInWholeRowStripsOfAtMostTheBudgetOneAFrame) {
    Texture2D* loaded = nullptr;
    bool ready = false;
    cache->addImageAsync(bigSheet(), [&](Texture2D* texture) {
        loaded = texture;
        cache->runAfterUploads([&] { ready = true; });
    });
    ASSERT_TRUE(framesUntil([&] { return loaded != nullptr; }));
    const size_t rowBytes = size_t(loaded->getPixelsWide()) * 4;
    ASSERT_GT(size_t(loaded->getPixelsHigh()) * rowBytes, 3 * TextureCache::kUploadBytesPerFrame)
        << "the sheet must need several strips for this test to mean anything";
    EXPECT_FALSE(ready);
    EXPECT_EQ(cache->getPendingUploadCount(), 1u);

    ASSERT_TRUE(framesUntil([&] { return ready; }));
    EXPECT_EQ(cache->getPendingUploadCount(), 0u);
    // Every row once, in order, each strip within the budget, no two strips in one frame.
    int nextRow = 0;
    for (size_t i = 0; i < recorder->strips.size(); ++i) {
        const StripRecorder::Strip& strip = recorder->strips[i];
        EXPECT_EQ(strip.texture, loaded);
        EXPECT_EQ(strip.firstRow, nextRow);
        EXPECT_LE(size_t(strip.rowCount) * rowBytes, TextureCache::kUploadBytesPerFrame);
        if (i > 0) {
            EXPECT_GT(strip.frame, recorder->strips[i - 1].frame);
        }
        nextRow += strip.rowCount;
    }
    EXPECT_EQ(nextRow, loaded->getPixelsHigh());
    EXPECT_GE(recorder->strips.size(), 4u);
    // The frame cache's sheet is usable from its arrival: only the GPU copy was pending.
    EXPECT_EQ(cache->getTextureForKey(bigSheet()), loaded);
}

TEST_F(TextureUploadTest, ASheetRemovedMidwayStopsItsStripsAndTheWaitEnds) {
    bool arrived = false, ready = false;
    cache->addImageAsync(bigSheet(), [&](Texture2D*) {
        arrived = true;
        cache->runAfterUploads([&] { ready = true; });
    });
    ASSERT_TRUE(framesUntil([&] { return arrived; }));
    const size_t stripsBefore = recorder->strips.size();
    cache->removeTextureForKey(bigSheet());
    ASSERT_TRUE(framesUntil([&] { return ready; }));
    EXPECT_EQ(recorder->strips.size(), stripsBefore);
    EXPECT_EQ(cache->getPendingUploadCount(), 0u);
}

TEST_F(TextureUploadTest, NothingQueuedMeansTheWaitEndsAtOnceAndFixedRunsSendWholeSheets) {
    bool ready = false;
    cache->runAfterUploads([&] { ready = true; });
    EXPECT_TRUE(ready);

    cache->setUploadBytesPerFrame(SIZE_MAX);
    Texture2D* loaded = nullptr;
    cache->addImageAsync(bigSheet(), [&](Texture2D* texture) { loaded = texture; });
    ASSERT_TRUE(framesUntil([&] { return loaded != nullptr; }));
    EXPECT_EQ(cache->getPendingUploadCount(), 0u);
    ASSERT_EQ(recorder->strips.size(), 1u);
    EXPECT_EQ(recorder->strips[0].rowCount, loaded->getPixelsHigh());
}

using TextureStripGLTest = GLTestFixture;

// The strips land where their rows belong, and a texture drawn before its
// last strip is completed by the draw instead of showing a hole.
TEST_F(TextureStripGLTest, StripsThenADrawShowTheWholePictureAndDropThePixels) {
    std::vector<uint8_t> rgba(size_t(kFrameW) * kFrameH * 4);
    for (int y = 0; y < kFrameH; ++y) {
        for (int x = 0; x < kFrameW; ++x) {
            uint8_t* p = &rgba[(size_t(y) * kFrameW + x) * 4];
            const bool top = y < kFrameH / 2;  // rows go top to bottom
            p[0] = top ? 255 : 0;
            p[2] = top ? 0 : 255;
            p[3] = 255;
        }
    }
    RefPtr<engine::Image> image = engine::Image::create();
    ASSERT_TRUE(image->initWithRawData(std::move(rgba), kFrameW, kFrameH, true));
    // From a file, so the texture can make its pixels again and lets them go.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("strovelle-strips-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(image->saveToFile(file.string()));
    RefPtr<Texture2D> texture = Texture2D::createWithImage(image.get());
    ASSERT_NE(texture, nullptr);
    texture->setPath(file.string());
    gl->uploadTextureRows(texture.get(), 0, 40);
    gl->uploadTextureRows(texture.get(), 40, 40);
    EXPECT_FALSE(texture->getPixels().empty());  // rows 80 to 119 are still to come

    RefPtr<engine::Sprite> sprite = engine::Sprite::createWithTexture(texture);
    ASSERT_NE(sprite, nullptr);
    // The fixture draws 40 x 60 points into 80 x 120 pixels.
    sprite->setScale(kDesignW / sprite->getContentSize().width);
    sprite->setPosition(engine::Vec2(kDesignW / 2, kDesignH / 2));
    RefPtr<engine::Node> root = engine::Node::create();
    root->addChild(sprite);
    RefPtr<engine::Image> frame = drawAndRead(root.get());
    EXPECT_TRUE(near(pixelAtPoint(frame.get(), 20, 55), 0xFF0000FF));  // first strip
    EXPECT_TRUE(near(pixelAtPoint(frame.get(), 20, 22), 0x0000FFFF));  // second strip
    EXPECT_TRUE(near(pixelAtPoint(frame.get(), 20, 5), 0x0000FFFF));   // finished by the draw
    EXPECT_TRUE(texture->getPixels().empty());
    // A strip arriving after the draw has nothing left to do.
    gl->uploadTextureRows(texture.get(), 80, 40);
    EXPECT_TRUE(near(pixelAtPoint(drawAndRead(root.get()).get(), 20, 5), 0x0000FFFF));
    std::filesystem::remove(file);
}

// Dropping a stage's sheets makes the loader hand freed memory back before the
// next decode; that errand must neither delay nor reorder the requests behind it.
TEST_F(TextureUploadTest, RequestsAfterRemovalsStillFinishInOrderAndTheLoaderGoesIdle) {
    ASSERT_NE(cache->addImage(bigSheet()), nullptr);
    cache->removeTextureForKey(bigSheet());
    std::vector<int> order;
    cache->addImageAsync(bigSheet(), [&](Texture2D* texture) { order.push_back(texture ? 1 : -1); });
    cache->addImageAsync(dataPath("atlas.png"),
                         [&](Texture2D* texture) { order.push_back(texture ? 2 : -2); });
    EXPECT_TRUE(cache->waitForDecodes(20000));
    ASSERT_TRUE(framesUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(cache->waitForDecodes(1000));
}
