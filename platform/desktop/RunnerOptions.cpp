#include "RunnerOptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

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

bool parseFloat(const std::string& text, float& out) {
    float value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return false;
    out = value;
    return true;
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

// "F:X,Y;F:X,Y": a trailing ';' is forgiven, anything else malformed is not.
bool parseTaps(const std::string& text, std::vector<ScriptedTap>& out) {
    std::vector<ScriptedTap> taps;
    std::vector<std::string> entries = split(text, ';');
    if (entries.size() > 1 && entries.back().empty()) entries.pop_back();
    for (const std::string& entry : entries) {
        const size_t colon = entry.find(':');
        if (colon == std::string::npos) return false;
        const std::vector<std::string> xy = split(entry.substr(colon + 1), ',');
        ScriptedTap tap;
        if (xy.size() != 2 || !parsePositive(entry.substr(0, colon), tap.frame) || !parseFloat(xy[0], tap.x) ||
            !parseFloat(xy[1], tap.y))
            return false;
        taps.push_back(tap);
    }
    // Taps of one frame keep the order they were given in.
    std::stable_sort(taps.begin(), taps.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
    out = std::move(taps);
    return true;
}

bool parseFrameList(const std::string& text, std::vector<int>& out) {
    std::vector<int> frames;
    for (const std::string& part : split(text, ',')) {
        int frame = 0;
        if (!parsePositive(part, frame)) return false;
        frames.push_back(frame);
    }
    std::sort(frames.begin(), frames.end());
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    out = std::move(frames);
    return true;
}

bool parseSeed(const std::string& text, uint32_t& out) {
    uint32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return false;
    out = value;
    return true;
}

// The name pattern may hold one whole-number field (%d, %4d, %04d) and any
// number of "%%"; nothing else reaches printf.
bool isSafePattern(const std::string& pattern) {
    int fields = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') continue;
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[j]))) ++j;
        if (j >= pattern.size() || pattern[j] != 'd' || j - i > 4) return false;
        ++fields;
        i = j;
    }
    return fields == 1;
}

bool isPngName(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".png";
}

// Cross-checks of the scripted run; fills in the frame count it implies.
ParseResult& checkScript(ParseResult& result) {
    RunnerOptions& o = result.options;
    const std::string& shot = o.screenshotPath;
    if (!o.screenshotFrames.empty() && shot.empty()) {
        result.error = "--screenshot-at needs --screenshot FOLDER or a pattern such as shots/shot-%04d.png";
        return result;
    }
    if (shot.find('%') != std::string::npos && !isSafePattern(shot)) {
        result.error = "--screenshot pattern must hold one %d (such as %04d), got '" + shot + "'";
        return result;
    }
    if (o.screenshotFrames.size() > 1 && isPngName(shot) && shot.find('%') == std::string::npos) {
        result.error = "several --screenshot-at frames need a folder or a pattern with %d, not one file";
        return result;
    }
    if (!o.frames) {
        if (!o.screenshotFrames.empty()) {
            o.frames = o.screenshotFrames.back();
        } else if (!shot.empty()) {
            o.frames = kDefaultScreenshotFrames;
        }
    }
    if (o.frames) {
        if (!o.screenshotFrames.empty() && o.screenshotFrames.back() > *o.frames) {
            result.error = "--screenshot-at frame " + std::to_string(o.screenshotFrames.back()) +
                           " comes after the last frame " + std::to_string(*o.frames);
            return result;
        }
        if (!o.taps.empty() && o.taps.back().frame > *o.frames) {
            result.error = "--taps frame " + std::to_string(o.taps.back().frame) + " comes after the last frame " +
                           std::to_string(*o.frames);
            return result;
        }
    }
    return result;
}

}  // namespace

std::string screenshotFileForFrame(const std::string& pathOrPattern, int frame, bool severalFrames) {
    char name[4096];
    if (pathOrPattern.find('%') != std::string::npos && isSafePattern(pathOrPattern)) {
        std::snprintf(name, sizeof name, pathOrPattern.c_str(), frame);
        return name;
    }
    if (isPngName(pathOrPattern) && !severalFrames) return pathOrPattern;
    std::snprintf(name, sizeof name, "shot-%04d.png", frame);
    std::string folder = pathOrPattern;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + name;
}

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
        } else if (arg == "--log") {
            if (!takeValue(o.autoplayLog)) return fail("--log needs a file name");
        } else if (arg == "--balance" && flag()) {
            o.balance = true;
        } else if (arg == "--balance-out") {
            if (!takeValue(o.balanceOut)) return fail("--balance-out needs a folder");
        } else if (arg == "--taps") {
            std::string text;
            if (!takeValue(text) || !parseTaps(text, o.taps))
                return fail("--taps needs taps such as \"90:160,218;200:60,120\" (frame:x,y in design points)");
        } else if (arg == "--screenshot-at") {
            std::string text;
            if (!takeValue(text) || !parseFrameList(text, o.screenshotFrames))
                return fail("--screenshot-at needs frame numbers such as 90,200 (each at least 1)");
        } else if (arg == "--seed") {
            std::string text;
            uint32_t seed = 0;
            if (!takeValue(text) || !parseSeed(text, seed))
                return fail("--seed needs a whole number from 0 to 4294967295");
            o.seed = seed;
        } else if (arg.rfind('-', 0) == 0) {
            return fail("unknown option '" + args[i] + "'");
        } else {
            return fail("unexpected argument '" + arg + "'");
        }
    }
    if (!o.autoplayPreset.empty() && o.balance) return fail("--autoplay and --balance do not go together");
    return checkScript(result);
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
           "  --screenshot-at F1,F2,...\n"
           "                      write a screenshot at each listed frame (counted from 1);\n"
           "                      --screenshot is then a folder (shot-0090.png, ...) or a\n"
           "                      pattern with one %d such as shots/title-%04d.png; the run\n"
           "                      lasts to the last listed frame unless --frames says more\n"
           "  --taps \"F:X,Y;...\"  tap at design point (X, Y) (320 points wide, origin at\n"
           "                      the bottom left) before frame F, released a frame later\n"
           "  --seed S            seed the game's random draws, so a scripted run replays\n"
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
