#include "AutoplayCommand.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <system_error>

#include "Autoplay/AutoplayRunner.h"
#include "ScratchDataDir.h"
#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"

namespace desktop {

namespace fs = std::filesystem;

// Balance needs no preset, so either option is enough. With both given, runAutoplayCommand tests
// balance first and the preset goes unused.
bool wantsAutoplay(const RunnerOptions& options) {
    return !options.autoplayPreset.empty() || options.balance;
}

int runAutoplayCommand(const RunnerOptions& options) {
    const std::string resources =
        fs::absolute(options.resourcesDir.empty() ? STROVELLE_RESOURCES_DIR : options.resourcesDir).string();
    std::error_code ec;
    if (!fs::is_directory(resources, ec) && !fs::is_regular_file(resources, ec)) {
        std::cerr << "strovelle: the resources folder or archive '" << resources << "' does not exist\n";
        return 1;
    }
    // Never the player's own store unless asked for with --data-dir.
    std::optional<ScratchDataDir> scratch;
    if (options.dataDir.empty()) scratch.emplace();
    const std::string data = scratch ? scratch->path() : fs::absolute(options.dataDir).string();
    if (data.empty()) {
        std::cerr << "strovelle: no scratch data folder can be made; give one with --data-dir\n";
        return 1;
    }
    fs::create_directories(data, ec);
    // The game's debug lines would drown the report.
    engine::setLogToStderr(false);
    if (options.balance) {
        AutoplayRunner::BalanceOptions b;
        b.trials = options.balanceTrials;
        b.seed = options.seed.value_or(1u);
        b.jobs = options.balanceJobs;
        b.outDir = options.balanceOut;
        b.resourcesDir = resources;
        b.scratchDir = data;
        return AutoplayRunner::runBalance(b, std::cout);
    }
    AutoplayRunner::Options a;
    a.preset = options.autoplayPreset;
    a.matches = options.autoplayMatches;
    a.seed = options.seed.value_or(1u);
    a.logPath = options.autoplayLog;
    a.resourcesDir = resources;
    a.storePath = (fs::path(data) / "UserDefault.sqlite").string();
    a.writableDir = data;
    // The screen played on is --size's (or the runner's default window).
    a.frameWidth = options.windowWidth;
    a.frameHeight = options.windowHeight;
    const int status = AutoplayRunner::runAutoplay(a, std::cout);
    // Closed before its folder goes, so the exit's commit cannot make it again.
    engine::UserDefault::destroyInstance();
    return status;
}

}  // namespace desktop
