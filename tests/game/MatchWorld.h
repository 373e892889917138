#pragma once
// A whole match under the harness: a 320 x 568 point window (art scale 1),
// every frame the match names registered from one small texture with the
// sizes of the real art, the real bitmap fonts, level tables set in code,
// sounds recorded, the random source scripted, and stand-in scenes for the
// screens a match leads to.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BallSprite.h"
#include "DataHelper.h"
#include "GameLayer.h"
#include "GameScene.h"
#include "GameTestEnvironment.h"
#include "InputLayer.h"
#include "LevelModel.h"
#include "SoundManager.h"
#include "engine/IoTestHelpers.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/testing/Harness.h"

class MatchWorld : public ::testing::Test {
protected:
    static constexpr float kWinW = 320, kWinH = 568;
    // Flight time of the slow class: slow enough that every quarter of every
    // hitting zone holds the ball for a few frames.
    static constexpr float kSlowFlight = 6.0f;

    MatchWorld();
    ~MatchWorld() override;

    // Every level: these hit points, path 1 only, slow only (unless changed).
    void setLevels(int hp, std::vector<int> pathRate = {}, std::vector<int> speedRate = {});
    void setSpeeds(std::vector<float> speeds);

    // Builds the scene and runs it; answers null when it could not be built.
    GameScene* openMatch();
    // Opens the match and steps until the first pitch is thrown.
    GameScene* startMatch();
    GameLayer* layer() const { return scene_ ? scene_->getGameLayer() : nullptr; }
    BallSprite* ball() const { return layer()->getBallSprite(); }

    bool stepUntil(const std::function<bool()>& done, int maxFrames = 60 * 30) {
        return harness.stepUntil(done, maxFrames);
    }
    // Steps until the ball is tagged `zone` and lies in the closed `quarter`
    // (1 lowest .. 4) of that zone's band, or any height of it for quarter 0.
    bool stepToZone(int zone, int quarter = 0);
    void tap() { tapAt(engine::Vec2(100, 100)); }
    void tapAt(engine::Vec2 point);

    // The child of `parent` showing the named frame (at z-order `z` when given).
    static engine::Sprite* childShowing(engine::Node* parent, const std::string& frame, int z = kAnyZ);
    static constexpr int kAnyZ = -100000;
    // Presses and releases over the middle of a node (a button).
    void tapNode(engine::Node* node);

    size_t soundsPlayed(const std::string& file) const;
    size_t musicPlays(const std::string& file) const;
    size_t linesContaining(const std::string& text) const;
    engine::Scene* runningScene() const { return engine::Director::getInstance()->getRunningScene(); }
    // The scene under a finished fade, or the running scene.
    engine::Scene* sceneShown() const;

    // Queued 32-bit draws come first; afterwards every draw is 0 (so
    // getRandInt(min, max) answers min).
    std::deque<uint32_t> randoms;

    iotest::LogCapture logs;
    GameTestEnvironment env;
    engine::Harness harness;
    engine::NullAudioBackend* audio = nullptr;
    engine::RefPtr<GameScene> scene_;
    int pauseLayersMade = 0;
    int selectItemLayersMade = 0;
    std::vector<std::string> scenesMade;  // "title", "clear" in the order asked
};
