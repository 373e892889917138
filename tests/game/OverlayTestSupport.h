#pragma once
// A running scene for overlay tests: the harness (320 x 568 points unless
// told otherwise), a throw-away store and resource root, silent audio that
// records plays, the log captured, and sprite sheets written on the fly.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameTestEnvironment.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Scene.h"
#include "engine/testing/Harness.h"

namespace engine {
class MenuItem;
class Node;
class Sprite;
}  // namespace engine

struct FrameSpec {
    std::string name;
    float width;  // points
    float height;
};

class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Starts over on a screen of another shape.
    void restartWith(const engine::Harness::Options& options);

    // Writes "<base>.png" and "<base>.plist" under the resource root; frames
    // overlap near the top-left corner of the picture, at content scale 2.
    void writeSheet(const std::string& base, const std::vector<FrameSpec>& frames) const;
    // Every frame the overlays name, in one sheet ("overlay_kit"), loaded.
    void loadOverlayFrames() const;

    // Where a node's centre is on the screen.
    static engine::Vec2 centreOf(const engine::Node* node);
    static void expectAt(const engine::Node* node, engine::Vec2 expected);
    void tapOn(const engine::Node* node);
    void tapAt(engine::Vec2 point) { harness->tap(point); }
    void advance(float seconds) { harness->advance(seconds); }

    static bool shows(const engine::Sprite* sprite, const std::string& frameName);
    // Effect files played so far, in order.
    std::vector<std::string> effectsPlayed() const;
    size_t logLinesContaining(const std::string& text) const;

    std::unique_ptr<GameTestEnvironment> env;
    std::unique_ptr<engine::Harness> harness;
    engine::NullAudioBackend* audio = nullptr;
    engine::RefPtr<engine::Scene> scene;
    std::vector<std::string> logLines;
};
