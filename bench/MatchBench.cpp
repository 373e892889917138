// The cost of one frame of a running match (update and draw submission) on
// the shipped art, on the pitch whose 35 decoy balls are all in flight, with
// the null backend (CPU only) and the GL backend offscreen (GPU included).
// The steady rows time only frames with every decoy airborne; the opening
// rows time every frame from the one that builds the match scene until all
// 35 decoys are in the air (the match's start, the wind-up, the decoys'
// release), and keep the worst.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "BallSprite.h"
#include "DataHelper.h"
#include "GameLayer.h"
#include "GameScene.h"
#include "bench/BenchStats.h"
#include "bench/BenchWorld.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"

namespace {

constexpr int kDecoys = 35;
constexpr int kDecoyPath = 6;

class MatchRun {
public:
    explicit MatchRun(bench::Backend backend) : world_(backend) {
        if (!world_.ok()) return;
        world_.loadSheets(bench::BenchWorld::startupSheets());
        world_.loadSheets(bench::BenchWorld::stageSheets(0));
        DataHelper* data = DataHelper::getInstance();
        data->setStageSelected(0);
        data->setEnemyId(data->getEnemyIdBy(0, 0));
        world_.forcePath(kDecoyPath);
        ball_ = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("main_ball.png");
        openMatch();
    }

    bench::BenchWorld& world() { return world_; }

    // Runs untimed frames until every decoy of a pitch is in the air.
    bool untilDecoysInFlight() {
        for (int i = 0; i < 60 * 30; ++i) {
            if (decoysInFlight() >= kDecoys) return true;
            world_.frame();
            noteDrawCalls();
            GameLayer* layer = scene_ ? scene_->getGameLayer() : nullptr;
            if (!layer || layer->getIsGameOver()) openMatch();
        }
        return false;
    }

    int decoysInFlight() const {
        GameLayer* layer = scene_ ? scene_->getGameLayer() : nullptr;
        if (!layer) return 0;
        int n = 0;
        for (const auto& child : layer->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
            if (sprite && sprite != layer->getBallSprite() && sprite->getSpriteFrame() == ball_) ++n;
        }
        return n;
    }

    void noteDrawCalls() {
        const int calls = engine::Director::getInstance()->getRenderer()->getDrawCallsLastFrame();
        maxDrawCalls_ = std::max(maxDrawCalls_, calls);
    }
    int maxDrawCalls() const { return maxDrawCalls_; }

    // A fresh match, built inside the first timed frame as a start button
    // would, played until the decoys are out; the worst frame's wall and CPU time.
    bool timeOpening(double& worstWall, double& worstCpu) {
        worstWall = worstCpu = 0;
        for (int i = 0; i < 60 * 30; ++i) {
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = bench::threadCpuSeconds();
            if (i == 0) openMatch();
            world_.frame();
            worstCpu = std::max(worstCpu, bench::threadCpuSeconds() - cpuStart);
            if (std::getenv("MATCH_BENCH_TRACE") && bench::threadCpuSeconds() - cpuStart > 0.004)
                std::fprintf(stderr, "  opening frame %d cpu %.2f ms, %d decoys out\n", i,
                             (bench::threadCpuSeconds() - cpuStart) * 1e3, decoysInFlight());
            worstWall = std::max(worstWall, bench::secondsSince(start));
            noteDrawCalls();
            if (decoysInFlight() >= kDecoys) return true;
            GameLayer* layer = scene_ ? scene_->getGameLayer() : nullptr;
            if (!layer || layer->getIsGameOver()) return false;
        }
        return false;
    }

private:
    void openMatch() {
        scene_ = GameScene::createWithGameMode(GameMode::Normal);
        world_.harness().runScene(scene_);
    }

    bench::BenchWorld world_;
    engine::RefPtr<GameScene> scene_;
    engine::SpriteFrame* ball_ = nullptr;
    int maxDrawCalls_ = 0;
};

void matchFrame(benchmark::State& state, bench::Backend backend) {
    MatchRun run(backend);
    if (!run.world().ok()) {
        state.SkipWithError(run.world().why().c_str());
        return;
    }
    double worst = 0, cpu = 0, worstCpu = 0;
    int calls = 0;
    for (auto _ : state) {
        if (!run.untilDecoysInFlight()) {
            state.SkipWithError("the decoy pitch never came");
            return;
        }
        const double cpuStart = bench::threadCpuSeconds();
        const double t = run.world().timedFrame();
        const double c = bench::threadCpuSeconds() - cpuStart;
        cpu += c;
        worstCpu = std::max(worstCpu, c);
        run.noteDrawCalls();
        calls = std::max(calls, engine::Director::getInstance()->getRenderer()->getDrawCallsLastFrame());
        worst = std::max(worst, t);
        state.SetIterationTime(t);
    }
    state.counters["decoy_frame_draw_calls"] = calls;
    state.counters["match_max_draw_calls"] = run.maxDrawCalls();
    state.counters["worst_frame_ms"] = worst * 1e3;
    // Wall time also counts waiting for a core on a shared machine; the
    // main thread's CPU time is the frame's own cost.
    state.counters["cpu_us_per_frame"] = state.iterations() ? cpu / double(state.iterations()) * 1e6 : 0;
    state.counters["worst_frame_cpu_ms"] = worstCpu * 1e3;
}

void matchOpening(benchmark::State& state, bench::Backend backend) {
    MatchRun run(backend);
    if (!run.world().ok()) {
        state.SkipWithError(run.world().why().c_str());
        return;
    }
    double worstWall = 0, worstCpu = 0;
    // One opening untimed first: on the way to a match the title has drawn the
    // start-up sheets and the loading overlay has uploaded the stage's, so
    // their first uploads belong to the loading benchmark, not here.
    if (!run.timeOpening(worstWall, worstCpu)) {
        state.SkipWithError("the decoy pitch never came");
        return;
    }
    worstWall = worstCpu = 0;
    for (auto _ : state) {
        double wall = 0, cpu = 0;
        if (!run.timeOpening(wall, cpu)) {
            state.SkipWithError("the decoy pitch never came");
            return;
        }
        worstWall = std::max(worstWall, wall);
        worstCpu = std::max(worstCpu, cpu);
        state.SetIterationTime(wall);
    }
    state.counters["worst_frame_ms"] = worstWall * 1e3;
    state.counters["worst_frame_cpu_ms"] = worstCpu * 1e3;
}

void BM_MatchFrameNullBackend(benchmark::State& state) { matchFrame(state, bench::Backend::Null); }
void BM_MatchOpeningNullBackend(benchmark::State& state) { matchOpening(state, bench::Backend::Null); }
void BM_MatchOpeningGlBackend(benchmark::State& state) { matchOpening(state, bench::Backend::Gl); }
void BM_MatchFrameGlBackend(benchmark::State& state) { matchFrame(state, bench::Backend::Gl); }

BENCHMARK(BM_MatchFrameNullBackend)
    ->UseManualTime()
    ->Iterations(3000)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", bench::minOf)
    ->ComputeStatistics("max", bench::maxOf);
// Each iteration's time is its worst frame from the match's start to the decoys' release.
BENCHMARK(BM_MatchOpeningNullBackend)
    ->UseManualTime()
    ->Iterations(5)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", bench::minOf)
    ->ComputeStatistics("max", bench::maxOf);
BENCHMARK(BM_MatchOpeningGlBackend)
    ->UseManualTime()
    ->Iterations(5)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", bench::minOf)
    ->ComputeStatistics("max", bench::maxOf);
BENCHMARK(BM_MatchFrameGlBackend)
    ->UseManualTime()
    ->Iterations(600)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", bench::minOf)
    ->ComputeStatistics("max", bench::maxOf);

}  // namespace

BENCHMARK_MAIN();
