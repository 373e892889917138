// One tap script, the same taps at the same times, replayed on screens of
// different shapes: the game judges every tap alike, so the matches are the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Autoplay/BalanceReport.h"
#include "Autoplay/EventLog.h"
#include "Autoplay/HeadlessGame.h"
#include "Autoplay/MatchBot.h"
#include "Autoplay/PlayerModel.h"
#include "BallSprite.h"
#include "GameLayer.h"
#include "GameScene.h"
#include "engine/core/Director.h"
#include "engine/testing/Harness.h"

namespace fs = std::filesystem;

namespace {

struct Tap {
    int frame;    // frames since the match scene first ran
    double atMs;  // the touch's stamp, since that frame
};

struct Shape {
    const char* name;
    int width, height;
};

struct Played {
    std::string log;
    std::vector<Tap> taps;
    int hits = 0;
};

// A stage-three match: straight and trick paths at every speed.
constexpr int kMatch = 12;
constexpr uint32_t kSeed = 4242;
constexpr int kFrameLimit = 60 * 240;

// Plays the match on a screen; with no script, an expert player taps and its
// taps are recorded; with one, exactly its taps are made. The log holds what
// the game decided, pitch by pitch.
Played play(const Shape& shape, const std::vector<Tap>* script) {
    const fs::path dir = fs::path(STROVELLE_TEST_BINARY_DIR) / "shape_replay" / shape.name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    HeadlessGame game(
        {STROVELLE_RESOURCES_DIR, (dir / "store.sqlite").string(), dir.string(), shape.width, shape.height});
    Played played;
    if (!game.launch()) {
        ADD_FAILURE() << shape.name << ": the game did not launch";
        return played;
    }
    engine::RefPtr<GameScene> scene = BalanceReport::openMatch(game, kMatch, kSeed);
    if (!scene) {
        ADD_FAILURE() << shape.name << ": no match scene";
        return played;
    }
    engine::Harness& harness = game.harness();
    harness.runScene(scene);

    int frame = 0;
    double startMs = -1;
    const TapOutput recordAndTap = [&](engine::Vec2 point, double timeMs) {
        played.taps.push_back({frame, timeMs < 0 ? -1 : timeMs - startMs});
        harness.touchDown(point, 0, timeMs);
        harness.touchUp(point, 0, timeMs);
    };
    PlayerModel model(PlayerModel::presetNamed("expert").value(), 99);
    EventLog silent;
    MatchBot bot(recordAndTap, model, silent);
    bot.begin(scene.get());

    std::ostringstream text;
    EventLog log(&text);
    bool wasOpen = false;
    int hits = 0;
    size_t next = 0;
    for (; frame < kFrameLimit;) {
        harness.step();
        ++frame;
        if (startMs < 0) startMs = harness.director()->getFrameClockMs();
        GameLayer* layer = scene->getGameLayer();
        if (!script) {
            bot.afterFrame();
        } else {
            for (; next < script->size() && (*script)[next].frame == frame; ++next) {
                const Tap& tap = (*script)[next];
                const engine::Vec2 point(160, 100);
                const double at = tap.atMs < 0 ? -1 : startMs + tap.atMs;
                harness.touchDown(point, 0, at);
                harness.touchUp(point, 0, at);
            }
        }
        if (layer->getIsTap() && !wasOpen)
            log.write(EventLog::Record("pitch")
                          .add("path", layer->getPathTypeNow())
                          .add("flightTime", static_cast<double>(layer->getSpeedBall())));
        wasOpen = layer->getIsTap();
        if (layer->getHitCount() != hits) {
            hits = layer->getHitCount();
            log.write(EventLog::Record("hit")
                          .add("zone", layer->getBallSprite()->getTag())
                          .add("distance", layer->getDistance())
                          .add("readout", layer->getHit())
                          .add("damage", layer->getDamage())
                          .add("direction", layer->getHitDirection()));
        }
        if (layer->getIsGameOver()) {
            log.write(EventLog::Record("end").add("won", scene->getPercentTarget() <= 0).add("hits", hits));
            break;
        }
    }
    played.log = text.str();
    played.hits = hits;
    return played;
}

TEST(ShapeReplayTest, OneTapScriptGivesTheSameJudgementsOnEveryShape) {
    const Shape recorded{"9x16", 640, 1136};
    const Played original = play(recorded, nullptr);
    ASSERT_GE(original.hits, 3) << original.log;
    ASSERT_NE(original.log.find("\"event\":\"end\""), std::string::npos) << original.log;

    for (const Shape& shape : {Shape{"3x4", 768, 1024}, Shape{"2x3", 640, 960}, Shape{"9x16", 720, 1280},
                               Shape{"9x21", 1080, 2520}}) {
        SCOPED_TRACE(shape.name);
        const Played replay = play(shape, &original.taps);
        EXPECT_EQ(replay.log, original.log);
    }
}

}  // namespace
