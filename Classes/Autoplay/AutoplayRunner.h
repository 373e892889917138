#pragma once
// Automatic play for the runner's command line: a whole game played from the
// store through the real screens (--autoplay), and the balance report that
// plays every match straight in the match scene (--balance).
#include <cstdint>
#include <ostream>
#include <string>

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
};
