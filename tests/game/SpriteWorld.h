/*
 * Builds the world in a fixed order: harness, null audio backend, a fresh SoundManager, the atlas,
 * then a scene that is run and stepped once. Tests add their nodes to that scene and use the
 * helpers to compare sprite frames and count sounds and log lines. The destructor lets go of the
 * scene and the audio singletons before the members are destroyed.
 */
#pragma once
// A running scene for the ball and character tests: the harness on a
// 320 x 480 point window (so the art scale is not 1), the fixture atlas
// loaded, sounds recorded by the null audio backend and the log captured.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameTestEnvironment.h"
#include "SoundManager.h"
#include "engine/IoTestHelpers.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/testing/Harness.h"

class SpriteWorld : public ::testing::Test {
protected:
    // Static because the constructor calls it while initialising the harness, before the object is
    // complete.
    static engine::Harness::Options options() {
        engine::Harness::Options o;
        o.frameSize = {640, 960};
        return o;
    }

    SpriteWorld() : harness(options()) {
        auto owned = std::make_unique<engine::NullAudioBackend>();
        // The engine owns the backend from the next line on; this pointer is just for reading its
        // calls.
        audio = owned.get();
        engine::AudioEngine::getInstance()->setBackend(std::move(owned));
        SoundManager::destroyInstance();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(STROVELLE_TEST_DATA_DIR
                                                                         "/game/characters.plist");
        scene = engine::Scene::create();
        harness.runScene(scene);
        harness.step();
    }

    ~SpriteWorld() override {
        // Releases the scene while the harness is still alive.
        scene = nullptr;
        SoundManager::destroyInstance();
        engine::AudioEngine::destroyInstance();
    }

    static engine::SpriteFrame* frame(const std::string& name) {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }
    static bool shows(const engine::Sprite* sprite, const std::string& name) {
        return sprite->getSpriteFrame() == frame(name);
    }
    size_t soundsPlayed(const std::string& file) const {
        size_t n = 0;
        for (const auto& call : audio->callsNamed("playEffect"))
            n += call.path.size() >= file.size() &&
                 call.path.compare(call.path.size() - file.size(), file.size(), file) == 0;
        return n;
    }
    size_t linesContaining(const std::string& text) const {
        size_t n = 0;
        // Counts lines, so a line holding the text twice adds 1.
        for (const std::string& line : logs.lines) n += line.find(text) != std::string::npos;
        return n;
    }

    // Declaration order matters: the log capture and the environment are built before the harness
    // and destroyed after it.
    iotest::LogCapture logs;
    GameTestEnvironment env;
    engine::Harness harness;
    engine::NullAudioBackend* audio = nullptr;
    engine::RefPtr<engine::Scene> scene;
};
