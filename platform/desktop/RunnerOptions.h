#pragma once
// The runner's command line: what to show, where, and for how long.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

// A tap of the script: pressed before frame `frame` (counted from 1) runs and
// released before the next one, at a point in design points (origin bottom-left).
struct ScriptedTap {
    int frame = 0;
    float x = 0;
    float y = 0;
};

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
    // Debug lines (one per touch and more) on stderr too.
    bool verbose = false;
    // A file, or with screenshotFrames a folder or a name pattern holding one %d.
    std::string screenshotPath;
    // Frames (counted from 1, ascending, no repeats) that get a screenshot each.
    std::vector<int> screenshotFrames;
    std::vector<ScriptedTap> taps;
    // Replaces the self-seeding random sources so a scripted run replays exactly.
    std::optional<uint32_t> seed;
    // Fixed-step frames to run before quitting; unset runs until the window closes.
    std::optional<int> frames;
    std::string dataDir;
    std::string resourcesDir;
    HostChoice host = HostChoice::Default;
    // The last frames' times and uploads drawn over the game (F3 toggles it).
    bool frameTimes = false;
    bool help = false;

    // Automatic play: a preset player through the screens, or the balance report.
    std::string autoplayPreset;
    int autoplayMatches = 1;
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
// Where the screenshot of `frame` goes for a --screenshot value.
std::string screenshotFileForFrame(const std::string& pathOrPattern, int frame, bool severalFrames);
std::string runnerUsage(const std::string& program);

}  // namespace desktop
