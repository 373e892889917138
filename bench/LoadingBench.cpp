// Stage load behind the loading overlay: the title scene at the stage list
// with the overlay on top, the GL backend offscreen, frames paced at 60 per
// second of real time. For each sheet group it prints the time from the frame
// that starts the load to the end of the frame that enables the play button,
// and the longest frame (update, draw and GPU) while it ran.
//
//   loading_bench [rounds]
// prints "load <stage> <sheets> <load_ms> <longest_frame_ms> <longest_frame_before_ms>
// <most_main_thread_cpu_ms>" per round and group.
#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "DataHelper.h"
#include "PauseLayer.h"
#include "TitleLayer.h"
#include "bench/BenchWorld.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/sprites/TextureCache.h"
#include "engine/ui/MenuItemSprite.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Result {
    double loadMs = -1;
    double longestFrameMs = 0;
    // The same overlay's frames before the load starts, for comparison.
    double longestIdleFrameMs = 0;
    // The main thread's own CPU time in the longest-working load frame:
    // wall time also counts waiting for a core on a shared machine.
    double mostCpuFrameMs = 0;
};

Result loadGroup(bench::BenchWorld& world, int stage) {
    engine::Director* director = engine::Director::getInstance();
    DataHelper::getInstance()->setStageSelected(stage);
    engine::RefPtr<TitleLayer> title = TitleLayer::createScene(true, false);
    world.harness().runScene(title.get());
    world.frame();
    world.frame();
    engine::RefPtr<PauseLayer> loading = PauseLayer::create(nullptr, true);
    director->getRunningScene()->addChild(loading.get(), 100);

    Result result;
    const auto interval = std::chrono::microseconds(16667);
    auto next = Clock::now();
    Clock::time_point started{};
    bool loadingRuns = false;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        std::this_thread::sleep_until(next);
        next += interval;
        const auto frameStart = Clock::now();
        const double cpuStart = bench::threadCpuSeconds();
        world.frame();
        const double workMs = bench::secondsSince(frameStart) * 1e3;
        const double cpuMs = (bench::threadCpuSeconds() - cpuStart) * 1e3;
        if (!loadingRuns && director->getTextureCache()->getPendingAsyncCount() > 0) {
            loadingRuns = true;
            started = frameStart;
        }
        if (loadingRuns) {
            result.longestFrameMs = std::max(result.longestFrameMs, workMs);
            result.mostCpuFrameMs = std::max(result.mostCpuFrameMs, cpuMs);
        } else if (frame > 2) {
            result.longestIdleFrameMs = std::max(result.longestIdleFrameMs, workMs);
        }
        if (loadingRuns && loading->getPlayButton() && loading->getPlayButton()->isEnabled()) {
            result.loadMs = bench::secondsSince(started) * 1e3;
            break;
        }
    }
    loading->removeFromParent();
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
    world.loadSheets(bench::BenchWorld::startupSheets());
    int failures = 0;
    for (int round = 0; round < rounds; ++round) {
        for (int stage : {0, 2, 4, 5}) {
            const Result r = loadGroup(world, stage);
            if (r.loadMs < 0) ++failures;
            std::printf("load %d %zu %.3f %.3f %.3f %.3f\n", stage,
                        bench::BenchWorld::stageSheets(stage).size(), r.loadMs, r.longestFrameMs,
                        r.longestIdleFrameMs, r.mostCpuFrameMs);
            std::fflush(stdout);
        }
    }
    return failures ? 1 : 0;
}
