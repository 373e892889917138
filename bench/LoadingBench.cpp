// From a stage button into the match, as a player goes: the title scene at
// the stage list, the stage's button opens the loading overlay, its play
// button (once enabled) slides to the match detail, whose start button fades
// into the match, which then runs 300 frames untouched. The GL backend draws
// offscreen and frames are paced at 60 per second of real time.
//
// For each sheet group it prints the load (from the frame that asks for the
// first sheet to the end of the frame that enables play) and the worst frame of
// the whole way from the press on the stage button, wall time (update, draw
// and GPU work) and the main thread's own CPU time, and where that frame was.
//
//   loading_bench [rounds]
// prints "load <stage> <sheets> <load_ms> <worst_frame_ms> <worst_frame_before_ms>
// <worst_cpu_ms> <phase_of_worst_frame>" per round and group.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "DataHelper.h"
#include "GameScene.h"
#include "PauseLayer.h"
#include "SelectLayer.h"
#include "TitleLayer.h"
#include "bench/BenchWorld.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/sprites/TextureCache.h"
#include "engine/ui/MenuItemSprite.h"

namespace {

using bench::Clock;

constexpr int kMatchFrames = 300;
// The detail slides in over about half a second before start is pressed.
constexpr int kDetailFrames = 40;

enum class Phase { Overlay, Detail, Match };
const char* phaseName(Phase phase) {
    switch (phase) {
        case Phase::Overlay:
            return "overlay";
        case Phase::Detail:
            return "detail";
        case Phase::Match:
            return "match";
    }
    return "?";
}

struct Result {
    double loadMs = -1;
    double worstFrameMs = 0;
    Phase worstPhase = Phase::Overlay;
    // The title's own frames before the overlay opens, for comparison.
    double worstIdleFrameMs = 0;
    // Wall time also counts waiting for a core on a shared machine.
    double worstCpuMs = 0;
    bool reachedMatch = false;
};

PauseLayer* overlayOf(SelectLayer* select) {
    return dynamic_cast<PauseLayer*>(select->getChildByTag(SelectLayer::kTagLoading));
}

Result playInto(bench::BenchWorld& world, int stage) {
    engine::Director* director = engine::Director::getInstance();
    engine::RefPtr<TitleLayer> title = TitleLayer::createScene(true, false);
    world.harness().runScene(title);
    SelectLayer* select = title->getSelectLayer();
    Result result;
    if (!select) return result;
    engine::RefPtr<engine::Node> stageButton = engine::Node::create();
    stageButton->setTag(stage);

    const auto interval = std::chrono::microseconds(16667);
    auto next = Clock::now();
    Clock::time_point loadStarted{};
    bool loadRuns = false;
    Phase phase = Phase::Overlay;
    bool overlayOpen = false;
    int detailFrames = 0, matchFrames = 0;
    for (int frame = 0; frame < 60 * 30 && matchFrames < kMatchFrames; ++frame) {
        std::this_thread::sleep_until(next);
        next += interval;
        const auto frameStart = Clock::now();
        const double cpuStart = bench::threadCpuSeconds();
        // The press that leads on happens in the frame, as a touch would.
        if (frame == 10) {
            select->stageTouched(stageButton.get());
            overlayOpen = true;
        } else if (phase == Phase::Detail && ++detailFrames == kDetailFrames) {
            select->startTouched(nullptr);
            phase = Phase::Match;
        }
        world.frame();
        const double wallMs = bench::secondsSince(frameStart) * 1e3;
        const double cpuMs = (bench::threadCpuSeconds() - cpuStart) * 1e3;
        if (!overlayOpen) {
            if (frame > 2) result.worstIdleFrameMs = std::max(result.worstIdleFrameMs, wallMs);
            continue;
        }
        if (wallMs > result.worstFrameMs) {
            result.worstFrameMs = wallMs;
            result.worstPhase = phase;
        }
        result.worstCpuMs = std::max(result.worstCpuMs, cpuMs);
        if (std::getenv("LOADING_BENCH_TRACE") && (cpuMs > 4 || wallMs > 12))
            std::fprintf(stderr, "  frame %d %s wall %.2f cpu %.2f uploads %zu async %zu\n", frame,
                         phaseName(phase), wallMs, cpuMs,
                         director->getTextureCache()->getPendingUploadCount(),
                         director->getTextureCache()->getPendingAsyncCount());
        if (!loadRuns && director->getTextureCache()->getPendingAsyncCount() > 0) {
            // The overlay waits a second before it asks for anything.
            loadRuns = true;
            loadStarted = frameStart;
        }
        if (phase == Phase::Match) {
            if (dynamic_cast<GameScene*>(director->getRunningScene())) result.reachedMatch = true;
            ++matchFrames;
        }
        PauseLayer* overlay = phase == Phase::Overlay ? overlayOf(select) : nullptr;
        if (overlay && overlay->getPlayButton() && overlay->getPlayButton()->isEnabled()) {
            result.loadMs = bench::secondsSince(loadStarted) * 1e3;
            // The player's press on play, handled before the next frame.
            overlay->playTouched(nullptr);
            phase = Phase::Detail;
        }
    }
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    bench::BenchWorld world(bench::Backend::Gl);
    if (!world.ok()) {
        std::fprintf(stderr, "loading_bench: %s\n", world.why().c_str());
        return 1;
    }
    // The title waits this long before the first press; a press sooner would
    // draw a sheet not yet all sent and send the rest in that frame.
    const int settleFrames = world.loadStartupSheetsAsLaunched();
    if (settleFrames < 0) {
        std::fprintf(stderr, "loading_bench: the start-up sheets never all reached the GPU\n");
        return 1;
    }
    std::printf("startup_settled_frames %d\n", settleFrames);
    int failures = 0;
    for (int round = 0; round < rounds; ++round) {
        for (int stage : {0, 2, 4, 5}) {
            const Result r = playInto(world, stage);
            if (r.loadMs < 0 || !r.reachedMatch) ++failures;
            std::printf("load %d %zu %.3f %.3f %.3f %.3f %s\n", stage,
                        bench::BenchWorld::stageSheets(stage).size(), r.loadMs, r.worstFrameMs,
                        r.worstIdleFrameMs, r.worstCpuMs, phaseName(r.worstPhase));
            std::fflush(stdout);
        }
    }
    return failures ? 1 : 0;
}
