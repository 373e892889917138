// What the scene graph charges per node as the scene grows: n sprites are
// added to a running scene, each with a per-frame update and an action that
// finishes on its first step; one frame runs them all; then every sprite is
// removed, oldest first. Each phase is timed and divided by n, so 1,000 and
// 30,000 sprites can be compared: equal costs per node mean constant time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/BenchStats.h"
#include "engine/actions/DelayTime.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/sprites/Sprite.h"
#include "engine/testing/Harness.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_SceneOps(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    engine::Harness harness;
    harness.backend()->setRecording(false);
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    harness.runScene(scene);
    harness.step();
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    double add = 0, frame = 0, remove = 0;
    int updates = 0;
    for (auto _ : state) {
        std::vector<engine::RefPtr<engine::Sprite>> sprites;
        sprites.reserve(n);
        auto start = Clock::now();
        for (size_t i = 0; i < n; ++i) {
            engine::RefPtr<engine::Sprite> sprite = engine::Sprite::create();
            scene->addChild(sprite);
            scheduler->scheduleUpdate(sprite.get(), 0, false, [&updates](float) { ++updates; });
            sprite->runAction(engine::DelayTime::create(0));
            sprites.push_back(std::move(sprite));
        }
        const double a = secondsSince(start);
        harness.step();  // the updates and actions start their turns next frame
        start = Clock::now();
        harness.step();
        const double f = secondsSince(start);
        start = Clock::now();
        for (auto& sprite : sprites) sprite->removeFromParent();
        sprites.clear();
        harness.step();  // the sweep of the emptied slots belongs to removal
        const double r = secondsSince(start);
        add += a;
        frame += f;
        remove += r;
        state.SetIterationTime(a + f + r);
    }
    const double perNode = 1e9 / double(n) / double(state.iterations());
    state.counters["add_ns_per_node"] = add * perNode;
    state.counters["frame_ns_per_node"] = frame * perNode;
    state.counters["remove_ns_per_node"] = remove * perNode;
    state.counters["total_ns_per_node"] = (add + frame + remove) * perNode;
    if (updates == 0) state.SkipWithError("no update ran");
}

BENCHMARK(BM_SceneOps)
    ->Arg(1000)
    ->Arg(30000)
    ->UseManualTime()
    ->Iterations(5)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", bench::minOf)
    ->ComputeStatistics("max", bench::maxOf);

}  // namespace

BENCHMARK_MAIN();
