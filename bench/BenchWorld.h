#pragma once
// The game as the benchmarks see it: a 640 x 1136 portrait device on the
// headless harness, the shipped content, silent audio, a throw-away settings
// store, a fixed-seed random source and, when asked, the GL backend on an
// offscreen context (with glFinish after each frame, so GPU work counts).
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchClock.h"
#include "engine/render/GLContext.h"
#include "engine/testing/Harness.h"

namespace bench {

enum class Backend { Null, Gl };

class BenchWorld {
public:
    static constexpr int kFrameW = 640, kFrameH = 1136;

    explicit BenchWorld(Backend backend);
    ~BenchWorld();
    BenchWorld(const BenchWorld&) = delete;
    BenchWorld& operator=(const BenchWorld&) = delete;

    // False when the GL context could not be made; why() says why.
    bool ok() const { return ok_; }
    const std::string& why() const { return why_; }

    engine::Harness& harness() { return *harness_; }
    // One fixed-step frame; with GL, waits for the GPU too.
    void frame();
    // Wall time of one frame() in seconds.
    double timedFrame();

    // The seven sheets the launch step loads, and a stage's group, loaded at once.
    static const std::vector<std::string>& startupSheets();
    // The start-up sheets as the game's launch brings them in (the title's at
    // once, the rest and the loading overlay's read behind it and sent a
    // strip a frame), and frames run until the last of them is on the GPU.
    // Frames it took; -1 when they were not all in after ten seconds.
    int loadStartupSheetsAsLaunched();
    static std::vector<std::string> stageSheets(int stage);
    void loadSheets(const std::vector<std::string>& baseNames);

    // The level tables of the shipped content, with every match throwing only `path`.
    void forcePath(int path);

private:
    bool ok_ = true;
    std::string why_;
    Backend backend_;
    std::filesystem::path dataDir_;
    std::unique_ptr<engine::GLContext> gl_;
    std::unique_ptr<engine::Harness> harness_;
};

// Peak and current resident set of this process, in bytes (from /proc).
uint64_t residentBytes();
uint64_t peakResidentBytes();

// CPU time of the calling thread.
double threadCpuSeconds();

}  // namespace bench
