// Every label a player reads, on the phone the game is laid out for: a
// 6.1-inch 1080 x 2340 screen (the 9:16 layout, its 320 points across, is the
// same width there). The lettering drawn into the art comes with the
// generator's account of it (cap height, colours, its box and what lies
// behind it in the frame); the game is played from a fresh install through
// its screens, and each frame that holds lettering is
// measured at the size it rests at. Where the frame is see-through behind the
// lettering, the screen is drawn once more without it to see what shows there.
// Thresholds: 2 mm cap height; WCAG 2 contrast 4.5:1, or 3:1 for lettering of
// 18 points and up (24 dp, the platform's CSS pixel).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Autoplay/AutoplayRunner.h"
#include "Autoplay/EventLog.h"
#include "Autoplay/HeadlessGame.h"
#include "Autoplay/PlayerModel.h"
#include "ColourVision.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Label.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFrameW = 640, kFrameH = 1136;  // 9:16
// The phone: 2577 pixels on the diagonal over 6.1 inches.
const double kPhonePpi = std::hypot(1080.0, 2340.0) / 6.1;
constexpr double kPixelsPerPoint = 1080.0 / 320.0;
const double kMmPerPoint = kPixelsPerPoint / (kPhonePpi / 25.4);
constexpr double kMinCapMm = 2.0;
// 24 dp (1/160 inch each) in layout points.
const double kLargePoints = 24.0 * (kPhonePpi / 160.0) / kPixelsPerPoint;

struct Lettering {
    std::string frame, text, routine;
    double capPoints = 0, sizePoints = 0, outlinePoints = 0, behindCover = 0;
    std::string fill, fillBottom, outline, behind;
    double left = 0, top = 0, right = 0, bottom = 0;  // in the frame, points from its top left

    std::string name() const { return frame + " \"" + text + "\""; }
    // Lettering outlined by at least an eighth of its cap height is read
    // against its outline, the rest against what is behind it.
    bool halo() const { return outlinePoints >= capPoints / 8; }
    // The frame is see-through behind it: the screen shows through.
    bool needsScreen() const { return !halo() && behindCover < 0.9; }
};

colour::Rgb rgbOf(const std::string& hex) {
    const unsigned v = static_cast<unsigned>(std::stoul(hex, nullptr, 16));
    return colour::linearOf(uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v));
}

std::vector<Lettering> readLettering() {
    std::map<std::string, std::string> routines;
    std::ifstream frames(STROVELLE_RESOURCES_DIR "/images/frames.txt");
    for (std::string line; std::getline(frames, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        std::string name, sheet, w, h, routine;
        in >> name >> sheet >> w >> h >> routine;
        routines[name] = routine;
    }
    std::vector<Lettering> all;
    std::ifstream texts(STROVELLE_RESOURCES_DIR "/../docs/contact/texts.tsv");
    for (std::string line; std::getline(texts, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::istringstream in(line);
        for (std::string field; std::getline(in, field, '\t');) f.push_back(field);
        if (f.size() != 14) continue;
        Lettering l;
        l.frame = f[0];
        l.text = f[1];
        l.routine = routines[f[0]];
        l.capPoints = std::stod(f[2]);
        l.sizePoints = std::stod(f[3]);
        l.outlinePoints = std::stod(f[4]);
        l.fill = f[5];
        l.fillBottom = f[6];
        l.outline = f[7];
        l.behind = f[8];
        l.behindCover = std::stod(f[9]);
        l.left = std::stod(f[10]);
        l.top = std::stod(f[11]);
        l.right = std::stod(f[12]);
        l.bottom = std::stod(f[13]);
        all.push_back(l);
    }
    return all;
}

// Lettering that is scenery, not a label: numbers and letters on the players'
// shirts and caps, the park's fence marks, and the logo (a logotype).
bool isScenery(const Lettering& l) {
    static const std::set<std::string> figures = {"pitcher",  "fielder", "catcher",   "batter",
                                                  "portrait", "park",    "titleBack", "logo"};
    if (figures.count(l.routine)) return true;
    // The cut-ins' shirts: their caption is a label, the shirt letter is not.
    return l.routine == "cutin" && l.text.size() <= 2;
}

struct Sighting {
    int count = 0;
    std::map<const Lettering*, colour::Rgb> screenBehind;  // for see-through lettering
};

// Walks the screen every few frames: how large each lettered frame is shown,
// and for see-through lettering, what the screen shows behind it.
class LetteringWatcher {
public:
    LetteringWatcher(const std::vector<Lettering>& lettering, engine::GLRenderBackend* gl,
                     engine::Renderer* renderer)
        : gl_(gl), renderer_(renderer) {
        for (const Lettering& l : lettering)
            if (!isScenery(l)) byName_[l.frame].push_back(&l);
    }

    void watch() {
        if (++frame_ % 4) return;
        engine::Director* director = engine::Director::getInstance();
        byFrame_.clear();
        for (const auto& [name, records] : byName_)
            if (engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
                byFrame_[f] = name;
        found_.clear();
        if (engine::Scene* scene = director->getRunningScene()) visit(scene, director->getWinSize());
        for (const Found& f : found_) {
            Sighting& s = seen_[f.name][f.scaleKey];
            ++s.count;
            for (const Lettering* l : byName_[f.name])
                if (l->needsScreen() && !s.screenBehind.count(l))
                    s.screenBehind[l] = screenBehind(f.sprite, *l);
        }
    }

    // The scale a frame rests at: the one it was seen at most often.
    const Sighting* resting(const std::string& frame, double* scale) const {
        auto it = seen_.find(frame);
        if (it == seen_.end()) return nullptr;
        const Sighting* best = nullptr;
        for (const auto& [key, s] : it->second)
            if (!best || s.count > best->count) {
                best = &s;
                *scale = key / 100.0;
            }
        return best;
    }

    double smallestLabelCapPoints = 1e9;
    std::string smallestLabel;

private:
    struct Found {
        engine::Sprite* sprite;
        std::string name;
        int scaleKey;
    };

    void visit(engine::Node* node, engine::Size win) {
        if (!node->isVisible()) return;
        const engine::AffineTransform t = node->getNodeToWorldTransform();
        const double scale = std::hypot(t.c, t.d);
        if (auto* label = dynamic_cast<engine::Label*>(node); label && label->getDisplayedOpacity() >= 250) {
            double tallest = 0;
            for (const auto& q : label->getGlyphQuads())
                tallest = std::max<double>(tallest, q[2].position.y - q[0].position.y);
            // Bitmap digits stand as tall as capitals.
            if (tallest > 0 && tallest * scale < smallestLabelCapPoints) {
                smallestLabelCapPoints = tallest * scale;
                smallestLabel = label->getString();
            }
        }
        if (auto* sprite = dynamic_cast<engine::Sprite*>(node);
            sprite && sprite->getDisplayedOpacity() >= 250) {
            auto it = byFrame_.find(sprite->getSpriteFrame());
            const engine::Vec2 at = node->convertToWorldSpaceAR(engine::Vec2());
            if (it != byFrame_.end() && at.x >= 0 && at.x <= win.width && at.y >= 0 && at.y <= win.height)
                found_.push_back({sprite, it->second, static_cast<int>(std::lround(scale * 100))});
        }
        for (const auto& child : node->getChildren())
            if (child) visit(child.get(), win);
    }

    // The screen drawn without the sprite: the mean colour inside the lettering's box.
    colour::Rgb screenBehind(engine::Sprite* sprite, const Lettering& l) {
        std::vector<uint8_t> pixels;
        sprite->setVisible(false);
        gl_->captureNextFrame([&pixels](std::vector<uint8_t> rgba, int, int) { pixels = std::move(rgba); });
        engine::Director::getInstance()->drawScene(*renderer_);
        sprite->setVisible(true);
        const engine::Size size = sprite->getContentSize();
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (double x : {l.left, l.right})
            for (double y : {l.top, l.bottom}) {
                const engine::Vec2 w =
                    sprite->convertToWorldSpace(engine::Vec2(float(x), float(size.height - y)));
                const double px = w.x * kFrameW / win.width, py = kFrameH - w.y * kFrameH / win.height;
                x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py), y1 = std::max(y1, py);
            }
        colour::Rgb sum{0, 0, 0};
        int n = 0;
        for (int y = std::max(0, int(y0)); y < std::min(kFrameH, int(y1)); ++y)
            for (int x = std::max(0, int(x0)); x < std::min(kFrameW, int(x1)); ++x) {
                if (pixels.empty()) break;
                const uint8_t* p = &pixels[(size_t(y) * kFrameW + x) * 4];
                const colour::Rgb c = colour::linearOf(p[0], p[1], p[2]);
                sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                ++n;
            }
        return n ? colour::Rgb{sum.r / n, sum.g / n, sum.b / n} : colour::Rgb{0, 0, 0};
    }

    engine::GLRenderBackend* gl_;
    engine::Renderer* renderer_;
    std::map<std::string, std::vector<const Lettering*>> byName_;
    std::map<engine::SpriteFrame*, std::string> byFrame_;
    std::vector<Found> found_;
    std::map<std::string, std::map<int, Sighting>> seen_;
    int frame_ = 0;
};

// The screens one run does not reach (help, pause, the lost match, the
// stage clear) show their frames at the size they are drawn: every label
// there is judged at that size, and against its outline or the frame
// itself where it has either.
TEST(ScreenTextReadability, EveryLabelIsLargeAndClearEnoughAtItsDrawnSize) {
    const std::vector<Lettering> lettering = readLettering();
    ASSERT_GT(lettering.size(), 50u) << "the generator's account of the lettering is missing";
    for (const Lettering& l : lettering) {
        if (isScenery(l)) continue;
        SCOPED_TRACE(l.name());
        EXPECT_GE(l.capPoints * kMmPerPoint, kMinCapMm);
        if (l.needsScreen()) continue;
        const colour::Rgb ground = rgbOf(l.halo() ? l.outline : l.behind);
        const double contrast = std::min(colour::contrastRatio(rgbOf(l.fill), ground),
                                         colour::contrastRatio(rgbOf(l.fillBottom), ground));
        EXPECT_GE(contrast, l.sizePoints >= kLargePoints ? 3.0 : 4.5);
    }
}

TEST(ScreenTextReadability, EveryLabelOnTheScreensIsLargeAndClearEnoughOnAPhone) {
    const std::vector<Lettering> lettering = readLettering();
    ASSERT_GT(lettering.size(), 50u) << "the generator's account of the lettering is missing";
    std::string error;
    std::unique_ptr<engine::GLContext> context = engine::GLContext::create(kFrameW, kFrameH, &error);
    if (!context) GTEST_SKIP() << "no GL context: " << error;

    const fs::path dir = fs::path(STROVELLE_TEST_BINARY_DIR) / "text_readability";
    fs::remove_all(dir);
    fs::create_directories(dir);
    HeadlessGame game({STROVELLE_RESOURCES_DIR, (dir / "store.sqlite").string(), dir.string()});
    // The game runs on the null backend; GL draws only what is looked at.
    auto backend = engine::GLRenderBackend::create();
    ASSERT_TRUE(backend);
    engine::GLRenderBackend* gl = backend.get();
    engine::Renderer glRenderer(std::move(backend));
    LetteringWatcher watcher(lettering, gl, &glRenderer);
    ASSERT_TRUE(game.launch());
    EventLog log;
    // Two matches: the title, the intro, the stage list, the detail, the
    // loading overlay, the tutorial, the match, the win, the item chance.
    const PlayerPreset perfect = PlayerModel::presetNamed("perfect").value();
    ASSERT_TRUE(AutoplayRunner::playMatches(game, perfect, 1, log, 2, [&] { watcher.watch(); }));

    double smallestMm = 1e9, lowestContrast = 1e9;
    std::string smallest, lowest;
    int measured = 0;
    for (const Lettering& l : lettering) {
        double scale = 0;
        const Sighting* seen = isScenery(l) ? nullptr : watcher.resting(l.frame, &scale);
        if (!seen) continue;
        ++measured;
        SCOPED_TRACE(l.name());
        const double capMm = l.capPoints * scale * kMmPerPoint;
        const bool large = l.sizePoints * scale >= kLargePoints;
        colour::Rgb ground = rgbOf(l.halo() ? l.outline : l.behind);
        if (l.needsScreen()) {
            // What the frame itself lays there, over the screen showing through.
            const colour::Rgb screen = seen->screenBehind.at(&l), art = rgbOf(l.behind);
            const double a = l.behindCover;
            ground = {art.r * a + screen.r * (1 - a), art.g * a + screen.g * (1 - a),
                      art.b * a + screen.b * (1 - a)};
        }
        const double contrast = std::min(colour::contrastRatio(rgbOf(l.fill), ground),
                                         colour::contrastRatio(rgbOf(l.fillBottom), ground));
        EXPECT_GE(capMm, kMinCapMm);
        EXPECT_GE(contrast, large ? 3.0 : 4.5)
            << (l.halo() ? "against its outline" : "against what is behind it");
        if (capMm < smallestMm) smallestMm = capMm, smallest = l.name();
        if (contrast < lowestContrast) lowestContrast = contrast, lowest = l.name();
    }
    EXPECT_GE(measured, 30) << "hardly any lettering was on the screens played";
    const double labelMm = watcher.smallestLabelCapPoints * kMmPerPoint;
    EXPECT_GE(labelMm, kMinCapMm) << "the number label \"" << watcher.smallestLabel << "\"";
    std::printf(
        "%d lettering measured; smallest %.2f mm (%s), lowest contrast %.2f:1 (%s); smallest number label "
        "%.2f mm (\"%s\")\n",
        measured, smallestMm, smallest.c_str(), lowestContrast, lowest.c_str(), labelMm,
        watcher.smallestLabel.c_str());
}

}  // namespace
