#include "AutoplayCommand.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "Autoplay/AutoplayRunner.h"
#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"

namespace desktop {

namespace fs = std::filesystem;

namespace {
std::string dataDir(const RunnerOptions& options) {
    if (!options.dataDir.empty()) return fs::absolute(options.dataDir).string();
    // The game's own place, as the store would choose it.
    return fs::path(engine::UserDefault::getStoreFilePath()).parent_path().string();
}
}  // namespace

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
    const std::string data = dataDir(options);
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
        // Balance trials never touch the player's store.
        b.scratchDir = (fs::temp_directory_path() / "strovelle-balance").string();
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
    return AutoplayRunner::runAutoplay(a, std::cout);
}

}  // namespace desktop
