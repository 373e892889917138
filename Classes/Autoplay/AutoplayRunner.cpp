#include "Autoplay/AutoplayRunner.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "Autoplay/BalanceReport.h"
#include "Autoplay/EventLog.h"
#include "Autoplay/HeadlessGame.h"
#include "Autoplay/PlayerModel.h"
#include "Autoplay/ScreenPlayer.h"
#include "Autoplay/TapOutput.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/MessageBox.h"
#include "engine/testing/Harness.h"

namespace {

// Fifteen minutes of play per match is far more than any match with its
// screens takes; a run that needs more is stuck.
constexpr int kFramesPerMatchLimit = 60 * 60 * 15;

// Runs frames until the player has played its matches; false when one got stuck.
bool playThrough(engine::Harness& harness, ScreenPlayer& player, const std::function<void()>& watch) {
    int framesThisMatch = 0;
    while (!player.done()) {
        harness.step();
        if (++framesThisMatch > kFramesPerMatchLimit) {
            // The run's own failure, so it goes to stderr even with the game's log silenced.
            std::fprintf(stderr, "autoplay: no match ended in %d frames; giving up\n", kFramesPerMatchLimit);
            return false;
        }
        const int before = player.matchesDone();
        player.afterFrame();
        if (watch) watch();
        if (player.matchesDone() != before) framesThisMatch = 0;
    }
    return true;
}

}  // namespace

int AutoplayRunner::runAutoplay(const Options& options, std::ostream& out) {
    const auto preset = PlayerModel::presetNamed(options.preset);
    if (!preset || options.matches < 1) return 2;
    std::ofstream file;
    EventLog log;
    if (!options.logPath.empty()) {
        file.open(options.logPath);
        if (!file) {
            std::fprintf(stderr, "strovelle: cannot write the log %s\n", options.logPath.c_str());
            return 1;
        }
        log.setStream(&file);
    }
    // No player sees the game's boxes here and its log is silenced, so what it
    // would tell the player (a damaged store moved aside, ...) is one line each.
    engine::MessageBox::setPresenter([](const std::string& title, const std::string& message) {
        std::string text = title + ": " + message;
        std::replace(text.begin(), text.end(), '\n', ' ');
        std::fprintf(stderr, "strovelle: the game says: %s\n", text.c_str());
    });
    struct PresenterReset {
        ~PresenterReset() { engine::MessageBox::setPresenter(nullptr); }
    } presenterReset;
    HeadlessGame game({options.resourcesDir, options.storePath, options.writableDir, options.frameWidth,
                       options.frameHeight});
    game.seedRandom(options.seed);
    if (!game.launch()) return 1;
    // Seed distinct from the game's stream, so the two never move in step.
    ScreenPlayer player(tapsInto(game.harness()), *preset, options.seed ^ 0x5bd1e995u, log, out,
                        options.matches);
    const bool ok = playThrough(game.harness(), player, nullptr);
    if (!log.enabled()) player.printTable();
    if (file.is_open() && !file.flush()) {
        std::fprintf(stderr, "strovelle: cannot write the log %s\n", options.logPath.c_str());
        return 1;
    }
    // A run whose progress never reached the store did not do what it says.
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->flush();
    if (store->hasPendingWrites()) {
        std::fprintf(stderr, "strovelle: the progress could not be saved to %s\n",
                     engine::UserDefault::getStoreFilePath().c_str());
        return 1;
    }
    return ok ? 0 : 1;
}

bool AutoplayRunner::playMatches(HeadlessGame& game, const PlayerPreset& preset, uint32_t seed, EventLog& log,
                                 int matches, const std::function<void()>& watch) {
    std::ostringstream unused;
    // The summary lines are for the command line; callers read the log.
    ScreenPlayer player(tapsInto(game.harness()), preset, seed, log, unused, matches);
    return playThrough(game.harness(), player, watch);
}

int AutoplayRunner::runBalance(const BalanceOptions& options, std::ostream& out) {
    if (options.trials < 1) return 2;
    std::string why;
    if (!options.outDir.empty() && !BalanceReport::canWriteInto(options.outDir, why)) {
        std::fprintf(stderr, "strovelle: cannot write the balance report into %s: %s\n",
                     options.outDir.c_str(), why.c_str());
        return 1;
    }
    BalanceReport::Options o;
    o.trials = options.trials;
    o.seed = options.seed;
    // A job is a whole game in its own process: more than the cores only waits.
    const int cores = static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
    o.jobs = options.jobs > 0 ? std::min(options.jobs, cores) : std::min(cores, 8);
    o.resourcesDir = options.resourcesDir;
    o.scratchDir = options.scratchDir;
    // A line per stage while it runs: a long run says how far it is.
    o.progress = &std::cerr;
    BalanceReport report(o);
    if (!report.run()) {
        std::fprintf(stderr, "strovelle: the balance run did not finish\n");
        return 1;
    }
    out << report.table();
    if (!options.outDir.empty() && !report.writeFiles(options.outDir)) {
        // The game's log, which has the details, is silenced here.
        std::fprintf(stderr, "strovelle: cannot write the balance report into %s\n", options.outDir.c_str());
        return 1;
    }
    return 0;
}
