#include "RunnerOptions.h"

#include <charconv>

namespace desktop {

namespace {

// Frames run with a screenshot when the command line does not say.
constexpr int kDefaultScreenshotFrames = 60;

bool parsePositive(const std::string& text, int& out) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value <= 0) return false;
    out = value;
    return true;
}

bool parseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!parsePositive(text.substr(0, x), w) || !parsePositive(text.substr(x + 1), h)) return false;
    // Below this nothing of a 320-point layout is readable; above it no screen exists.
    if (w < 64 || h < 64 || w > 8192 || h > 8192) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace

ParseResult parseRunnerOptions(const std::vector<std::string>& args) {
    ParseResult result;
    RunnerOptions& o = result.options;
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool hasInlineValue = false;
        // Accept both "--size 360x640" and "--size=360x640".
        if (arg.rfind("--", 0) == 0) {
            const size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                hasInlineValue = true;
            }
        }
        auto takeValue = [&](std::string& out) {
            if (hasInlineValue) {
                out = value;
            } else if (i + 1 < args.size()) {
                out = args[++i];
            } else {
                return false;
            }
            return !out.empty();
        };
        auto flag = [&] { return !hasInlineValue; };

        if ((arg == "--help" || arg == "-h") && flag()) {
            o.help = true;
        } else if (arg == "--headless" && flag()) {
            o.headless = true;
        } else if (arg == "--demo" && flag()) {
            o.demo = true;
        } else if (arg == "--size") {
            std::string text;
            if (!takeValue(text)) return fail("--size needs a value such as 360x640");
            if (!parseSize(text, o.windowWidth, o.windowHeight))
                return fail("--size must be WIDTHxHEIGHT, each 64 to 8192, got '" + text + "'");
        } else if (arg == "--screenshot") {
            if (!takeValue(o.screenshotPath)) return fail("--screenshot needs a file name");
        } else if (arg == "--frames") {
            std::string text;
            int frames = 0;
            if (!takeValue(text) || !parsePositive(text, frames))
                return fail("--frames needs a whole number of frames, at least 1");
            o.frames = frames;
        } else if (arg == "--data-dir") {
            if (!takeValue(o.dataDir)) return fail("--data-dir needs a folder");
        } else if (arg == "--resources") {
            if (!takeValue(o.resourcesDir)) return fail("--resources needs a folder");
        } else if (arg == "--host") {
            std::string text;
            if (!takeValue(text)) return fail("--host needs 'jvm' or 'none'");
            if (text == "jvm") {
                o.host = HostChoice::Jvm;
            } else if (text == "none") {
                o.host = HostChoice::None;
            } else {
                return fail("--host must be 'jvm' or 'none', got '" + text + "'");
            }
        } else if (arg == "--autoplay") {
            if (!takeValue(o.autoplayPreset))
                return fail("--autoplay needs a player: perfect, expert, casual or novice");
            if (o.autoplayPreset != "perfect" && o.autoplayPreset != "expert" &&
                o.autoplayPreset != "casual" && o.autoplayPreset != "novice")
                return fail("--autoplay must be perfect, expert, casual or novice, got '" + o.autoplayPreset +
                            "'");
        } else if (arg == "--matches" || arg == "--trials" || arg == "--jobs") {
            std::string text;
            int n = 0;
            if (!takeValue(text) || !parsePositive(text, n))
                return fail(arg + " needs a whole number, at least 1");
            (arg == "--matches"  ? o.autoplayMatches
             : arg == "--trials" ? o.balanceTrials
                                 : o.balanceJobs) = n;
        } else if (arg == "--seed") {
            std::string text;
            unsigned long long seed = 0;
            if (!takeValue(text)) return fail("--seed needs a number");
            const char* end = text.data() + text.size();
            auto [ptr, ec] = std::from_chars(text.data(), end, seed);
            if (ec != std::errc() || ptr != end || seed > 0xffffffffull)
                return fail("--seed must be a whole number from 0 to 4294967295, got '" + text + "'");
            o.autoplaySeed = static_cast<unsigned>(seed);
        } else if (arg == "--log") {
            if (!takeValue(o.autoplayLog)) return fail("--log needs a file name");
        } else if (arg == "--balance" && flag()) {
            o.balance = true;
        } else if (arg == "--balance-out") {
            if (!takeValue(o.balanceOut)) return fail("--balance-out needs a folder");
        } else if (arg.rfind("-", 0) == 0) {
            return fail("unknown option '" + args[i] + "'");
        } else {
            return fail("unexpected argument '" + arg + "'");
        }
    }
    if (!o.screenshotPath.empty() && !o.frames) o.frames = kDefaultScreenshotFrames;
    if (!o.autoplayPreset.empty() && o.balance) return fail("--autoplay and --balance do not go together");
    return result;
}

std::string runnerUsage(const std::string& program) {
    return "usage: " + program +
           " [options]\n"
           "Plays Strovelle in a window, or without one for screenshots and automatic runs.\n"
           "\n"
           "  --size WxH          window size in screen points (default 360x640)\n"
           "  --headless          no window: SDL's offscreen driver and silent audio\n"
           "  --screenshot FILE   write the last frame as a PNG to FILE, then quit\n"
           "  --frames N          run N frames of 1/60 s each, then quit\n"
           "                      (default 60 with --screenshot)\n"
           "  --data-dir DIR      keep the settings store and captures in DIR\n"
           "  --resources DIR     read the game's content from DIR\n"
           "  --host jvm|none     the Java desktop host (default when a JVM starts), or none\n"
           "  --demo              show the engine demo scene instead of the game\n"
           "  --autoplay PRESET   play by itself (perfect, expert, casual, novice) from the store,\n"
           "                      as fast as it can, without a window\n"
           "    --matches N       matches to play (default 1)\n"
           "    --seed S          seed of the player and of the game's draws (default 1)\n"
           "    --log FILE        one JSON object per event; without it a summary is printed\n"
           "  --balance           play every match many times per preset and print the win rates\n"
           "    --trials N        plays per match and preset (default 200)\n"
           "    --balance-out DIR also write balance.csv and balance.svg into DIR\n"
           "    --jobs N          worker processes (default: one per core, at most 8)\n"
           "  --help              show this text\n"
           "\n"
           "Keys: Escape is the back key. With no display, use --headless --screenshot out.png,\n"
           "or run the window under xvfb-run -a.\n";
}

}  // namespace desktop
