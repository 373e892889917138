// One session as a player goes, every frame timed: the title's start button,
// the stage list, the loading overlay and the match detail, the fade into the
// match, the match played by the automatic player (perfect timing), its
// popup, the stage-clear screen, the next stage's load and its match. The
// progress is set at the last match of stage 2, so the win clears the stage
// and the next one loads the other sheet group. GL offscreen, frames paced at
// 60 a second of real time, as the runner does.
//
//   path_bench [next_match_frames]
// prints per window "window <name> <frames> <worst_wall_ms> <p99_wall_ms>
// <worst_cpu_ms> <over_16.7> <worst_upload_kb> <storages_made> <most_quads>", then
// "frame <window> <n> <wall_ms> <cpu_ms> <upload_kb> <storages> <quads>" for every
// frame over 8 ms of wall or 2 ms of CPU, and "reached <stage>" with the
// second match's stage (2 when the clear led on, as meant).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Autoplay/EventLog.h"
#include "Autoplay/PlayerModel.h"
#include "Autoplay/ScreenPlayer.h"
#include "DataHelper.h"
#include "GameKeys.h"
#include "GameLayer.h"
#include "GameScene.h"
#include "SelectLayer.h"
#include "TitleLayer.h"
#include "bench/BenchWorld.h"
#include "engine/core/Director.h"
#include "engine/core/TransitionScene.h"
#include "engine/io/UserDefault.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/Renderer.h"

namespace {

using bench::Clock;

enum Window {
    Title,
    TitleTap,
    Overlay,
    FirstMatchFrame,
    Match,
    Popup,
    Result,
    SecondLoad,
    NextMatch,
    kWindows
};
const char* const kWindowNames[kWindows] = {"title",     "title_tap", "overlay", "first_match_frame",
                                            "match",     "popup",     "result",  "second_stage_load",
                                            "next_match"};

struct Frame {
    double wallMs;
    double cpuMs;
    uint64_t uploadBytes;
    int storages;
    size_t quads;
};

// The title layer shown, also while a fade brings it in.
TitleLayer* shownTitle() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (auto* fade = dynamic_cast<engine::TransitionScene*>(running)) running = fade->getInScene();
    return dynamic_cast<TitleLayer*>(running);
}

bool overlayOpen() {
    TitleLayer* title = shownTitle();
    SelectLayer* select = title ? title->getSelectLayer() : nullptr;
    return select && select->getChildByTag(SelectLayer::kTagLoading);
}

GameScene* fadingIntoMatch() {
    auto* fade = dynamic_cast<engine::TransitionScene*>(engine::Director::getInstance()->getRunningScene());
    return fade ? dynamic_cast<GameScene*>(fade->getInScene()) : nullptr;
}

// The window the frame just run belongs to, from the one before and what is on screen.
class WindowTracker {
public:
    void tapped() { tapped_ = true; }

    Window after() {
        auto* match = dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
        const bool tap = std::exchange(tapped_, false);
        switch (window_) {
            case Title:
                // The press lands before this frame; it and what follows are the tap's.
                if (tap) window_ = TitleTap;
                break;
            case TitleTap:
                if (overlayOpen()) window_ = Overlay;
                break;
            case Overlay:
                if (fadingIntoMatch() || match) window_ = FirstMatchFrame;
                break;
            case FirstMatchFrame:
                // The fade's frames and the match's first frame are this window's.
                if (match) {
                    const Window w = window_;
                    window_ = Match;
                    return w;
                }
                break;
            case Match:
                if (match && match->getGameLayer() && match->getGameLayer()->getPopup()) window_ = Popup;
                break;
            case Popup:
                if (!match) window_ = Result;
                break;
            case Result:
                if (overlayOpen()) window_ = SecondLoad;
                break;
            case SecondLoad:
                if (fadingIntoMatch() || match) window_ = NextMatch;
                break;
            case NextMatch:
            case kWindows:
                break;
        }
        return window_;
    }

private:
    Window window_ = Title;
    bool tapped_ = false;
};

void setProgressAtStageEnd() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setIntegerForKey(GameKeys::kStageUnlock, 1);
    // Stage 2 is index 1.
    store->setIntegerForKey(std::string(GameKeys::kIndexSavedStage) + "1", DataHelper::kMatchesPerStage - 1);
    store->setIntegerForKey(std::string(GameKeys::kTempSavedStage) + "1", DataHelper::kMatchesPerStage - 1);
    // Read again from the store.
    DataHelper::destroyInstance();
}

double percentile99(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // Nearest rank: of 100 frames the worst counts, of 200 the second worst.
    const size_t rank = static_cast<size_t>(std::ceil(0.99 * double(v.size())));
    return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

}  // namespace

int main(int argc, char** argv) {
    const int nextMatchFrames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    bench::BenchWorld world(bench::Backend::Gl);
    if (!world.ok()) {
        std::fprintf(stderr, "path_bench: %s\n", world.why().c_str());
        return 1;
    }
    setProgressAtStageEnd();
    if (world.loadStartupSheetsAsLaunched() < 0) {
        std::fprintf(stderr, "path_bench: the start-up sheets never all reached the GPU\n");
        return 1;
    }
    engine::Director* director = engine::Director::getInstance();
    auto* gl = dynamic_cast<engine::GLRenderBackend*>(director->getRenderer()->getBackend());
    world.harness().runScene(TitleLayer::createScene(false, false));

    WindowTracker tracker;
    engine::Harness& harness = world.harness();
    // A tap is handled inside the next frame, as the runner polls its events at a frame's start.
    std::vector<engine::Vec2> queuedTaps;
    TapOutput taps = [&](engine::Vec2 point, double) { queuedTaps.push_back(point); };
    EventLog quiet;
    std::ostringstream results;
    ScreenPlayer player(taps, *PlayerModel::presetNamed("perfect"), 1, quiet, results, 2);

    std::vector<Frame> frames[kWindows];
    const auto interval = std::chrono::microseconds(16667);
    auto next = Clock::now();
    int nextFrames = 0;
    // Ten minutes of frames at most: a stuck screen ends the run.
    for (int n = 0; n < 60 * 600 && nextFrames < nextMatchFrames; ++n) {
        std::this_thread::sleep_until(next);
        next += interval;
        const auto start = Clock::now();
        const double cpuStart = bench::threadCpuSeconds();
        for (const engine::Vec2& point : queuedTaps) {
            tracker.tapped();
            harness.touchDown(point);
            harness.touchUp(point);
        }
        queuedTaps.clear();
        world.frame();
        const Frame f{bench::secondsSince(start) * 1e3, (bench::threadCpuSeconds() - cpuStart) * 1e3,
                      gl ? gl->getUploadedBytesLastFrame() : 0, gl ? gl->getStorageMadeLastFrame() : 0,
                      director->getRenderer()->getQuadsLastFrame()};
        const Window w = tracker.after();
        frames[w].push_back(f);
        if (w == NextMatch) ++nextFrames;
        if (w != Title && (f.wallMs > 8 || f.cpuMs > 2))
            std::printf("frame %s %zu %.3f %.3f %.1f %d\n", kWindowNames[w], frames[w].size(), f.wallMs,
                        f.cpuMs, double(f.uploadBytes) / 1024, f.storages);
        // Late frames are not made up with a burst: the next one waits its interval.
        if (Clock::now() > next) next = Clock::now();
        player.afterFrame();
    }
    int missing = 0;
    for (int w = 0; w < kWindows; ++w) {
        const std::vector<Frame>& list = frames[w];
        if (list.empty()) ++missing;
        std::vector<double> walls;
        double worstWall = 0, worstCpu = 0;
        uint64_t worstUpload = 0;
        size_t mostQuads = 0;
        int over = 0, storages = 0;
        for (const Frame& f : list) {
            walls.push_back(f.wallMs);
            worstWall = std::max(worstWall, f.wallMs);
            worstCpu = std::max(worstCpu, f.cpuMs);
            worstUpload = std::max(worstUpload, f.uploadBytes);
            over += f.wallMs > 16.7 ? 1 : 0;
            storages += f.storages;
            mostQuads = std::max(mostQuads, f.quads);
        }
        std::printf("window %s %zu %.3f %.3f %.3f %d %.1f %d %zu\n", kWindowNames[w], list.size(), worstWall,
                    percentile99(walls), worstCpu, over, double(worstUpload) / 1024, storages, mostQuads);
    }
    std::printf("reached %d\n", DataHelper::getInstance()->getStageSelected());
    if (missing) std::fprintf(stderr, "path_bench: %d windows were never reached\n", missing);
    return missing ? 1 : 0;
}
