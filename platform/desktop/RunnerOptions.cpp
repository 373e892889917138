/*
 * Turns the command line into RunnerOptions, or into one error message for the first fault found.
 * CLI11 only sorts the words into switches and raw texts; checkValues then converts each text,
 * checkCounts handles the counts and the options tied to one mode, and checkScript compares the
 * frames of the scripted run. That order matters, because each stage reads what the one before it
 * has stored. The small parsers write their output only on success. screenshotFileForFrame later
 * applies the same pattern and file name rules to name each picture.
 */
#include "RunnerOptions.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <utility>

namespace desktop {

namespace {

// Frames run with a screenshot when the command line does not say.
constexpr int kDefaultScreenshotFrames = 60;

// The whole text must be one decimal int above zero. from_chars skips no spaces and takes no plus
// sign, stops at the 'a' of "12a" so that ptr falls short of end, and reports overflow through ec.
// An empty text fails as well.
bool parsePositive(const std::string& text, int& out) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value <= 0) return false;
    out = value;
    return true;
}

// Cuts at the first x, so "360x640" gives 360 and 640, while "360x640x2" fails because "640x2" is
// not a number. The outputs stay as they were unless both sides pass.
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

// Unlike the frame numbers, a coordinate may be negative or zero. from_chars ignores the locale,
// so the decimal mark is a point everywhere and the comma stays free to separate x from y.
bool parseFloat(const std::string& text, float& out) {
    float value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return false;
    out = value;
    return true;
}

// Empty pieces are kept: "90,,200" gives three parts and an empty text gives one empty part. The
// callers depend on this to reject a missing entry instead of skipping it.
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
    // Only one empty entry is dropped, and not when it is the sole one. "90:1,2;" therefore
    // passes, while "90:1,2;;" and ";" still leave an empty entry that fails for want of a colon.
    if (entries.size() > 1 && entries.back().empty()) entries.pop_back();
    for (const std::string& entry : entries) {
        const size_t colon = entry.find(':');
        if (colon == std::string::npos) return false;
        // For "90:160,218" the part before the colon is the frame, 90, and the rest splits into x
        // 160 and y 218. A missing or third coordinate changes the size of xy and is refused.
        const std::vector<std::string> xy = split(entry.substr(colon + 1), ',');
        ScriptedTap tap;
        if (xy.size() != 2 || !parsePositive(entry.substr(0, colon), tap.frame) ||
            !parseFloat(xy[0], tap.x) || !parseFloat(xy[1], tap.y))
            return false;
        taps.push_back(tap);
    }
    // Taps of one frame keep the order they were given in.
    std::stable_sort(taps.begin(), taps.end(),
                     [](const auto& a, const auto& b) { return a.frame < b.frame; });
    // The list leaves here sorted by frame, which checkScript needs when it takes the last element
    // as the latest tap.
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
    // std::unique removes only neighbouring duplicates, so the sort has to come first: "200,90,90"
    // becomes 90, 200. The sorted order also makes back() the highest frame for checkScript.
    std::sort(frames.begin(), frames.end());
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    out = std::move(frames);
    return true;
}

// Parsing into an unsigned type makes from_chars refuse a minus sign, so "-1" is an error and does
// not wrap around. 4294967296 is one too large and fails through ec. Zero is a valid seed.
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
        // Both characters of "%%" are stepped over together; otherwise the second one in "%%d"
        // would be taken for the start of a field.
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[j]))) ++j;
        // From here i is at the percent sign and j at the first character after the digits. For
        // "%04d" the distance is 3; the limit of 4 allows a width of up to three digits, so
        // "%1000d" is refused. A percent sign at the end of the text, a flag such as "-", or
        // another conversion such as "%s" fails too.
        if (j >= pattern.size() || pattern[j] != 'd' || j - i > 4) return false;
        ++fields;
        i = j;
    }
    // With no field every frame would get the same name, and with two snprintf would read an
    // argument that is not passed.
    return fields == 1;
}

bool isPngName(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    // The cast matters because std::tolower is undefined for negative values, which a plain char
    // can hold in a non-ASCII name. ".PNG" thus counts the same as ".png".
    for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".png";
}

// Cross-checks of the scripted run; fills in the frame count it implies.
ParseResult& checkScript(ParseResult& result) {
    // The options are changed in place inside the result that the caller gets back. The checks
    // need both frame lists sorted, as their parsers leave them.
    RunnerOptions& o = result.options;
    const std::string& shot = o.screenshotPath;
    if (!o.screenshotFrames.empty() && shot.empty()) {
        result.error = "--screenshot-at needs --screenshot FOLDER or a pattern such as shots/shot-%04d.png";
        return result;
    }
    // A percent sign anywhere in the path, even in a folder name, makes the whole path a pattern,
    // so a literal one must be written as "%%" beside the number field.
    if (shot.find('%') != std::string::npos && !isSafePattern(shot)) {
        result.error = "--screenshot pattern must hold one %d (such as %04d), got '" + shot + "'";
        return result;
    }
    // A single plain file would be written again for each listed frame and keep only the last
    // picture.
    if (o.screenshotFrames.size() > 1 && isPngName(shot) && shot.find('%') == std::string::npos) {
        result.error = "several --screenshot-at frames need a folder or a pattern with %d, not one file";
        return result;
    }
    // A count given with --frames wins. Otherwise "--screenshot shots --screenshot-at 90,200" runs
    // 200 frames, and a screenshot with no list runs the default number. Taps alone leave the
    // count unset, so the comparisons below do not apply to them.
    if (!o.frames) {
        if (!o.screenshotFrames.empty()) {
            o.frames = o.screenshotFrames.back();
        } else if (!shot.empty()) {
            o.frames = kDefaultScreenshotFrames;
        }
    }
    if (o.frames) {
        // A listed frame past the end would never be reached, so its picture would be missing.
        // Only the last element needs comparing; a frame equal to the count is allowed.
        if (!o.screenshotFrames.empty() && o.screenshotFrames.back() > *o.frames) {
            result.error = "--screenshot-at frame " + std::to_string(o.screenshotFrames.back()) +
                           " comes after the last frame " + std::to_string(*o.frames);
            return result;
        }
        if (!o.taps.empty() && o.taps.back().frame > *o.frames) {
            result.error = "--taps frame " + std::to_string(o.taps.back().frame) +
                           " comes after the last frame " + std::to_string(*o.frames);
            return result;
        }
    }
    return result;
}

}  // namespace

// A path with a number field is filled in with the frame, a .png name is used as it stands for a
// single picture, and anything else is a folder: "shots" at frame 90 gives "shots/shot-0090.png".
// The pattern is checked again here, since it goes to snprintf as the format and callers can reach
// this function without the parser.
std::string screenshotFileForFrame(const std::string& pathOrPattern, int frame, bool severalFrames) {
    char name[4096];
    if (pathOrPattern.find('%') != std::string::npos && isSafePattern(pathOrPattern)) {
        std::snprintf(name, sizeof name, pathOrPattern.c_str(), frame);
        return name;
    }
    if (isPngName(pathOrPattern) && !severalFrames) return pathOrPattern;
    std::snprintf(name, sizeof name, "shot-%04d.png", frame);
    std::string folder = pathOrPattern;
    // An empty folder gets no slash, which would turn a name relative to the working folder into
    // one at the file system's root.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + name;
}

namespace {

// Automatic play forks one whole game per job; past this it only thrashes.
constexpr int kMaxJobs = 256;

// What the command line gave, as text; each value is checked after parsing
// so every fault gets the game's own message.
struct RawOptions {
    // An unset optional means the option was not given, which keeps the default in RunnerOptions.
    // One that holds an empty text was given without a usable value and is an error.
    std::optional<std::string> size, screenshot, frames, dataDir, resources, host, autoplay, matches, log,
        trials, balanceOut, jobs, taps, screenshotAt, seed;
};

// CLI11 keeps a reference to out and writes to it during the parse, so the variable has to outlive
// that call.
void addValueOption(CLI::App& app, const char* name, std::optional<std::string>& out) {
    // An option given twice keeps its last value, as before.
    app.add_option(name, out)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

// Reads the words that allow_extras let through and reports just the first. A leading dash decides
// whether it is called an option or an argument. An empty result means there was nothing left
// over.
std::string firstExtra(const CLI::App& app) {
    const std::vector<std::string> extras = app.remaining();
    if (extras.empty()) return "";
    const std::string& extra = extras.front();
    return extra.rfind('-', 0) == 0 ? "unknown option '" + extra + "'"
                                    : "unexpected argument '" + extra + "'";
}

// Turns CLI11's own message for a missing value into ours.
std::string missingValueMessage(const std::string& option) {
    // These texts also appear in checkValues, which meets the empty value of "--size=" where this
    // table serves a bare "--size". A wording changed in one place needs the same change in the
    // other.
    static const std::pair<const char*, const char*> kNeeds[] = {
        {"--size", "--size needs a value such as 360x640"},
        {"--screenshot", "--screenshot needs a file name"},
        {"--frames", "--frames needs a whole number of frames, at least 1"},
        {"--data-dir", "--data-dir needs a folder"},
        {"--resources", "--resources needs a folder or a zip archive"},
        {"--host", "--host needs 'jvm' or 'none'"},
        {"--autoplay", "--autoplay needs a player: perfect, expert, casual or novice"},
        {"--log", "--log needs a file name"},
        {"--balance-out", "--balance-out needs a folder"},
        {"--taps", "--taps needs taps such as \"90:160,218;200:60,120\" (frame:x,y in design points)"},
        {"--screenshot-at", "--screenshot-at needs frame numbers such as 90,200 (each at least 1)"},
        {"--seed", "--seed needs a whole number from 0 to 4294967295"},
    };
    for (const auto& [name, message] : kNeeds) {
        if (option == name) return message;
    }
    // The value options absent from the table are --matches, --trials and --jobs, which all take a
    // count. A new option of another kind needs its own row above.
    return option + " needs a whole number, at least 1";
}

// Must run after the preset and the balance switch are in o, because the checks of which mode an
// option belongs to read them from there.
std::string checkCounts(const RawOptions& raw, RunnerOptions& o) {
    // Each row ties the raw text to the option's name for the message and to the field it fills,
    // so another count option needs only another row.
    const std::pair<const std::optional<std::string>*, std::pair<const char*, int*>> counts[] = {
        {&raw.matches, {"--matches", &o.autoplayMatches}},
        {&raw.trials, {"--trials", &o.balanceTrials}},
        {&raw.jobs, {"--jobs", &o.balanceJobs}},
    };
    for (const auto& [text, target] : counts) {
        if (!*text) continue;
        if (!parsePositive(**text, *target.second))
            return std::string(target.first) + " needs a whole number, at least 1";
    }
    // This comes before the check for --balance, so "--jobs 300" on its own is told about the
    // limit first.
    if (o.balanceJobs > kMaxJobs) {
        return "--jobs must be at most " + std::to_string(kMaxJobs) +
               " (each job is a whole game; more than " + "the cores only waits), got " +
               std::to_string(o.balanceJobs);
    }
    // Options of one mode given without it would be ignored, and the run
    // would not be what was asked for.
    const bool autoplay = !o.autoplayPreset.empty();
    // The raw texts are tested here, not the converted fields, because a field holding its default
    // cannot show whether the option was given.
    if (raw.matches && !autoplay) return "--matches needs --autoplay";
    if (raw.log && !autoplay) return "--log needs --autoplay";
    for (const auto& [text, name] : {std::pair{&raw.trials, "--trials"}, std::pair{&raw.jobs, "--jobs"},
                                     std::pair{&raw.balanceOut, "--balance-out"}}) {
        if (*text && !o.balance) return std::string(name) + " needs --balance";
    }
    return "";
}

// Returns the first fault, or an empty text when there is none. The order of the code decides
// which fault is first, not the order on the command line, and o may be partly filled when an
// error comes back.
std::string checkValues(const RawOptions& raw, RunnerOptions& o) {
    const auto empty = [](const std::optional<std::string>& v) { return v && v->empty(); };
    if (raw.size) {
        if (raw.size->empty()) return "--size needs a value such as 360x640";
        if (!parseSize(*raw.size, o.windowWidth, o.windowHeight))
            return "--size must be WIDTHxHEIGHT, each 64 to 8192, got '" + *raw.size + "'";
    }
    if (empty(raw.screenshot)) return "--screenshot needs a file name";
    if (raw.screenshot) o.screenshotPath = *raw.screenshot;
    if (raw.frames) {
        int frames = 0;
        // Zero is refused along with malformed text, so a stored frame count is at least 1.
        if (!parsePositive(*raw.frames, frames)) return "--frames needs a whole number of frames, at least 1";
        o.frames = frames;
    }
    if (empty(raw.dataDir)) return "--data-dir needs a folder";
    if (raw.dataDir) o.dataDir = *raw.dataDir;
    if (empty(raw.resources)) return "--resources needs a folder or a zip archive";
    if (raw.resources) o.resourcesDir = *raw.resources;
    if (raw.host) {
        if (*raw.host == "jvm") {
            o.host = HostChoice::Jvm;
        } else if (*raw.host == "none") {
            o.host = HostChoice::None;
        } else {
            return raw.host->empty() ? "--host needs 'jvm' or 'none'"
                                     : "--host must be 'jvm' or 'none', got '" + *raw.host + "'";
        }
    }
    if (raw.autoplay) {
        const std::string& preset = *raw.autoplay;
        if (preset.empty()) return "--autoplay needs a player: perfect, expert, casual or novice";
        if (preset != "perfect" && preset != "expert" && preset != "casual" && preset != "novice")
            return "--autoplay must be perfect, expert, casual or novice, got '" + preset + "'";
        o.autoplayPreset = preset;
    }
    if (empty(raw.log)) return "--log needs a file name";
    if (raw.log) o.autoplayLog = *raw.log;
    if (empty(raw.balanceOut)) return "--balance-out needs a folder";
    if (raw.balanceOut) o.balanceOut = *raw.balanceOut;
    // The empty text is tested first to keep it from the parser, and a malformed list leaves
    // o.taps untouched.
    if (raw.taps && (raw.taps->empty() || !parseTaps(*raw.taps, o.taps)))
        return "--taps needs taps such as \"90:160,218;200:60,120\" (frame:x,y in design points)";
    if (raw.screenshotAt &&
        (raw.screenshotAt->empty() || !parseFrameList(*raw.screenshotAt, o.screenshotFrames)))
        return "--screenshot-at needs frame numbers such as 90,200 (each at least 1)";
    if (raw.seed) {
        uint32_t seed = 0;
        // A separate variable is needed because the field in o is assigned only once the text has
        // proved valid.
        if (!parseSeed(*raw.seed, seed)) return "--seed needs a whole number from 0 to 4294967295";
        o.seed = seed;
    }
    if (!o.autoplayPreset.empty() && o.balance) return "--autoplay and --balance do not go together";
    // Comes last because it needs autoplayPreset and balance settled.
    return checkCounts(raw, o);
}

}  // namespace

// The words must not include the program's name, which would be reported as an unexpected
// argument. Callers look at error before using the options, which may be half filled. Asking for
// help only sets a flag, so a fault elsewhere on the line still gives an error.
ParseResult parseRunnerOptions(const std::vector<std::string>& args) {
    ParseResult result;
    RunnerOptions& o = result.options;
    RawOptions raw;
    CLI::App app;
    // The usage text is ours; CLI11 only reads the words.
    app.set_help_flag();
    // Without this CLI11 would throw its own error for unknown words; with it they are collected
    // for firstExtra to name.
    app.allow_extras();
    // Switches write straight into the options, whereas the value options below go through
    // RawOptions and are converted later.
    for (const auto& [name, flag] :
         {std::pair{"-h,--help", &o.help}, std::pair{"--headless", &o.headless}, std::pair{"--demo", &o.demo},
          std::pair{"--balance", &o.balance}, std::pair{"--verbose", &o.verbose},
          std::pair{"--frame-times", &o.frameTimes}}) {
        // "--headless=yes" is a mistake, not a switch.
        app.add_flag(name, *flag)->disable_flag_override();
    }
    const std::pair<const char*, std::optional<std::string>*> values[] = {
        {"--size", &raw.size},
        {"--screenshot", &raw.screenshot},
        {"--frames", &raw.frames},
        {"--data-dir", &raw.dataDir},
        {"--resources", &raw.resources},
        {"--host", &raw.host},
        {"--autoplay", &raw.autoplay},
        {"--matches", &raw.matches},
        {"--log", &raw.log},
        {"--trials", &raw.trials},
        {"--balance-out", &raw.balanceOut},
        {"--jobs", &raw.jobs},
        {"--taps", &raw.taps},
        {"--screenshot-at", &raw.screenshotAt},
        {"--seed", &raw.seed},
    };
    for (const auto& [name, out] : values) addValueOption(app, name, *out);

    // CLI11's vector overload takes the words from the back, so they have to be handed over in
    // reverse. It also consumes the vector, hence a copy; args stays whole for the search in the
    // handler below.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ArgumentMismatch& e) {
        // A value option with nothing after it (or another option): name the first.
        for (size_t i = 0; i < args.size(); ++i) {
            // "--size=360x640" is looked up as "--size". Without an equals sign eq is npos and
            // substr keeps the whole word.
            const size_t eq = args[i].find('=');
            const std::string name = args[i].substr(0, eq);
            const CLI::Option* option = app.get_option_no_throw(name);
            // After an equals sign at least one character must follow. Otherwise the next word
            // counts as the value unless it starts with a dash, so in "--size --headless" the
            // value of --size is missing.
            const bool valueFollows = eq != std::string::npos
                                          ? eq + 1 < args[i].size()
                                          : i + 1 < args.size() && args[i + 1].rfind('-', 0) != 0;
            // Switches expect no items and are passed over here. A mismatch that no value option
            // explains falls through to CLI11's own text.
            if (option && option->get_items_expected_min() > 0 && !valueFollows) {
                result.error = missingValueMessage(name);
                return result;
            }
        }
        result.error = e.what();
        return result;
    } catch (const CLI::ParseError& e) {
        result.error = e.what();
        return result;
    }
    // A stray word is reported before any bad value, since a mistyped option often explains the
    // rest.
    result.error = firstExtra(app);
    if (result.error.empty()) result.error = checkValues(raw, o);
    if (!result.error.empty()) return result;
    // Runs only on options that passed every single check, so the frame lists it compares are
    // complete and sorted.
    return checkScript(result);
}

// The defaults and limits in this text are written by hand: the 60 frames and the 256 jobs must
// follow kDefaultScreenshotFrames and kMaxJobs when those change. The text contains bare percent
// fields, so it has to be printed as data and not passed to printf as a format.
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
           "  --data-dir DIR      keep the settings store and captures in DIR; without it\n"
           "                      screenshot, --autoplay and --balance runs use a fresh\n"
           "                      scratch folder, never the player's own store\n"
           "  --resources DIR|ZIP read the game's content from DIR, or from a zip archive\n"
           "                      holding it under assets/ as an Android package does\n"
           "  --host jvm|none     the Java desktop host (default when a JVM starts), or none\n"
           "  --verbose           also print the debug lines (every touch)\n"
           "  --demo              show the engine demo scene instead of the game\n"
           "  --frame-times       draw the last frames' times and texture uploads over the\n"
           "                      game (bars, red past 16.7 ms; F3 shows or hides them)\n"
           "  --autoplay PRESET   play by itself (perfect, expert, casual, novice), as fast as\n"
           "                      it can, without a window\n"
           "    --matches N       matches to play (default 1)\n"
           "    --seed S          seed of the player and of the game's draws (default 1)\n"
           "    --log FILE        one JSON object per event; without it a summary is printed\n"
           "  --balance           play every match many times per preset and print the win rates\n"
           "    --trials N        plays per match and preset (default 200)\n"
           "    --balance-out DIR also write balance.csv and balance.svg into DIR\n"
           "    --jobs N          worker processes (default: one per core, at most 8; never\n"
           "                      more than the cores, and at most 256)\n"
           "  --help              show this text\n"
           "\n"
           "Keys: Escape is the back key, F3 the frame times. With no display, use --headless --screenshot "
           "out.png,\n"
           "or run the window under xvfb-run -a.\n";
}

}  // namespace desktop
