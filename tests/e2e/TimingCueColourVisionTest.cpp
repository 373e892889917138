// The timing cue as colour-blind players see it: real match frames drawn by
// the GL backend while the ball crosses the hitting bands, seen through the
// simulations of the three dichromacies, must keep the perfect ball apart
// from the field behind it and from the bands beside it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Autoplay/AutoplayRunner.h"
#include "Autoplay/EventLog.h"
#include "Autoplay/HeadlessGame.h"
#include "Autoplay/PlayerModel.h"
#include "BallSprite.h"
#include "ColourVision.h"
#include "GameLayer.h"
#include "GameScene.h"
#include "engine/core/Director.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/sprites/Image.h"
#include "engine/testing/Harness.h"

namespace fs = std::filesystem;
using colour::Vision;

namespace {

constexpr int kFrameW = 640, kFrameH = 1136;
// Apart at a glance: ΔE 20 is far past "clearly different" for a patch this small.
constexpr double kApart = 20;

struct Shot {
    std::vector<uint8_t> rgba;
    int zone = -1;         // the ball's band; -1 for the field with no ball shown
    float cx = 0, cy = 0;  // the ball's centre, pixels from the top left
    float radius = 0;      // what the cue can cover, pixels
};

// Frames of one match from a fresh install, by the perfect player: for each
// pitch, one frame of the empty field before the throw and every frame of the
// ball's flight through the bands until it is hit.
struct Pitch {
    std::vector<Shot> shots;
    bool hasField() const { return !shots.empty() && shots.front().zone == -1; }
    const Shot* middleOf(int zone) const {
        std::vector<const Shot*> in;
        for (const Shot& s : shots)
            if (s.zone == zone) in.push_back(&s);
        return in.empty() ? nullptr : in[in.size() / 2];
    }
};

class BandRecorder {
public:
    explicit BandRecorder(engine::GLRenderBackend* gl, engine::Renderer* renderer)
        : gl_(gl), renderer_(renderer) {}

    void watch() {
        BallSprite* ball = currentBall();
        if (!ball) return;
        const int zone = ball->getTag();
        // Once hit, the ball keeps its band's tag on its way out: not a pitch any more.
        const bool inBand = ball->isVisible() && !currentLayer()->getIsReturn() &&
                            zone >= GameLayer::kZoneEarly && zone <= GameLayer::kZoneLittleLate;
        if (inBand) {
            inFlight_ = true;
            shoot(*ball);
        } else if (!ball->isVisible() && (inFlight_ || pitches.empty())) {
            // Waiting for the next throw: the field as it is behind the ball.
            inFlight_ = false;
            pitches.emplace_back();
            shoot(*ball);
        }
    }

    std::vector<Pitch> pitches;

private:
    static GameLayer* currentLayer() {
        auto* match = dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
        return match && match->getIsGameStart() ? match->getGameLayer() : nullptr;
    }
    static BallSprite* currentBall() {
        GameLayer* layer = currentLayer();
        return layer ? layer->getBallSprite() : nullptr;
    }

    // The frame as the player sees it now, drawn by GL, and where the ball is in it.
    void shoot(BallSprite& ball) {
        Shot shot;
        gl_->captureNextFrame([&shot](std::vector<uint8_t> rgba, int, int) { shot.rgba = std::move(rgba); });
        engine::Director::getInstance()->drawScene(*renderer_);
        if (shot.rgba.empty() || pitches.empty()) return;
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        const float px = kFrameW / win.width, py = kFrameH / win.height;
        const engine::Size size = ball.getContentSize();
        const engine::Vec2 centre = ball.convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        shot.cx = centre.x * px;
        shot.cy = kFrameH - centre.y * py;
        // The ring's reach, or as far as it would reach where it is not drawn.
        const float ring = ball.getRingSprite()->getContentSize().width;
        shot.radius = 0.5f * (ring > 0 ? ring : 1.75f * size.width) * ball.getScale() * px;
        shot.zone = ball.isVisible() ? ball.getTag() : -1;
        pitches.back().shots.push_back(std::move(shot));
    }

    engine::GLRenderBackend* gl_;
    engine::Renderer* renderer_;
    bool inFlight_ = false;
};

// Mean CIEDE2000 difference, pixel by pixel, of two discs of the same size,
// as seen with `vision`.
double discDifference(const Shot& a, const Shot& b, float radius, float bx, float by, Vision vision) {
    double sum = 0;
    int n = 0;
    const int r = static_cast<int>(radius);
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            if (dx * dx + dy * dy > r * r) continue;
            const int ax = static_cast<int>(a.cx) + dx, ay = static_cast<int>(a.cy) + dy;
            const int qx = static_cast<int>(bx) + dx, qy = static_cast<int>(by) + dy;
            if (ax < 0 || ay < 0 || qx < 0 || qy < 0 || ax >= kFrameW || qx >= kFrameW || ay >= kFrameH ||
                qy >= kFrameH)
                continue;
            const uint8_t* p = &a.rgba[(static_cast<size_t>(ay) * kFrameW + ax) * 4];
            const uint8_t* q = &b.rgba[(static_cast<size_t>(qy) * kFrameW + qx) * 4];
            const colour::Lab lp =
                colour::labOf(colour::simulate(vision, colour::linearOf(p[0], p[1], p[2])));
            const colour::Lab lq =
                colour::labOf(colour::simulate(vision, colour::linearOf(q[0], q[1], q[2])));
            sum += colour::deltaE2000(lp, lq);
            ++n;
        }
    return n ? sum / n : 0;
}

// Known pairs from Sharma, Wu and Dalal's test data.
TEST(ColourDifference, CiedeTwoThousandMatchesThePublishedPairs) {
    const struct {
        colour::Lab p, q;
        double expected;
    } pairs[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, 0, 0}, {50, -1, 2}, 2.3669},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    };
    for (const auto& pair : pairs) {
        EXPECT_NEAR(colour::deltaE2000(pair.p, pair.q), pair.expected, 1e-4);
        EXPECT_NEAR(colour::deltaE2000(pair.q, pair.p), pair.expected, 1e-4);
    }
}

// Pure red and green, the classic confusion, collapse for the red-green
// dichromacies and stay apart for the others.
TEST(ColourDifference, RedAndGreenMergeOnlyForRedGreenDeficiencies) {
    const colour::Rgb red = colour::linearOf(200, 40, 30), green = colour::linearOf(90, 140, 30);
    auto apart = [&](Vision v) {
        return colour::deltaE2000(colour::labOf(colour::simulate(v, red)),
                                  colour::labOf(colour::simulate(v, green)));
    };
    EXPECT_GT(apart(Vision::Normal), 40);
    EXPECT_GT(apart(Vision::Tritanopia), 30);
    EXPECT_LT(apart(Vision::Deuteranopia), 15);
    EXPECT_LT(apart(Vision::Protanopia), 20);
}

TEST(TimingCueColourVision, ThePerfectBallStandsApartFromTheFieldAndTheBandsBeside) {
    std::string error;
    std::unique_ptr<engine::GLContext> context = engine::GLContext::create(kFrameW, kFrameH, &error);
    if (!context) GTEST_SKIP() << "no GL context: " << error;

    const fs::path dir = fs::path(STROVELLE_TEST_BINARY_DIR) / "timing_cue";
    fs::remove_all(dir);
    fs::create_directories(dir);
    HeadlessGame game({STROVELLE_RESOURCES_DIR, (dir / "store.sqlite").string(), dir.string()});
    // The game runs on the null backend; GL draws only the frames looked at.
    auto backend = engine::GLRenderBackend::create();
    ASSERT_TRUE(backend);
    engine::GLRenderBackend* gl = backend.get();
    engine::Renderer glRenderer(std::move(backend));
    BandRecorder recorder(gl, &glRenderer);
    ASSERT_TRUE(game.launch());
    EventLog log;
    const PlayerPreset perfect = PlayerModel::presetNamed("perfect").value();
    ASSERT_TRUE(AutoplayRunner::playMatches(game, perfect, 1, log, 1, [&] { recorder.watch(); }));

    // The first pitch after the tutorial's held one that crossed every band
    // before the hit: the middle frame of each band, and the field before it.
    const Pitch* pitch = nullptr;
    for (size_t k = 1; k < recorder.pitches.size() && !pitch; ++k) {
        const Pitch& p = recorder.pitches[k];
        if (p.hasField() && p.middleOf(GameLayer::kZoneEarly) && p.middleOf(GameLayer::kZoneLittleEarly) &&
            p.middleOf(GameLayer::kZonePerfect))
            pitch = &p;
    }
    ASSERT_NE(pitch, nullptr) << "no pitch crossed the bands in " << recorder.pitches.size() << " pitches";
    const Shot& field = pitch->shots.front();
    const Shot& early = *pitch->middleOf(GameLayer::kZoneEarly);
    const Shot& near = *pitch->middleOf(GameLayer::kZoneLittleEarly);
    const Shot& perfectShot = *pitch->middleOf(GameLayer::kZonePerfect);
    const float r = perfectShot.radius;
    ASSERT_GT(r, 4.0f);
    // For a look: the frames the bands were judged on.
    for (const auto& [name, shot] : {std::pair{"field", &field}, std::pair{"early", &early},
                                     std::pair{"near", &near}, std::pair{"perfect", &perfectShot}}) {
        engine::RefPtr<engine::Image> picture = engine::Image::create();
        if (picture->initWithRawData(shot->rgba, kFrameW, kFrameH, true))
            picture->saveToFile((dir / (std::string(name) + ".png")).string());
    }

    for (Vision v : {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia}) {
        SCOPED_TRACE(colour::nameOf(v));
        // The field: the same place on the frame with no ball.
        const double fromField = discDifference(perfectShot, field, r, perfectShot.cx, perfectShot.cy, v);
        // The bands: the ball in each, centred on it.
        const double fromNear = discDifference(perfectShot, near, r, near.cx, near.cy, v);
        const double nearFromEarly = discDifference(near, early, r, early.cx, early.cy, v);
        std::printf("%-14s perfect/field %5.1f  perfect/a little early %5.1f  a little early/early %5.1f\n",
                    colour::nameOf(v), fromField, fromNear, nearFromEarly);
        EXPECT_GE(fromField, kApart);
        EXPECT_GE(fromNear, kApart);
        EXPECT_GE(nearFromEarly, kApart / 2) << "a little early must not look like early";
    }
}

}  // namespace
