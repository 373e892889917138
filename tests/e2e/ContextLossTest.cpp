// The GL context destroyed and made anew while the game runs, as a phone does
// to a game sent to the background: once the engine is told, the next frames
// are the same, pixel for pixel, as those of a run that kept its context, on
// the loading overlay, in the middle of a pitch and on the result screen.
// Nothing of the atlases is kept on the CPU while the context is gone.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Autoplay/AutoplayRunner.h"
#include "Autoplay/EventLog.h"
#include "Autoplay/HeadlessGame.h"
#include "Autoplay/PlayerModel.h"
#include "BallSprite.h"
#include "GameLayer.h"
#include "GameScene.h"
#include "engine/core/Director.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/sprites/Texture2D.h"
#include "engine/sprites/TextureCache.h"
#include "engine/testing/Harness.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFramesCompared = 3;
constexpr int kFrameW = 640, kFrameH = 1136;

enum class Moment { LoadingOverlay, MidPitch, ResultScreen };

const char* nameOf(Moment moment) {
    switch (moment) {
        case Moment::LoadingOverlay:
            return "loading overlay";
        case Moment::MidPitch:
            return "mid-pitch";
        case Moment::ResultScreen:
            break;
    }
    return "result screen";
}

// Sheets on screen at one moment or another; each must come back from its file.
const char* const kAtlases[] = {"title_gameimage.png", "main_gameimage_12.png", "main_gameimage_1.png"};

struct Frame {
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;
};

struct PlayedRun {
    bool played = false;
    std::map<Moment, int> frameOf;  // the frame each moment came at
    std::map<Moment, std::vector<Frame>> frames;
    // Atlases that still held CPU pixels while the context was gone.
    std::vector<std::string> atlasesHeld;
    int contextsReplaced = 0;
};

fs::path scratch(const std::string& name) {
    fs::path dir = fs::path(STROVELLE_TEST_BINARY_DIR) / "context_loss" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// One match from a fresh install by the perfect player; at each moment the
// context is lost and replaced (or not), then the next frames are read back.
class Player {
public:
    Player(engine::GLContext& context, bool loseContext) : context_(context), loseContext_(loseContext) {}

    PlayedRun play(const std::string& name) {
        const fs::path dir = scratch(name);
        HeadlessGame game({STROVELLE_RESOURCES_DIR, (dir / "store.sqlite").string(), dir.string()});
        auto backend = engine::GLRenderBackend::create();
        if (!backend) return std::move(run_);
        gl_ = backend.get();
        game.harness().director()->getRenderer()->setBackend(std::move(backend));
        if (!game.launch()) return std::move(run_);
        EventLog log;
        const PlayerPreset perfect = PlayerModel::presetNamed("perfect").value();
        run_.played = AutoplayRunner::playMatches(game, perfect, 4, log, 1, [this] { watch(); });
        if (run_.played) {
            reach(Moment::ResultScreen);
            for (int k = 0; k < kFramesCompared; ++k) {
                captureNext();
                game.harness().step();
            }
        }
        return std::move(run_);
    }

private:
    void watch() {
        ++frame_;
        captureNext();
        if (capturesLeft_ > 0) return;
        if (!reached(Moment::LoadingOverlay) &&
            engine::TextureCache::getInstance()->getPendingAsyncCount() > 0) {
            reach(Moment::LoadingOverlay);
        } else if (!reached(Moment::MidPitch) && pitchInFlight()) {
            reach(Moment::MidPitch);
        }
    }

    bool reached(Moment moment) const { return run_.frameOf.count(moment) > 0; }

    void reach(Moment moment) {
        run_.frameOf[moment] = frame_;
        moment_ = moment;
        capturesLeft_ = kFramesCompared;
        if (loseContext_) replaceContext();
        captureNext();
    }

    // A ball thrown and still above the hitting bands, some frames into its flight.
    bool pitchInFlight() {
        auto* match = dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
        GameLayer* layer = match && match->getIsGameStart() ? match->getGameLayer() : nullptr;
        BallSprite* ball = layer ? layer->getBallSprite() : nullptr;
        const bool flying = ball && ball->isVisible() && ball->getTag() == GameLayer::kZoneTooEarly &&
                            lastBallY_ > ball->getPositionY();
        lastBallY_ = ball ? ball->getPositionY() : -1;
        flightFrames_ = flying ? flightFrames_ + 1 : 0;
        return flightFrames_ >= 10;
    }

    void replaceContext() {
        engine::Director* director = engine::Director::getInstance();
        director->onContextLost();
        std::string error;
        ASSERT_TRUE(context_.replaceContext(&error)) << error;
        for (const char* atlas : kAtlases) {
            engine::Texture2D* texture = engine::TextureCache::getInstance()->getTextureForKey(atlas);
            if (texture && !texture->getPixels().empty()) run_.atlasesHeld.emplace_back(atlas);
        }
        ASSERT_TRUE(director->onContextRestored());
        ++run_.contextsReplaced;
    }

    void captureNext() {
        if (capturesLeft_ <= 0) return;
        --capturesLeft_;
        std::vector<Frame>* frames = &run_.frames[moment_];
        gl_->captureNextFrame([frames](std::vector<uint8_t> rgba, int w, int h) {
            frames->push_back(Frame{std::move(rgba), w, h});
        });
    }

    engine::GLContext& context_;
    const bool loseContext_;
    engine::GLRenderBackend* gl_ = nullptr;
    PlayedRun run_;
    int frame_ = 0;
    Moment moment_ = Moment::LoadingOverlay;
    int capturesLeft_ = 0;
    float lastBallY_ = -1;
    int flightFrames_ = 0;
};

size_t pixelsDiffering(const Frame& a, const Frame& b) {
    size_t n = 0;
    for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4)
        n += a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2];
    return n;
}

// Distinct colours, so two blank frames do not pass for a match.
size_t coloursIn(const Frame& frame) {
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < frame.rgba.size() && colours.size() < 1000; i += size_t{4} * 7)
        colours.insert(uint32_t(frame.rgba[i]) << 16 | uint32_t(frame.rgba[i + 1]) << 8 | frame.rgba[i + 2]);
    return colours.size();
}

TEST(ContextLossTest, TheFramesAfterANewContextMatchARunThatKeptItsOwn) {
    std::string error;
    std::unique_ptr<engine::GLContext> context = engine::GLContext::create(kFrameW, kFrameH, &error);
    if (!context) GTEST_SKIP() << "no GL context: " << error;

    const PlayedRun kept = Player(*context, false).play("kept");
    const PlayedRun lost = Player(*context, true).play("lost");
    ASSERT_TRUE(kept.played);
    ASSERT_TRUE(lost.played);
    EXPECT_EQ(lost.contextsReplaced, 3);
    EXPECT_TRUE(lost.atlasesHeld.empty())
        << "held pixels while the context was gone: " << lost.atlasesHeld.front();

    for (Moment moment : {Moment::LoadingOverlay, Moment::MidPitch, Moment::ResultScreen}) {
        SCOPED_TRACE(nameOf(moment));
        ASSERT_TRUE(kept.frameOf.count(moment)) << "the run never came to this moment";
        ASSERT_EQ(lost.frameOf.at(moment), kept.frameOf.at(moment)) << "the two runs went apart before it";
        const std::vector<Frame>& before = kept.frames.at(moment);
        const std::vector<Frame>& after = lost.frames.at(moment);
        ASSERT_EQ(before.size(), size_t(kFramesCompared));
        ASSERT_EQ(after.size(), size_t(kFramesCompared));
        for (int k = 0; k < kFramesCompared; ++k) {
            SCOPED_TRACE("frame " + std::to_string(k + 1) + " after");
            ASSERT_EQ(after[k].width, kFrameW);
            ASSERT_EQ(after[k].height, kFrameH);
            EXPECT_GT(coloursIn(before[k]), 20u) << "a frame with hardly anything drawn proves nothing";
            EXPECT_EQ(pixelsDiffering(before[k], after[k]), 0u);
        }
    }
}

}  // namespace
