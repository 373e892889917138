#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "DataHelper.h"
#include "OverlayTestSupport.h"
#include "PauseLayer.h"
#include "SoundManager.h"
#include "engine/core/Director.h"
#include "engine/core/LayerColor.h"
#include "engine/io/FileUtils.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"

using engine::RefPtr;
using engine::Vec2;

namespace {

// Keeps the calls in one list in arrival order, so a test can check order and count as well as
// presence.
struct RecordingDelegate : PauseDelegate {
    void restartTouched() override { calls.emplace_back("restart"); }
    void titleTouched() override { calls.emplace_back("title"); }
    void moreAppsTouched() override { calls.emplace_back("moreApps"); }
    void playTouched() override { calls.emplace_back("play"); }
    std::vector<std::string> calls;
};

// A frame name and a sheet name for the same number: 3 gives "probe_3.png" and "main_gameimage_3".
// The sheet name has no extension, so callers add ".plist" or ".png".
std::string probe(int sheet) { return "probe_" + std::to_string(sheet) + ".png"; }
std::string sheet(int number) { return "main_gameimage_" + std::to_string(number); }

class PauseLayerTest : public OverlayTest {
protected:
    // Tests that loop over cases call this again at the top of each pass. That writes back the
    // files an earlier case removed, and the checks that follow count on a log without load steps
    // from that case.
    void SetUp() override {
        OverlayTest::SetUp();
        loadOverlayFrames();
        writeSheet(
            "loading/main_gameimage_loading",
            {{"loading_btn_1.png", 120, 50}, {"loading_btn_2.png", 120, 50}, {"loading_gage.png", 30, 30}});
        // Each match sheet carries one frame of its own, to see which are loaded.
        for (int k = 1; k <= PauseLayer::kMatchSheetCount; ++k) writeSheet(sheet(k), {{probe(k), 4, 4}});
    }

    // The local RefPtr ends with this function, so the returned raw pointer relies on the scene
    // holding the layer. A test that looks at the layer after it closes must take its own
    // reference first. The check is an EXPECT because ASSERT macros cannot be used in a function
    // that returns a value.
    PauseLayer* open(bool loadingMode) {
        RefPtr<PauseLayer> layer = PauseLayer::create(&delegate, loadingMode);
        EXPECT_TRUE(layer);
        if (!layer) return nullptr;
        scene->addChild(layer, 12, 12);
        return layer.get();
    }

    // Call this after SetUp(), which writes the sheets, and before the layer loads them. Removing
    // a name that does not exist is no error here, so a misspelt name would go unnoticed.
    void removeResource(const std::string& name) const {
        std::filesystem::remove(env->root() / "data" / name);
    }

    static bool hasFrame(const std::string& name) {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name) != nullptr;
    }
    static bool hasTexture(int number) {
        return engine::Director::getInstance()->getTextureCache()->getTextureForKey(sheet(number) + ".png") !=
               nullptr;
    }
    // Sheets whose frames are in the frame cache, checked after every frame
    // until the play button is enabled, in the order they showed up.
    std::vector<int> loadUntilReady(PauseLayer* layer) {
        // Becomes the result: each sheet is entered once, at the first check that finds its marker
        // frame. Sheets that turn up within the same frame are listed by ascending number.
        std::vector<int> order;
        stepWhileLoading([&] {
            for (int k = 1; k <= PauseLayer::kMatchSheetCount; ++k) {
                bool seen = std::find(order.begin(), order.end(), k) != order.end();
                // Frames left over from an earlier visit are still cached while the load step is
                // 0. Without that condition they would be listed as newly loaded.
                if (!seen && layer->getLoadStep() > 0 && hasFrame(probe(k))) order.push_back(k);
            }
            // Read after the scan, so a sheet that arrives in the same frame that enables the
            // button is still listed.
            return layer->getPlayButton()->isEnabled();
        });
        return order;
    }
    // Frames run far faster than the loader thread decodes, so while a
    // request is out each frame also gives the loader a moment of real time.
    void stepWhileLoading(const std::function<bool()>& done) {
        engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();
        // The limit is real time, not game time, since the loader thread runs on the real clock.
        // Running out of time ends the loop without a failure, so callers check the outcome
        // themselves.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The condition runs once before the first frame and then once after each frame. Callers
        // put their per-frame checks in it and depend on that rhythm.
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            if (textures->getPendingAsyncCount() > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            harness->step();
        }
    }
    // Returns whole log lines, which callers compare for equality with stepsUpTo(), so extra text
    // on a line counts as a mismatch.
    std::vector<std::string> loadSteps() const {
        std::vector<std::string> steps;
        for (const std::string& line : logLines)
            if (line.find("load image step") != std::string::npos) steps.push_back(line);
        return steps;
    }
    // The last number is included: stepsUpTo(3) gives four lines, for steps 0 to 3.
    static std::vector<std::string> stepsUpTo(int last) {
        std::vector<std::string> steps;
        for (int i = 0; i <= last; ++i) steps.push_back("load image step " + std::to_string(i));
        return steps;
    }

    RecordingDelegate delegate;
};

TEST_F(PauseLayerTest, LoadingBringsInExactlyTheSelectedStagesGroup) {
    struct Case {
        int stage;
        std::vector<int> sheets;
    };
    // Stages 0 and 1 share a group, as do 2 and 3, and the last group has two sheets instead of
    // three.
    const Case cases[] = {{0, {1, 2, 3}}, {1, {1, 2, 3}}, {2, {4, 5, 6}},
                          {3, {4, 5, 6}}, {4, {7, 8, 9}}, {5, {10, 11}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        SetUp();
        // A previous visit left every sheet in the caches.
        for (int k = 1; k <= PauseLayer::kMatchSheetCount; ++k)
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet(k) + ".plist");
        DataHelper::getInstance()->setStageSelected(c.stage);
        PauseLayer* layer = open(true);
        ASSERT_NE(layer, nullptr);

        // Nothing happens during the first second.
        advance(0.95f);
        EXPECT_TRUE(loadSteps().empty());
        // The leftovers must survive the waiting time; the old sheets are not dropped as soon as
        // the layer opens.
        EXPECT_TRUE(hasFrame(probe(11)));
        EXPECT_FALSE(layer->getPlayButton()->isEnabled());

        // Comparing the lists checks the order of arrival too, and fails on a sheet from another
        // group.
        EXPECT_EQ(loadUntilReady(layer), c.sheets);
        ASSERT_TRUE(layer->getPlayButton()->isEnabled());
        EXPECT_FALSE(layer->getSpinnerSprite()->isVisible());
        // One step more than there are sheets: a group of three logs steps 0 to 3, the group of
        // two logs 0 to 2.
        EXPECT_EQ(loadSteps(), stepsUpTo(static_cast<int>(c.sheets.size())));
        const std::set<int> wanted(c.sheets.begin(), c.sheets.end());
        // All sheets were cached beforehand, so this also proves that those outside the group were
        // dropped, both frames and texture.
        for (int k = 1; k <= PauseLayer::kMatchSheetCount; ++k) {
            EXPECT_EQ(hasFrame(probe(k)), wanted.count(k) > 0) << k;
            EXPECT_EQ(hasTexture(k), wanted.count(k) > 0) << k;
        }
        EXPECT_EQ(engine::Director::getInstance()->getTextureCache()->getPendingAsyncCount(), 0u);
    }
}

TEST_F(PauseLayerTest, MissingFilesAreSkippedAndTheScreenStillGetsReady) {
    struct Case {
        int stage;
        std::vector<std::string> missing;
        std::vector<int> loaded;
        std::vector<int> texturesOnly;  // picture in, frame list absent
    };
    // The cases cover a missing picture, which leaves the sheet with no frames; a missing frame
    // list, where the texture still arrives; and a group with no picture at all, which must still
    // enable the button.
    const Case cases[] = {
        {1, {"main_gameimage_2.png"}, {1, 3}, {}},
        {5, {"main_gameimage_10.plist"}, {11}, {10}},
        {5, {"main_gameimage_10.png", "main_gameimage_11.png"}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        SetUp();
        for (const std::string& name : c.missing) removeResource(name);
        DataHelper::getInstance()->setStageSelected(c.stage);
        PauseLayer* layer = open(true);
        ASSERT_NE(layer, nullptr);
        advance(PauseLayer::kLoadingDelay);
        EXPECT_EQ(loadUntilReady(layer), c.loaded);
        EXPECT_TRUE(layer->getPlayButton()->isEnabled());
        EXPECT_FALSE(layer->getSpinnerSprite()->isVisible());
        // The steps follow the size of the group, not the number of sheets that arrived: with both
        // pictures of stage 5 missing, steps 0 to 2 are still logged.
        EXPECT_EQ(loadSteps(), stepsUpTo(static_cast<int>(layer->currentGroup().size())));
        for (int k : c.texturesOnly) {
            EXPECT_TRUE(hasTexture(k)) << k;
            EXPECT_FALSE(hasFrame(probe(k))) << k;
        }
    }
}

TEST_F(PauseLayerTest, SpinnerTurnsWhileSheetsLoad) {
    DataHelper::getInstance()->setStageSelected(1);
    PauseLayer* layer = open(true);
    ASSERT_NE(layer, nullptr);
    engine::Sprite* spinner = layer->getSpinnerSprite();
    ASSERT_NE(spinner, nullptr);
    // As a child of the button, the spinner moves with it.
    EXPECT_EQ(spinner->getParent(), layer->getPlayButton());
    advance(PauseLayer::kLoadingDelay);
    const float waited = spinner->getRotation();
    // At 180 degrees per second, the tolerance of 6 degrees allows for a thirtieth of a second of
    // frame rounding.
    EXPECT_NEAR(waited, 180.0f, 6.0f);  // 90 degrees every half second

    int framesInFlight = 0;
    engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();
    // Checked between frames: every frame that began with a request out turned the spinner.
    float before = spinner->getRotation();
    // Holds whether a request was out when the coming frame began. It starts false, so the first
    // call, made before a frame has run, only takes the starting values.
    bool wasInFlight = false;
    stepWhileLoading([&] {
        if (wasInFlight) {
            ++framesInFlight;
            // Works only while the rotation keeps growing; an angle wrapped back to 0 after a full
            // turn would fail here.
            EXPECT_GT(spinner->getRotation(), before);
        }
        wasInFlight = textures->getPendingAsyncCount() > 0;
        before = spinner->getRotation();
        return layer->getPlayButton()->isEnabled();
    });
    // Makes sure the comparison above really ran; with no request ever seen in flight it would
    // have checked nothing.
    EXPECT_GE(framesInFlight, 3);
    EXPECT_TRUE(layer->getPlayButton()->isEnabled());
    EXPECT_FALSE(spinner->isVisible());
}

TEST_F(PauseLayerTest, PlayButtonWorksOnlyOnceLoaded) {
    DataHelper::getInstance()->setStageSelected(5);
    PauseLayer* layer = open(true);
    ASSERT_NE(layer, nullptr);
    harness->step();
    engine::MenuItemSprite* play = layer->getPlayButton();
    EXPECT_EQ(play->getTag(), PauseLayer::kPlayButtonTag);
    EXPECT_EQ(play->getParent(), layer->getChildByTag(PauseLayer::kPlayMenuTag));
    // Half of a 320-point width, and 30 percent of a 568-point height, which is 170.4.
    expectAt(play, Vec2(160, 568 * 0.3f));
    EXPECT_TRUE(play->getDisabledImage()->isVisible());

    // The button is still disabled, so the tap must not reach the delegate.
    tapOn(play);
    EXPECT_TRUE(delegate.calls.empty());

    advance(PauseLayer::kLoadingDelay);
    loadUntilReady(layer);
    ASSERT_TRUE(play->isEnabled());
    // Press and release are sent separately so that the pressed picture can be checked in between.
    // The delegate is expected to hear of it on release.
    harness->touchDown(centreOf(play));
    harness->step();
    EXPECT_TRUE(play->getSelectedImage()->isVisible());
    EXPECT_EQ(play->getSelectedImage()->getColor(), engine::Color3B(166, 166, 166));
    harness->touchUp(centreOf(play));
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"play"});
}

TEST_F(PauseLayerTest, WithoutDelegateThePlayButtonRunsTheCallback) {
    int completions = 0;
    // Uses the create() overload that takes a callback, which leaves the delegate null.
    RefPtr<PauseLayer> layer = PauseLayer::create([&] { ++completions; }, true);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getDelegate(), nullptr);
    scene->addChild(layer, 12, 12);
    advance(PauseLayer::kLoadingDelay);
    loadUntilReady(layer.get());
    tapOn(layer->getPlayButton());
    EXPECT_EQ(completions, 1);
}

TEST_F(PauseLayerTest, LoadingFramesLiveAsLongAsALayer) {
    EXPECT_FALSE(hasFrame("loading_gage.png"));
    {
        // The layer never joins a scene, so this RefPtr holds it and the closing brace lets it go.
        // The loading frames must leave the cache with it, even in pause mode.
        RefPtr<PauseLayer> layer = PauseLayer::create(&delegate, false);
        ASSERT_TRUE(layer);
        EXPECT_TRUE(hasFrame("loading_gage.png"));
    }
    EXPECT_FALSE(hasFrame("loading_gage.png"));
}

TEST_F(PauseLayerTest, LayerGoneMidLoadIgnoresItsLateTexture) {
    DataHelper::getInstance()->setStageSelected(0);
    PauseLayer* layer = open(true);
    ASSERT_NE(layer, nullptr);
    advance(PauseLayer::kLoadingDelay);
    engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();
    // Steps at most 60 frames, to catch the moment when the first picture has been asked for but
    // has not arrived.
    harness->stepUntil([&] { return textures->getPendingAsyncCount() > 0; }, 60);
    // Exactly one, because the sheets are requested one after another.
    ASSERT_EQ(textures->getPendingAsyncCount(), 1u);
    // Nothing else here holds the layer, so the pointer must not be used from this point on.
    layer->removeFromParent();
    stepWhileLoading([&] { return textures->getPendingAsyncCount() == 0; });
    // The request has now been answered; a few more frames give a wrongly surviving load the
    // chance to log step 1.
    harness->step(5);
    // No further step was started by the dead layer.
    EXPECT_EQ(loadSteps(), stepsUpTo(0));
}

class PauseMenuTest : public PauseLayerTest {
protected:
    // Opens the layer in pause mode and runs one frame before the test looks at it or taps.
    PauseLayer* openMenu() {
        PauseLayer* layer = open(false);
        if (layer) harness->step();
        return layer;
    }
    // Looks up a button by two tags, first the menu and then the item inside it. Gives null when
    // either is absent.
    static engine::Node* item(PauseLayer* layer, int menuTag, int itemTag) {
        engine::Node* menu = layer->getChildByTag(menuTag);
        return menu ? menu->getChildByTag(itemTag) : nullptr;
    }
};

TEST_F(PauseMenuTest, ButtonsSitSideBySideWithMoreAppsBelow) {
    PauseLayer* layer = openMenu();
    ASSERT_NE(layer, nullptr);
    auto* dim = dynamic_cast<engine::LayerColor*>(layer->getChildByTag(PauseLayer::kDimTag));
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getOpacity(), 128);
    EXPECT_EQ(layer->getPlayButton(), nullptr);

    engine::Node* resume = item(layer, PauseLayer::kPauseMenuTag, PauseLayer::kResumeTag);
    engine::Node* title = item(layer, PauseLayer::kPauseMenuTag, PauseLayer::kTitleTag);
    engine::Node* more = item(layer, PauseLayer::kMoreAppsMenuTag, PauseLayer::kMoreAppsTag);
    ASSERT_TRUE(resume && title && more);
    const float y = 568 * 0.3f;
    // Two 100-point buttons 15 apart, centred; the 36-point more-apps button 10 below.
    expectAt(resume, Vec2(160 - 57.5f, y));
    // The offset is half a button plus half the gap, 50 + 7.5 = 57.5, which puts the centres at
    // 102.5 and 217.5.
    expectAt(title, Vec2(160 + 57.5f, y));
    expectAt(more, Vec2(160, y - 36 - 10));

    // Loading mode for contrast: a darker dim layer, 180 against 128, and no pause menu.
    RefPtr<PauseLayer> loading = PauseLayer::create(&delegate, true);
    ASSERT_TRUE(loading);
    EXPECT_EQ(loading->getChildByTag(PauseLayer::kDimTag)->getOpacity(), 180);
    EXPECT_EQ(loading->getChildByTag(PauseLayer::kPauseMenuTag), nullptr);
}

TEST_F(PauseMenuTest, SoundSwitchAboveTheRowTurnsBothOffAndOnAndTheMusicWaitsForResume) {
    SoundManager* sounds = SoundManager::getInstance();
    // A mixed start, effects on and music off: the switch shows off, and the first tap must turn
    // both on rather than flip each one.
    sounds->setSoundEnable(true);
    sounds->setBackgroundMusicEnable(false);
    PauseLayer* layer = openMenu();
    ASSERT_NE(layer, nullptr);
    auto* toggle = dynamic_cast<engine::MenuItemToggle*>(
        item(layer, PauseLayer::kSoundMenuTag, PauseLayer::kSoundToggleTag));
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->getSelectedIndex(), 1u) << "music off shows the off picture";
    EXPECT_GT(centreOf(toggle).y,
              centreOf(item(layer, PauseLayer::kPauseMenuTag, PauseLayer::kResumeTag)).y + 40);

    // Drops what was recorded while opening, so the counts below belong to the two taps.
    audio->clearCalls();
    tapOn(toggle);
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_TRUE(sounds->isSoundEnable());
    EXPECT_TRUE(sounds->isBackgroundMusicEnable());
    EXPECT_EQ(audio->callsNamed("playMusic").size(), 1u);
    // Music is started once by the tap yet held paused, so turning it on does not make it play
    // over the open menu.
    EXPECT_FALSE(sounds->isBackgroundMusicPlaying()) << "paused until the match resumes";

    tapOn(toggle);
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    EXPECT_FALSE(sounds->isSoundEnable());
    EXPECT_FALSE(sounds->isBackgroundMusicEnable());
    EXPECT_EQ(audio->callsNamed("stopMusic").size(), 1u);
    EXPECT_EQ(layer->getParent(), scene.get()) << "the menu stays open";
}

TEST_F(PauseMenuTest, ResumeStopsSoundsReportsAndCloses) {
    PauseLayer* layer = openMenu();
    ASSERT_NE(layer, nullptr);
    // Resuming takes the layer out of the scene. This reference keeps it alive for the getParent()
    // check at the end.
    RefPtr<PauseLayer> keep = retained(layer);
    audio->clearCalls();
    tapOn(item(layer, PauseLayer::kPauseMenuTag, PauseLayer::kResumeTag));
    // The resume button reports through restartTouched(), hence "restart".
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"restart"});
    EXPECT_FALSE(audio->callsNamed("stopAllEffects").empty());
    EXPECT_EQ(layer->getParent(), nullptr);
}

TEST_F(PauseMenuTest, MoreAppsKeepsTheMenuOpen) {
    PauseLayer* layer = openMenu();
    ASSERT_NE(layer, nullptr);
    tapOn(item(layer, PauseLayer::kMoreAppsMenuTag, PauseLayer::kMoreAppsTag));
    tapOn(item(layer, PauseLayer::kMoreAppsMenuTag, PauseLayer::kMoreAppsTag));
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"moreApps", "moreApps"}));
    EXPECT_EQ(layer->getParent(), scene.get());
}

TEST_F(PauseMenuTest, TitleFiresOnceEvenWhenTappedTwice) {
    PauseLayer* layer = openMenu();
    ASSERT_NE(layer, nullptr);
    RefPtr<PauseLayer> keep = retained(layer);
    engine::Node* title = item(layer, PauseLayer::kPauseMenuTag, PauseLayer::kTitleTag);
    // Worked out before the first tap, since the layer has left the scene by the second one and
    // the button no longer has a place on the screen.
    const Vec2 at = centreOf(title);
    tapAt(at);
    tapAt(at);
    EXPECT_FALSE(static_cast<engine::MenuItem*>(title)->isEnabled());
    EXPECT_EQ(layer->getParent(), nullptr);
    EXPECT_EQ(delegate.calls.front(), "title");
    // Other calls may follow the title call, so only the title entries are counted.
    EXPECT_EQ(std::count(delegate.calls.begin(), delegate.calls.end(), "title"), 1);
}

TEST_F(PauseMenuTest, ButtonsWithoutDelegateJustClose) {
    // An empty callback, so the layer has neither a delegate nor a function to run, and the taps
    // must cope with that.
    RefPtr<PauseLayer> layer = PauseLayer::create(PauseLayer::CompletionCallback(), false);
    ASSERT_TRUE(layer);
    scene->addChild(layer, 303, 303);
    harness->step();
    tapOn(item(layer.get(), PauseLayer::kMoreAppsMenuTag, PauseLayer::kMoreAppsTag));
    EXPECT_EQ(layer->getParent(), scene.get());
    tapOn(item(layer.get(), PauseLayer::kPauseMenuTag, PauseLayer::kResumeTag));
    EXPECT_EQ(layer->getParent(), nullptr);
}

}  // namespace

namespace {

// The shipped sheets, not fixtures: the names the layer loads are the names the art has.
TEST(PauseLayerShippedArt, LoadsTheLastStagesTwoSheetsAndBuildsThePauseMenu) {
    // Declared first and therefore destroyed last, after the harness and the scene that run on top
    // of it.
    GameTestEnvironment env;
    engine::FileUtils::getInstance()->setSearchPaths({STROVELLE_RESOURCES_DIR "/images", "data"});
    engine::Harness harness;
    RefPtr<engine::Scene> scene = engine::Scene::create();
    harness.runScene(scene);
    DataHelper::getInstance()->setStageSelected(5);
    RefPtr<PauseLayer> layer = PauseLayer::create(nullptr, true);
    ASSERT_TRUE(layer);
    scene->addChild(layer, 12, 12);
    engine::TextureCache* textures = harness.director()->getTextureCache();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Full-size sheets reach the GPU a strip a frame after they arrive: play
    // waits for the last strip, so the match's first frame has nothing left to upload.
    int framesWaitingForUploads = 0;
    while (!layer->getPlayButton()->isEnabled() && std::chrono::steady_clock::now() < giveUp) {
        if (textures->getPendingAsyncCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // This group has two sheets, so step 2 means both have been handled and only the uploads
        // are left to wait for.
        if (layer->getLoadStep() == 2 && textures->getPendingUploadCount() > 0) ++framesWaitingForUploads;
        harness.step();
    }
    ASSERT_TRUE(layer->getPlayButton()->isEnabled());
    EXPECT_EQ(textures->getPendingUploadCount(), 0u);
    // Shows that the button really was held back; otherwise the empty upload queue could be mere
    // luck.
    EXPECT_GE(framesWaitingForUploads, 2);
    auto* frames = engine::SpriteFrameCache::getInstance();
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded("main_gameimage_10.plist"));
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded("main_gameimage_11.plist"));
    // Sheet 9 belongs to the group of stage 4 and must not come along.
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded("main_gameimage_9.plist"));
    EXPECT_NE(textures->getTextureForKey("main_gameimage_10.png"), nullptr);
    EXPECT_NE(textures->getTextureForKey("main_gameimage_11.png"), nullptr);

    RefPtr<PauseLayer> pause = PauseLayer::create(static_cast<PauseDelegate*>(nullptr), false);
    ASSERT_TRUE(pause);
    for (const char* name :
         {"main_btn_backgame.png", "main_btn_backtitle.png", "main_btn_abc.png", "loading_gage.png"})
        EXPECT_NE(frames->getSpriteFrameByName(name), nullptr) << name;
}

}  // namespace
