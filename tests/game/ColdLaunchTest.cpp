// A launch as the runner does it from a fresh process: the sheets start
// decoding before the window exists, and the title and the select screen
// above it still draw every picture whole from their first frame.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "AppDelegate.h"
#include "PauseLayer.h"
#include "ScreenWorld.h"
#include "SelectLayer.h"
#include "TitleLayer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/sprites/Texture2D.h"
#include "engine/sprites/TextureCache.h"
#include "engine/ui/Menu.h"

namespace {

class ColdLaunchTest : public ScreenWorld {
protected:
    // start() without the sheets it loads for other tests: nothing is decoded yet.
    void startEmpty() {
        start();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        textures()->removeAllTextures();
    }
    engine::TextureCache* textures() const { return harness->director()->getTextureCache(); }
    TitleLayer* title() const { return runningAs<TitleLayer>(); }

    // Every visible sprite of the running scene, and every batch of the last
    // frame, shows a decoded picture the cache holds; names the first that does not.
    std::string firstPictureNotReady() const {
        std::string missing;
        walk(running(), missing);
        if (!missing.empty()) return missing;
        auto* backend =
            dynamic_cast<engine::NullRenderBackend*>(harness->director()->getRenderer()->getBackend());
        if (!backend) return "no recording backend";
        for (const auto& batch : backend->lastFrame()) {
            if (batch.texture && !isReady(batch.texture)) return "a batch of " + batch.texture->getPath();
        }
        return {};
    }
    // Decoded, and a sheet is the cache's own (a label's text has no file).
    bool isReady(engine::Texture2D* texture) const {
        if (texture->getPixels().empty()) return false;
        return texture->getPath().empty() || textures()->getTextureForKey(texture->getPath()) == texture;
    }
    void walk(const engine::Node* node, std::string& missing) const {
        if (!node || !node->isVisible() || !missing.empty()) return;
        if (const auto* sprite = dynamic_cast<const engine::Sprite*>(node)) {
            if (!sprite->getTexture()) {
                missing = "a sprite without a picture";
            } else if (!isReady(sprite->getTexture())) {
                missing = "a sprite on " + sprite->getTexture()->getPath();
            }
        }
        for (const auto& child : node->getChildren()) walk(child.get(), missing);
    }
};

TEST_F(ColdLaunchTest, TitleAndSelectDrawOnlyWholePicturesWhileTheOverlaySheetArrivesOnItsOwn) {
    startEmpty();
    app = std::make_unique<AppDelegate>();
    app->applicationWillLaunch();
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    // The title's sheets are in; the later ones and the overlay's are not waited for.
    for (const char* sheet : {"title_gameimage.plist", "main_gameimage_select_1.plist"})
        EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(sheet)) << sheet;

    harness->step();
    ASSERT_NE(title(), nullptr);
    EXPECT_EQ(firstPictureNotReady(), "") << "on the first frame";
    // A few frames in, the later sheets and the overlay's have joined without anyone asking.
    ASSERT_TRUE(harness->stepUntil(
        [&] {
            if (engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(
                    "ending_gameimage.plist"))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return false;
        },
        2000));
    EXPECT_EQ(textures()->getPrefetchingCount(), 0u);
    EXPECT_NE(textures()->getTextureForKey("loading/main_gameimage_loading.png"), nullptr);
    EXPECT_EQ(firstPictureNotReady(), "") << "once the later sheets joined";

    auto* start = dynamic_cast<engine::Menu*>(title()->getChildByTag(TitleLayer::kTagStartMenu));
    ASSERT_NE(start, nullptr);
    tapOn(start->getChildByTag(TitleLayer::kTagStartButton));
    // Every frame of the pan up to the select screen.
    for (int frame = 0; frame < engine::Harness::framesFor(2.0f); ++frame) {
        harness->step();
        ASSERT_EQ(firstPictureNotReady(), "") << "frame " << frame << " of the pan to the select screen";
    }
    ASSERT_NE(title()->getSelectLayer(), nullptr);
    EXPECT_TRUE(title()->getSelectLayer()->isVisible());
}

TEST_F(ColdLaunchTest, AnOverlayOpenedBeforeItsSheetJoinedGetsItWhole) {
    startEmpty();
    app = std::make_unique<AppDelegate>();
    app->applicationWillLaunch();
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    // No frame has run, so the overlay's sheet can at most be decoded, not adopted.
    EXPECT_EQ(textures()->getTextureForKey("loading/main_gameimage_loading.png"), nullptr);
    engine::RefPtr<PauseLayer> overlay = PauseLayer::create(nullptr, true);
    ASSERT_NE(overlay, nullptr);
    engine::Texture2D* sheet = textures()->getTextureForKey("loading/main_gameimage_loading.png");
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->getPixels().empty());
    // A later sheet's frame asked for before its list came in is there too.
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("ending_back.png"), nullptr);
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(
        "ending_gameimage_cutin.plist"));
}

}  // namespace
