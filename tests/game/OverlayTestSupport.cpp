/*
 * Gives each overlay test a fresh harness, store, audio backend and empty running scene, and
 * offers helpers to draw, tap and inspect nodes in it. SetUp goes through restartWith, which first
 * runs TearDown, so a test can also start over halfway with other screen options. Sprite sheets
 * are written to the temporary resource root as a picture and a plist, then loaded through the
 * sprite frame cache. The remaining helpers turn nodes into screen points and read back the
 * recorded effects and log lines.
 */
#include "OverlayTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "SoundManager.h"
#include "Utils/GameViewHelper.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/sprites/Image.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"

namespace fs = std::filesystem;

void OverlayTest::SetUp() { restartWith(engine::Harness::Options{}); }

// Nodes, frames and files from before the call belong to the old scene and root, so a test must
// build and load them again.
void OverlayTest::restartWith(const engine::Harness::Options& options) {
    // Also runs on the very first SetUp, when the members are still empty; resetting an empty
    // pointer does nothing.
    TearDown();
    // Cleared after the tear-down, so lines logged while the old world closes are not counted in
    // the new one.
    logLines.clear();
    engine::setLogToStderr(false);
    // Set before the environment and harness are built, so that their start-up lines are captured
    // too.
    engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    env = std::make_unique<GameTestEnvironment>();
    harness = std::make_unique<engine::Harness>(options);
    GameViewHelper::resetCachesForTesting();
    SoundManager::destroyInstance();
    engine::AudioEngine::destroyInstance();
    auto backend = std::make_unique<engine::NullAudioBackend>();
    // A borrowed pointer: the audio engine owns the backend once it is moved in.
    audio = backend.get();
    engine::AudioEngine::getInstance()->setBackend(std::move(backend));
    scene = engine::Scene::create();
    harness->runScene(scene);
}

// Takes things down in reverse: the scene before the harness that runs it, and the environment
// after both. The log sink goes last, so it still catches what the tear-down logs, but it must go,
// as it writes into this fixture.
void OverlayTest::TearDown() {
    scene = nullptr;
    harness.reset();
    SoundManager::destroyInstance();
    engine::AudioEngine::destroyInstance();
    audio = nullptr;
    env.reset();
    GameViewHelper::resetCachesForTesting();
    engine::setLogSink(nullptr);
    engine::setLogToStderr(true);
}

void OverlayTest::writeSheet(const std::string& base, const std::vector<FrameSpec>& frames) const {
    // Frame i starts i pixels from the left, so no two frames look the same.
    int width = 2, height = 2;
    // Starting from 2 x 2 keeps the picture valid for an empty list. Sizes are doubled from points
    // to pixels.
    for (const FrameSpec& f : frames) {
        width = std::max(width, static_cast<int>(f.width * 2));
        height = std::max(height, static_cast<int>(f.height * 2));
    }
    // One extra column per frame leaves room for the shifts. The overlay kit has 48 frames and a
    // widest one of 640 pixels, giving 688; the last frame starts at 47.
    width += static_cast<int>(frames.size());
    const fs::path png = env->root() / "data" / (base + ".png");
    fs::create_directories(png.parent_path());
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0xff);
    engine::RefPtr<engine::Image> image = engine::Image::create();
    // A failed ASSERT_TRUE returns from this method only: no plist is written, and the caller
    // carries on.
    ASSERT_TRUE(image->initWithRawData(std::move(pixels), width, height, false));
    ASSERT_TRUE(image->saveToFile(png.string()));

    std::ofstream plist(env->root() / "data" / (base + ".plist"));
    plist
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>";
    int left = 0;
    for (const FrameSpec& f : frames) {
        // A 12 x 12 point frame becomes {24,24}. The shift in left keeps frames of equal size,
        // such as the two help buttons, from sharing one rectangle, which shows needs to tell them
        // apart.
        const int w = static_cast<int>(f.width * 2), h = static_cast<int>(f.height * 2);
        const std::string size = "{" + std::to_string(w) + "," + std::to_string(h) + "}";
        plist << "<key>" << f.name << "</key><dict><key>frame</key><string>{{" << left++ << ",0}," << size
              << "}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
              << "<key>sourceSize</key><string>" << size << "</string></dict>";
    }
    // Only the file name is stored, since the picture lies in the same folder as the plist.
    plist << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key>"
          << "<string>" << png.filename().string() << "</string></dict></dict></plist>\n";
}

void OverlayTest::loadOverlayFrames() const {
    std::vector<FrameSpec> frames = {
        {"help_back.png", 320, 480},
        {"help_help.png", 280, 400},
        {"help_btn_left.png", 30, 40},
        {"help_btn_right.png", 30, 40},
        {"help_point.png", 12, 12},
        {"main_sc_frame.png", 300, 260},
        {"main_sc_back.png", 80, 80},
        {"main_sc_text_1.png", 200, 30},
        {"main_sc_text_2.png", 200, 30},
        {"main_sc_text_3.png", 200, 30},
        {"main_select2_frame_item_icon_1.png", 40, 40},
        {"main_select2_frame_item_icon_2.png", 40, 40},
        {"main_tutorial_finger.png", 30, 40},
        {"main_tutorial_back.png", 280, 120},
        {"main_tutorial_text_4.png", 200, 60},
        {"main_tutorial_text_7.png", 200, 60},
        {"main_btn_backgame.png", 100, 40},
        {"main_btn_backtitle.png", 100, 40},
        {"main_btn_abc.png", 120, 36},
        {"title_btn_sound_on.png", 44, 44},
        {"title_btn_sound_off.png", 44, 44},
    };
    for (int box = 1; box <= 3; ++box)
        for (int step = 1; step <= 9; ++step)
            frames.push_back(
                {"main_sc_" + std::to_string(box) + "_" + std::to_string(step) + ".png", 80, 80});
    // The plist is closed when writeSheet returns, so it is complete on disk before the cache
    // reads it.
    writeSheet("overlay_kit", frames);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("overlay_kit.plist");
}

engine::Vec2 OverlayTest::centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

// The tolerance absorbs float rounding in the conversion to screen space.
void OverlayTest::expectAt(const engine::Node* node, engine::Vec2 expected) {
    const engine::Vec2 centre = centreOf(node);
    EXPECT_NEAR(centre.x, expected.x, 1e-3);
    EXPECT_NEAR(centre.y, expected.y, 1e-3);
}

// The tap goes to a screen point, not to the node, so whatever covers the node there can take it.
void OverlayTest::tapOn(const engine::Node* node) { harness->tap(centreOf(node)); }

// A name missing from the cache also answers false, so a check that a frame is not shown cannot
// reveal a misspelt name.
bool OverlayTest::shows(const engine::Sprite* sprite, const std::string& frameName) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    return frame && sprite->isFrameDisplayed(frame);
}

// Folders are stripped, and an effect played twice is listed twice.
std::vector<std::string> OverlayTest::effectsPlayed() const {
    std::vector<std::string> names;
    for (const auto& call : audio->callsNamed("playEffect"))
        names.push_back(fs::path(call.path).filename().string());
    return names;
}

size_t OverlayTest::logLinesContaining(const std::string& text) const {
    return static_cast<size_t>(std::count_if(logLines.begin(), logLines.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    }));
}
