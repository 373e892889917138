// Automatic play of the real game: the runner's --autoplay and --balance
// modes as a script would start them, and the player's taps in real matches.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Autoplay/BalanceReport.h"
#include "Autoplay/EventLog.h"
#include "Autoplay/HeadlessGame.h"
#include "Autoplay/PlayerModel.h"
#include "AutoplayJson.h"

#ifndef STROVELLE_RUNNER_PATH
#error "the e2e tests need the runner's path (platform/desktop/CMakeLists.txt defines it)"
#endif

namespace fs = std::filesystem;

namespace {

// Starts the runner through the shell as a script would and judges it by exit status, stdout,
// stderr and the files it writes; the last two tests drive HeadlessGame in this process to measure
// taps and replay a trial. Tests take an emptied folder from scratch, so no saved progress leaks
// in from an earlier run. runRunner leaves its output in that folder, where readAll, lines and
// parseLog pick it up. AutoplayRunTest plays one six-match game for its whole suite and keeps the
// parsed events in statics that its tests only read.
fs::path scratch(const std::string& name) {
    fs::path dir = fs::path(STROVELLE_TEST_BINARY_DIR) / "autoplay_runs" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A file that is missing or cannot be opened reads as an empty string, so callers check the exit
// status or the content as well.
std::string readAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A closing newline adds no empty entry: "a\nb\n" gives two lines. Blank lines in between are kept
// and counted.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Runs the runner with these arguments; answers its exit status, its output in `out`.
int runRunner(const fs::path& dir, const std::string& args, std::string* out = nullptr) {
    // Both output files are overwritten by the next call with the same dir, so a test has to read
    // stderr.txt before it runs the runner again.
    const fs::path outFile = dir / "stdout.txt";
    // The arguments go to the shell as they are, which is why callers put single quotes round the
    // paths they pass.
    const std::string command = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") +
                                STROVELLE_RUNNER_PATH + "' --headless " + args + " > '" + outFile.string() +
                                "' 2> '" + (dir / "stderr.txt").string() + "'";
    const int status = std::system(command.c_str());
    if (out) *out = readAll(outFile);
    // system() answers a wait status, not the exit code, so the code has to be unpacked. A shell
    // that did not exit normally gives -1, which no test expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A bad line marks the test as failed but reading goes on, so one run reports all of them. A line
// that does not parse is left out of the result, and a missing log gives an empty list.
std::vector<Json> parseLog(const fs::path& file) {
    std::vector<Json> events;
    for (const std::string& line : lines(readAll(file))) {
        auto value = parseJsonLine(line);
        EXPECT_TRUE(value && value->is_object()) << "not a JSON object: " << line;
        if (value) events.push_back(*value);
    }
    return events;
}

// Six matches by the perfect player from a fresh store: the tutorial match,
// the rest of the first stage, its clear screen, the first match of the next.
class AutoplayRunTest : public ::testing::Test {
protected:
    // The six matches are played once, before the first test of the suite. Nothing is asserted
    // about the exit status here; the tests do that first, so a failed run shows the runner's
    // stderr instead of a missing event.
    static void SetUpTestSuite() {
        // CTest runs each test of the suite in its own process, side by side.
        dir_ = new fs::path(scratch("perfect_six_" + std::to_string(::getpid())));
        status_ = runRunner(*dir_, "--autoplay perfect --matches 6 --seed 4 --data-dir '" +
                                       (*dir_ / "data").string() + "' --log '" +
                                       (*dir_ / "log.jsonl").string() + "'");
        events_ = new std::vector<Json>(parseLog(*dir_ / "log.jsonl"));
    }
    // Frees the two objects only. The folder stays on disk for inspection until scratch next
    // clears that name.
    static void TearDownTestSuite() {
        delete events_;
        delete dir_;
    }
    // Keeps the order of the log, so with one match_start per match, index 5 is the sixth match.
    static std::vector<Json> named(const std::string& event) {
        std::vector<Json> out;
        for (const Json& e : *events_)
            if (e.at("event").get<std::string>() == event) out.push_back(e);
        return out;
    }
    // Held by pointer so that nothing is built before SetUpTestSuite, which a run that merely
    // lists the tests does not reach.
    static fs::path* dir_;
    static int status_;
    static std::vector<Json>* events_;
};
fs::path* AutoplayRunTest::dir_ = nullptr;
// Starts at a value that cannot pass for success if the run was not made.
int AutoplayRunTest::status_ = -1;
std::vector<Json>* AutoplayRunTest::events_ = nullptr;

TEST_F(AutoplayRunTest, PerfectPlayerWinsTheFirstMatchOfAFreshInstallTutorialIncluded) {
    ASSERT_EQ(status_, 0) << readAll(*dir_ / "stderr.txt");
    const auto starts = named("match_start");
    const auto results = named("result");
    ASSERT_EQ(starts.size(), 6u);
    ASSERT_EQ(results.size(), 6u);
    // The log counts stages and matches from 0. Numbers are read as double, so it does not matter
    // whether the log writes them as whole numbers or fractions.
    EXPECT_EQ(starts[0].at("stage").get<double>(), 0);
    EXPECT_EQ(starts[0].at("match").get<double>(), 0);
    EXPECT_TRUE(starts[0].at("tutorial").get<bool>());
    EXPECT_EQ(starts[0].at("gems").get<double>(), 0);
    EXPECT_TRUE(results[0].at("win").get<bool>());
    // The first win's count-up, the diamond tutorial's 20 and the gem chance's 20.
    EXPECT_EQ(results[0].at("gemsAfter").get<double>(), results[0].at("reward").get<double>());
    // Five wins clear the first stage; the sixth match is the second stage's first.
    for (const Json& r : results) EXPECT_TRUE(r.at("win").get<bool>());
    EXPECT_EQ(starts[5].at("stage").get<double>(), 1);
    EXPECT_EQ(starts[5].at("match").get<double>(), 0);
    const auto progress = named("progress");
    ASSERT_EQ(progress.size(), 6u);
    // Index 4 is the record after the fifth win: stage index 1 is now open, and the first stage
    // has reached 5.
    EXPECT_EQ(progress[4].at("unlocked").get<double>(), 1);
    EXPECT_EQ(progress[4].at("stages").front().at("reached").get<double>(), 5);
}

TEST_F(AutoplayRunTest, EveryLogLineIsAnEventWithItsFields) {
    ASSERT_EQ(status_, 0) << readAll(*dir_ / "stderr.txt");
    // The type a field must have, by the nlohmann check for it.
    using K = bool (Json::*)() const noexcept;
    // These point to member functions, so the table can name a check for each field and the loop
    // below can call it on the field's value.
    const K Number = &Json::is_number, Array = &Json::is_array, Bool = &Json::is_boolean,
            String = &Json::is_string;
    const std::map<std::string, std::map<std::string, K>> fields = {
        {"match_start",
         {{"stage", Number},
          {"match", Number},
          {"pitcher", Number},
          {"hitPoints", Number},
          {"items", Array},
          {"gems", Number}}},
        {"pitch", {{"path", Number}, {"flightTime", Number}}},
        {"tap", {{"frame", Number}, {"height", Number}, {"zone", Number}}},
        {"hit",
         {{"distance", Number},
          {"readout", Number},
          {"damage", Number},
          {"direction", Number},
          {"perfect", Bool}}},
        {"result", {{"win", Bool}, {"gemsBefore", Number}, {"gemsAfter", Number}, {"reward", Number}}},
        {"progress", {{"stages", Array}, {"unlocked", Number}}},
        {"gem_chance", {{"gems", Number}}},
        {"item_award", {{"item", String}, {"power", Number}, {"slow", Number}}},
    };
    // The loop below checks only events that occur. Collecting their names lets the test also fail
    // when a kind in the table was not logged at all.
    std::set<std::string> seen;
    for (const Json& e : *events_) {
        const std::string name = e.at("event").get<std::string>();
        seen.insert(name);
        auto it = fields.find(name);
        // Kinds outside the table pass unchecked, so a new event does not break this test.
        if (it == fields.end()) continue;
        for (const auto& [key, kind] : it->second)
            EXPECT_TRUE(e.contains(key) && (e.at(key).*kind)()) << name << " lacks " << key;
    }
    for (const auto& [name, _] : fields) EXPECT_TRUE(seen.count(name)) << "no " << name << " event";
    // Every hit follows its tap, with the hit table's numbers.
    for (const Json& h : named("hit")) {
        EXPECT_GE(h.at("damage").get<double>(), 1);
        EXPECT_GE(h.at("distance").get<double>(), 115);
    }
    // The record lists six stages from the start, including those this run does not reach.
    for (const Json& p : named("progress")) EXPECT_EQ(p.at("stages").size(), 6u);
}

TEST(AutoplayCommandTest, SameSeedReplaysTheSameGame) {
    const fs::path dir = scratch("replay");
    std::string logs[2];
    for (int run = 0; run < 2; ++run) {
        // Each run has its own data folder. With a shared one, the second would go on from the
        // first one's saved progress and its log would differ whatever the seed.
        const fs::path data = dir / ("data" + std::to_string(run));
        const fs::path log = dir / ("log" + std::to_string(run) + ".jsonl");
        ASSERT_EQ(runRunner(dir, "--autoplay casual --matches 3 --seed 11 --data-dir '" + data.string() +
                                     "' --log '" + log.string() + "'"),
                  0);
        logs[run] = readAll(log);
    }
    // Two empty logs would be equal too, so one is checked for content first.
    EXPECT_FALSE(logs[0].empty());
    EXPECT_EQ(logs[0], logs[1]);
}

TEST(AutoplayCommandTest, SummaryWithoutALogAndBadArgumentsRefused) {
    const fs::path dir = scratch("summary");
    std::string out;
    ASSERT_EQ(
        runRunner(dir, "--autoplay expert --matches 2 --data-dir '" + (dir / "data").string() + "'", &out),
        0);
    // The printed summary counts from 1, so this is the match the log calls stage 0, match 0.
    EXPECT_NE(out.find("match   1  stage 1 match 1"), std::string::npos) << out;
    EXPECT_NE(out.find("match   2"), std::string::npos) << out;
    EXPECT_NE(out.find("win rate"), std::string::npos) << out;

    // An unknown player, no matches, two modes at once, a trial count that is no number and a
    // negative seed: each is refused as a usage error, with status 2.
    for (const char* bad : {"--autoplay pro", "--autoplay casual --matches 0", "--autoplay casual --balance",
                            "--balance --trials x", "--autoplay casual --seed -1"})
        EXPECT_EQ(runRunner(dir, bad), 2) << bad;
}

// A run that cannot do what it was asked says so and fails, rather than
// printing a normal summary.
TEST(AutoplayCommandTest, RunsThatCannotKeepTheirWordFail) {
    const fs::path dir = scratch("refused");
    // A plain file where the data folder should be, so no store can be created beneath it.
    std::ofstream(dir / "a-file") << "not a folder";
    struct Case {
        std::string args;
        int exitCode;
        const char* says;
    };
    // Status 2 means the arguments were refused, status 1 that the run could not save or log.
    // /dev/full is a Linux device that opens normally and fails on writing, so that case reaches
    // the write error and not a failed open.
    const Case cases[] = {
        {"--matches 3", 2, "--matches needs --autoplay"},
        {"--jobs 4", 2, "--jobs needs --balance"},
        {"--balance --jobs 100000", 2, "--jobs must be at most 256"},
        {"--autoplay casual --data-dir '" + (dir / "a-file").string() + "'", 1, "could not be saved"},
        {"--autoplay casual --log /dev/full --data-dir '" + (dir / "data").string() + "'", 1,
         "cannot write the log /dev/full"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runRunner(dir, c.args), c.exitCode) << c.args;
        // Read inside the loop, as the next case overwrites the file.
        const std::string err = readAll(dir / "stderr.txt");
        EXPECT_NE(err.find(c.says), std::string::npos) << c.args << " -> " << err;
    }
}

// With the game's log silenced, what automatic play could not use is said
// on stderr, once: a report folder that takes no files (before any trial is
// played), a damaged store it moved aside.
TEST(AutoplayCommandTest, WhatItCouldNotUseIsOneLineOnStderr) {
    const fs::path dir = scratch("one-line");
    const fs::path fifo = dir / "fifo";
    // Opening a pipe for writing blocks until something reads it. The runner has to see that this
    // is no folder without opening it, or the test would hang.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path damaged = dir / "damaged";
    fs::create_directories(damaged);
    std::ofstream(damaged / "UserDefault.sqlite") << std::string(8192, 'x');  // not a database
    struct Case {
        std::string args;
        int exitCode;
        std::string says;
    };
    // The first two targets are not folders. /proc is one but accepts no new files, even from
    // root, so it needs a real attempt to create a file. The damaged store is no failure: the game
    // is played and the status is 0.
    const Case cases[] = {
        {"--balance --trials 1 --balance-out /dev/full", 1,
         "cannot write the balance report into /dev/full: it is not a folder"},
        {"--balance --trials 1 --balance-out '" + fifo.string() + "'", 1,
         "cannot write the balance report into " + fifo.string() + ": it is not a folder"},
        {"--balance --trials 1 --balance-out /proc", 1,
         "cannot write the balance report into /proc: cannot make a file there"},
        {"--autoplay casual --matches 1 --data-dir '" + damaged.string() + "'", 0, "UserDefault.sqlite"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(runRunner(dir, c.args, &out), c.exitCode) << c.args;
        const std::vector<std::string> err = lines(readAll(dir / "stderr.txt"));
        // Counts the whole of stderr, so one extra message fails the case. The check after it
        // skips the rest, as err[0] does not exist when nothing was printed.
        EXPECT_EQ(err.size(), 1u) << c.args << " -> " << readAll(dir / "stderr.txt");
        if (err.size() != 1) continue;
        EXPECT_NE(err[0].find(c.says), std::string::npos) << c.args << " -> " << err[0];
        // A refused report must leave stdout empty, so a script cannot take a table from a failed
        // run.
        if (c.exitCode != 0) {
            EXPECT_TRUE(out.empty()) << "a refused report printed its table: " << out;
        }
    }
    // The line names where the damaged store went, and it is there.
    std::vector<fs::path> kept;
    // Leaves out the store now in use and its lock file. The one entry that remains is the damaged
    // store under its new name.
    for (const auto& entry : fs::directory_iterator(damaged))
        if (entry.path().filename() != "UserDefault.sqlite" &&
            entry.path().filename() != "UserDefault.sqlite.lock")
            kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);
    // stderr.txt still belongs to the last case run, so the damaged store has to stay last in the
    // list.
    EXPECT_NE(readAll(dir / "stderr.txt").find(kept[0].string()), std::string::npos);
}

TEST(AutoplayCommandTest, BalanceReportWritesATableCsvAndChart) {
    const fs::path dir = scratch("balance");
    std::string out;
    ASSERT_EQ(
        runRunner(dir, "--balance --trials 2 --jobs 4 --balance-out '" + (dir / "report").string() + "'",
                  &out),
        0)
        << readAll(dir / "stderr.txt");
    const auto csv = lines(readAll(dir / "report" / "balance.csv"));
    // One header and 30 rows: 6 stages of 5 matches.
    ASSERT_EQ(csv.size(), 31u);
    // The expected columns come from the same list of players, so adding a player widens the
    // header and the rows checked here without an edit to the test.
    const std::vector<BalanceReport::Player> players = BalanceReport::defaultPlayers();
    std::string header = "stage,match";
    for (const auto& p : players)
        header += "," + p.name + "," + p.name + "_low95," + p.name + "_high95," + p.name + "_seconds";
    EXPECT_EQ(csv[0], header);
    for (size_t row = 1; row < csv.size(); ++row) {
        std::vector<std::string> cols;
        std::stringstream in(csv[row]);
        for (std::string c; std::getline(in, c, ',');) cols.push_back(c);
        // Stage and match, then four columns per player. It is asserted because the loop below
        // indexes by this count.
        ASSERT_EQ(cols.size(), 2 + 4 * players.size()) << csv[row];
        // Rows run through the matches of a stage before the next stage: row 1 is stage 1 match 1,
        // row 6 gives 5 / 5 + 1 = 2 and 5 % 5 + 1 = 1, and row 30 is stage 6 match 5.
        EXPECT_EQ(std::stoi(cols[0]), static_cast<int>((row - 1) / 5 + 1));
        EXPECT_EQ(std::stoi(cols[1]), static_cast<int>((row - 1) % 5 + 1));
        // Player p starts at column 2 + 4p, so the second player's rate, low, high and seconds are
        // columns 6 to 9.
        for (size_t p = 0; p < players.size(); ++p) {
            // Two trials: 0, one half or all won, inside its interval.
            const double rate = std::stod(cols[2 + 4 * p]), low = std::stod(cols[3 + 4 * p]),
                         high = std::stod(cols[4 + 4 * p]), seconds = std::stod(cols[5 + 4 * p]);
            // Exact comparison works here, as 0, 0.5 and 1 have exact binary values.
            EXPECT_TRUE(rate == 0 || rate == 0.5 || rate == 1) << csv[row];
            EXPECT_LE(low, rate) << csv[row];
            EXPECT_GE(high, rate) << csv[row];
            // Even two trials must narrow the interval to less than the whole range from 0 to 1.
            EXPECT_LT(high - low, 1.0) << csv[row];
            EXPECT_GT(seconds, 1.0) << csv[row];  // at least the first throw
        }
    }
    const std::string svg = readAll(dir / "report" / "balance.svg");
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    size_t polylines = 0;
    // The search resumes one character past the last match; from the same position it would find
    // that match again and not end.
    for (size_t at = svg.find("<polyline"); at != std::string::npos; at = svg.find("<polyline", at + 1))
        ++polylines;
    EXPECT_EQ(polylines, players.size());
    EXPECT_NE(svg.find("casual: 15-35 %"), std::string::npos);
    // The printed report: a title, a header and one line per match first, then the stages.
    const auto printed = lines(out);
    // Title, header and 30 matches make 32 lines, so match 1-1 is at index 2 and match 6-5 at
    // index 31. The assertion comes first to keep index 31 within the list.
    ASSERT_GE(printed.size(), 32u) << out;
    EXPECT_EQ(printed[2].rfind("1-1 ", 0), 0u) << out;
    EXPECT_EQ(printed[31].rfind("6-5 ", 0), 0u) << out;
    EXPECT_NE(out.find("stage clear"), std::string::npos) << out;
    // A line per stage while it ran.
    const std::string progress = readAll(dir / "stderr.txt");
    // Progress goes to stderr, which keeps stdout for the report itself.
    for (int stage = 1; stage <= 6; ++stage)
        EXPECT_NE(progress.find("stage " + std::to_string(stage) + " done:"), std::string::npos) << progress;
}

// The taps of many pitches of the first match (slow, straight balls): they
// centre on the aim, and spread with the player's timing.
TEST(AutoplayTapsTest, TapHeightsCentreOnTheAimAndSpreadWithSigma) {
    const fs::path dir = scratch("taps");
    // One launched game serves all the players and trials below; launching again for each of the
    // forty would only add time.
    HeadlessGame game({STROVELLE_RESOURCES_DIR, (dir / "store.sqlite").string(), dir.string()});
    ASSERT_TRUE(game.launch());
    std::map<std::string, double> spread;
    for (const PlayerPreset& preset : PlayerModel::presets()) {
        std::ostringstream text;
        EventLog log(&text);
        // Every player gets the same seeds, 100 to 139, so the spreads are compared over the same
        // set. All forty trials write to one log, which is parsed afterwards.
        for (int t = 0; t < 40; ++t) BalanceReport::playTrial(game, 0, preset, 100 + t, &log);
        std::vector<double> heights;
        for (const std::string& line : lines(text.str())) {
            auto e = parseJsonLine(line);
            ASSERT_TRUE(e);
            if (e->at("event").get<std::string>() == "tap") heights.push_back(e->at("height").get<double>());
        }
        // Also guards the arithmetic below, which divides by the number of taps and by one less
        // than it.
        ASSERT_GE(heights.size(), 40u) << preset.name;
        double sum = 0, sq = 0;
        for (double h : heights) sum += h;
        const double mean = sum / heights.size();
        for (double h : heights) sq += (h - mean) * (h - mean);
        // The sample standard deviation, dividing by n - 1 because the mean comes from the same
        // taps.
        spread[preset.name] = std::sqrt(sq / (heights.size() - 1));
        // Timing errors have to cancel out: a player who tapped early or late on the whole would
        // shift the mean, however small the spread.
        EXPECT_NEAR(mean, PlayerModel::kDefaultAim, 0.01) << preset.name;
    }
    // Frame steps alone: well inside the perfect band.
    EXPECT_LT(spread["perfect"], 0.006);
    EXPECT_LT(spread["perfect"], spread["expert"]);
    EXPECT_LT(spread["expert"], spread["casual"]);
    EXPECT_LT(spread["casual"], spread["novice"]);
    // The spread follows sigma: 60 ms against 15 ms.
    EXPECT_GT(spread["novice"], 2.5 * spread["expert"]);
}

TEST(AutoplayTapsTest, ATrialReplaysFromItsSeed) {
    const fs::path dir = scratch("trial_replay");
    HeadlessGame game({STROVELLE_RESOURCES_DIR, (dir / "store.sqlite").string(), dir.string()});
    ASSERT_TRUE(game.launch());
    const PlayerPreset casual = PlayerModel::presetNamed("casual").value();
    std::string logs[2];
    // Both trials run in the same launched game, so equal logs also show that the first one left
    // nothing behind that changes the second.
    for (std::string& text : logs) {
        std::ostringstream out;
        EventLog log(&out);
        const auto r = BalanceReport::playTrial(game, 27, casual, 77, &log);
        EXPECT_TRUE(r.finished);
        // Together with the pitch event looked for at the end, this keeps two trials in which
        // nothing was thrown from counting as a replay.
        EXPECT_GT(r.pitches, 0);
        text = out.str();
    }
    EXPECT_EQ(logs[0], logs[1]);
    EXPECT_NE(logs[0].find("\"event\":\"pitch\""), std::string::npos);
}

}  // namespace
