// What the scene graph charges per node as the scene grows: n sprites are
// added to a running scene, each with a per-frame update, an action that
// finishes on its first step and a touch listener, as a button holds; one
// frame runs them all; every sprite is paused and resumed (as a scene's exit
// and return do); then every sprite is removed, oldest first. Each phase is
// timed and divided by n, so 1,000 and 30,000 sprites can be compared: equal
// costs per node mean constant time.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchClock.h"
#include "bench/BenchStats.h"
#include "engine/actions/DelayTime.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/sprites/Sprite.h"
#include "engine/testing/Harness.h"

namespace {

using bench::Clock;
using bench::secondsSince;

void BM_SceneOps(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    engine::Harness harness;
    harness.backend()->setRecording(false);
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    harness.runScene(scene);
    harness.step();
    engine::Director* director = engine::Director::getInstance();
    engine::Scheduler* scheduler = director->getScheduler();
    engine::EventDispatcher* dispatcher = director->getEventDispatcher();
    const size_t listenersBefore = dispatcher->getListenerCount();
    double add = 0, frame = 0, pauseResume = 0, remove = 0;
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
            auto listener = engine::EventListenerTouchOneByOne::create();
            listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return false; };
            dispatcher->addEventListenerWithSceneGraphPriority(listener, sprite.get());
            sprites.push_back(std::move(sprite));
        }
        const double a = secondsSince(start);
        harness.step();  // the updates and actions start their turns next frame
        start = Clock::now();
        harness.step();
        const double f = secondsSince(start);
        start = Clock::now();
        for (auto& sprite : sprites) sprite->pause();
        for (auto& sprite : sprites) sprite->resume();
        const double p = secondsSince(start);
        if (dispatcher->getListenerCount() != listenersBefore + n)
            state.SkipWithError("the listeners were not all added");
        start = Clock::now();
        for (auto& sprite : sprites) sprite->removeFromParent();
        sprites.clear();
        harness.step();  // the sweep of the emptied slots belongs to removal
        const double r = secondsSince(start);
        if (dispatcher->getListenerCount() != listenersBefore)
            state.SkipWithError("removed sprites left their listeners behind");
        add += a;
        frame += f;
        pauseResume += p;
        remove += r;
        state.SetIterationTime(a + f + p + r);
    }
    const double perNode = 1e9 / double(n) / double(state.iterations());
    state.counters["add_ns_per_node"] = add * perNode;
    state.counters["frame_ns_per_node"] = frame * perNode;
    state.counters["pause_resume_ns_per_node"] = pauseResume * perNode;
    state.counters["remove_ns_per_node"] = remove * perNode;
    state.counters["total_ns_per_node"] = (add + frame + pauseResume + remove) * perNode;
    if (updates == 0) state.SkipWithError("no update ran");
}

// The same number of nodes per repetition at both sizes: a repetition of a
// few 1,000-node rounds alone is short enough for one stolen time slice to spoil it.
BENCHMARK(BM_SceneOps)->Arg(1000)->Apply(bench::repeated<150, 3, benchmark::kMillisecond>);
BENCHMARK(BM_SceneOps)->Arg(30000)->Apply(bench::repeated<5, 3, benchmark::kMillisecond>);

}  // namespace

BENCHMARK_MAIN();
