#pragma once
// Automatic play for the runner's command line: a whole game played from the
// store through the real screens (--autoplay), and the balance report that
// plays every match straight in the match scene (--balance).
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

class EventLog;
class HeadlessGame;
struct PlayerPreset;

class AutoplayRunner {
public:
    struct Options {
        std::string preset = "casual";
        int matches = 1;
        uint32_t seed = 1;
        std::string logPath;  // JSON Lines; empty prints a summary instead
        std::string resourcesDir;
        std::string storePath;
        std::string writableDir;
        int frameWidth = 640;  // the screen played on, in pixels
        int frameHeight = 1136;
    };
    struct BalanceOptions {
        int trials = 200;
        uint32_t seed = 1;
        int jobs = 0;  // 0: one per core, at most 8
        std::string outDir;
        std::string resourcesDir;
        std::string scratchDir;
    };

    // Exit statuses: 0 done, 1 the game did not start or got stuck, 2 bad options.
    static int runAutoplay(const Options& options, std::ostream& out);
    static int runBalance(const BalanceOptions& options, std::ostream& out);
    // Plays matches through the screens of a launched game, from whatever
    // screen runs, and stops with the last one's popup open (its close button
    // not pressed). `watch` sees every frame after it was stepped. False when
    // a match got stuck.
    static bool playMatches(HeadlessGame& game, const PlayerPreset& preset, uint32_t seed, EventLog& log,
                            int matches, const std::function<void()>& watch = nullptr);
};
