#pragma once
// The runner's command line: what to show, where, and for how long.
#include <optional>
#include <string>
#include <vector>

namespace desktop {

enum class HostChoice {
    Default,  // the Java host when a JVM starts, else none
    Jvm,
    None,
};

struct RunnerOptions {
    int windowWidth = 360;  // screen points (window pixels before HiDPI scaling)
    int windowHeight = 640;
    bool headless = false;
    bool demo = false;
    std::string screenshotPath;
    // Fixed-step frames to run before quitting; unset runs until the window closes.
    std::optional<int> frames;
    std::string dataDir;
    std::string resourcesDir;
    HostChoice host = HostChoice::Default;
    bool help = false;

    // Automatic play: a preset player through the screens, or the balance report.
    std::string autoplayPreset;
    int autoplayMatches = 1;
    unsigned autoplaySeed = 1;
    std::string autoplayLog;
    bool balance = false;
    int balanceTrials = 200;
    std::string balanceOut;
    int balanceJobs = 0;
};

struct ParseResult {
    RunnerOptions options;
    std::string error;  // empty when the command line is good
};

ParseResult parseRunnerOptions(const std::vector<std::string>& args);
std::string runnerUsage(const std::string& program);

}  // namespace desktop
