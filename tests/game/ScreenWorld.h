#pragma once
// The game's screens on the headless harness: the real content (sheets,
// tables, fonts), a throw-away settings store, silent audio that records what
// plays, the clock seam and the log captured. Shared by the game and e2e tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "Autoplay/GameSingletons.h"
#include "DataHelper.h"
#include "GameScene.h"
#include "Screens.h"
#include "SoundManager.h"
#include "Utils/GameViewHelper.h"
#include "engine/IoTestHelpers.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Value.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/TransitionScene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/TargetPlatform.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/testing/Harness.h"
#include "engine/ui/MenuItem.h"

class ScreenWorld : public ::testing::Test {
protected:
    static engine::Harness::Options portrait(float width = 640, float height = 1136) {
        engine::Harness::Options o;
        o.frameSize = {width, height};
        return o;
    }

    ScreenWorld() {
        std::random_device rd;
        root_ = std::filesystem::temp_directory_path() / ("strovelle-screens-" + std::to_string(rd()));
        std::filesystem::create_directories(root_);
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setStoreFilePath((root_ / "store.sqlite").string());
        engine::FileUtils::getInstance()->setWritablePath(root_.string() + "/");
        engine::MessageBox::setPresenter(nullptr);
        engine::MessageBox::clearRecorded();
    }

    ~ScreenWorld() override {
        stop();
        engine::setTargetPlatformOverride(std::nullopt);
        engine::MessageBox::clearRecorded();
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // A fresh process on a device of this frame size; nothing runs yet.
    void start(const engine::Harness::Options& options = portrait()) {
        stop();
        harness = std::make_unique<engine::Harness>(options);
        GameViewHelper::resetCachesForTesting();
        auto* files = engine::FileUtils::getInstance();
        files->setDefaultResourceRootPath(STROVELLE_RESOURCES_DIR "/");
        files->setSearchPaths({"particle", "images", "data", "fonts", "sounds"});
        auto owned = std::make_unique<engine::NullAudioBackend>();
        audio = owned.get();
        engine::AudioEngine::getInstance()->setBackend(std::move(owned));
        GameSingletons::resetGameState();
        // The real screens, not a match test's stand-ins.
        Screens::useGameScreens();
        // The sheets the launch step loads.
        for (const char* sheet :
             {"main_gameimage_12.plist", "main_gameimage_enemy.plist", "main_gameimage_select_1.plist",
              "main_gameimage_select_2.plist", "title_gameimage.plist", "ending_gameimage.plist",
              "ending_gameimage_cutin.plist"})
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }

    // start() and the launch step of the application: the title runs.
    void launch(const engine::Harness::Options& options = portrait()) {
        start(options);
        app = std::make_unique<AppDelegate>();
        ASSERT_TRUE(app->applicationDidFinishLaunching());
        harness->step();
    }

    void stop() {
        app.reset();
        harness.reset();
        SoundManager::destroyInstance();
        DataHelper::destroyInstance();
        engine::AudioEngine::destroyInstance();
        audio = nullptr;
        GameViewHelper::resetCachesForTesting();
    }

    // Runs a scene made by the test as the next screen and lets it settle.
    void show(engine::Scene* scene) {
        harness->runScene(retained(scene));
        harness->step(2);
    }

    engine::Scene* running() const { return harness->director()->getRunningScene(); }
    template <typename T>
    T* runningAs() const {
        return dynamic_cast<T*>(running());
    }

    // Plays frames until a scene change (fade included) is over.
    void settle(float seconds = 1.2f) { harness->advance(seconds); }

    // Where a node's centre is on the screen, camera included.
    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    }
    void tapOn(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        harness->tap(centreOf(node));
        harness->step();
    }

    static bool shows(const engine::Sprite* sprite, const std::string& frameName) {
        return sprite && sprite->getSpriteFrame() ==
                             engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    }
    size_t effectsPlayed(const std::string& file) const {
        size_t n = 0;
        for (const auto& call : audio->callsNamed("playEffect"))
            n += call.path.size() >= file.size() &&
                 call.path.compare(call.path.size() - file.size(), file.size(), file) == 0;
        return n;
    }
    size_t linesContaining(const std::string& text) const {
        size_t n = 0;
        for (const std::string& line : logs.lines) n += line.find(text) != std::string::npos;
        return n;
    }
    static engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
    static DataHelper* data() { return DataHelper::getInstance(); }

    iotest::LogCapture logs;
    std::unique_ptr<engine::Harness> harness;
    std::unique_ptr<AppDelegate> app;
    engine::NullAudioBackend* audio = nullptr;

private:
    std::filesystem::path root_;
};
