// Scripted runs of the desktop runner: taps at given frames, screenshots at
// given frames and a fixed random seed, first as parsed, then as a child
// process playing the real game and leaving its progress in the store.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "RunnerProcess.h"
#include "engine/sprites/Image.h"
#include "platform/desktop/RunnerOptions.h"

namespace fs = std::filesystem;

namespace {

using desktop::parseRunnerOptions;

// --- the command line ------------------------------------------------------------

TEST(RunnerScriptOptions, TapsAreReadInFrameOrderWithDesignPoints) {
    desktop::ParseResult r = parseRunnerOptions({"--taps", "90:160,218.5;12:-4,0;90:1,2;"});
    ASSERT_EQ(r.error, "");
    const auto& taps = r.options.taps;
    ASSERT_EQ(taps.size(), 3u);
    EXPECT_EQ(taps[0].frame, 12);
    EXPECT_FLOAT_EQ(taps[0].x, -4);
    // Two taps of one frame keep the order they were written in.
    EXPECT_EQ(taps[1].frame, 90);
    EXPECT_FLOAT_EQ(taps[1].y, 218.5f);
    EXPECT_EQ(taps[2].frame, 90);
    EXPECT_FLOAT_EQ(taps[2].x, 1);
    // Taps alone do not fix the run's length: a window stays open for play.
    EXPECT_FALSE(r.options.frames);
}

TEST(RunnerScriptOptions, ScreenshotFramesSetTheRunLengthAndTheFileNames) {
    desktop::ParseResult r = parseRunnerOptions({"--screenshot-at", "200,90,90", "--screenshot", "shots"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.screenshotFrames, (std::vector<int>{90, 200}));
    EXPECT_EQ(r.options.frames, 200);

    const struct {
        const char* path;
        bool several;
        const char* expected;
    } names[] = {
        {"shots", true, "shots/shot-0090.png"},
        {"shots/", true, "shots/shot-0090.png"},
        {"out/title-%04d.png", true, "out/title-0090.png"},
        {"f%d-100%%.png", true, "f90-100%.png"},
        {"one.png", false, "one.png"},
        // A plain file name with one listed frame still names a folder when it is no PNG.
        {"later", false, "later/shot-0090.png"},
    };
    for (const auto& n : names)
        EXPECT_EQ(desktop::screenshotFileForFrame(n.path, 90, n.several), n.expected) << n.path;

    // The old form still takes the last of its frames.
    r = parseRunnerOptions({"--screenshot", "out.png"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.frames, 60);
    r = parseRunnerOptions({"--seed=4294967295"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.seed, 4294967295u);
}

TEST(RunnerScriptOptions, MalformedScriptsAreRefusedWithAMessage) {
    const std::vector<std::vector<std::string>> cases = {
        {"--taps", "90"},
        {"--taps", "90:1"},
        {"--taps", "0:1,2"},
        {"--taps", "x:1,2"},
        {"--taps", "5:1,2,3"},
        {"--taps", "5:1,;6:1,2"},
        {"--taps", ";"},
        {"--screenshot-at", "3,,4", "--screenshot", "d"},
        {"--screenshot-at", "0", "--screenshot", "d"},
        {"--screenshot-at", "5"},
        {"--screenshot-at", "5,6", "--screenshot", "one.png"},
        {"--screenshot-at", "5", "--screenshot", "a-%s.png"},
        {"--screenshot-at", "5", "--screenshot", "a-%d-%d.png"},
        {"--screenshot", "a-%n.png"},
        {"--screenshot-at", "50", "--screenshot", "d", "--frames", "40"},
        {"--taps", "50:1,1", "--frames", "40"},
        {"--seed", "-1"},
        {"--seed", "4294967296"},
        {"--seed"},
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        EXPECT_NE(parseRunnerOptions(args).error, "") << shown;
    }
}

// --- the runner as a child process -------------------------------------------------

class RunnerScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(STROVELLE_TEST_BINARY_DIR) / "runner_runs" /
               (std::string(info->test_suite_name()) + "_" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }

    // Generous for a sanitizer build playing a whole match; a hung runner is still caught.
    RunResult run(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {}) {
        std::vector<std::string> full{"--headless", "--data-dir", (dir_ / "data").string()};
        full.insert(full.end(), args.begin(), args.end());
        std::map<std::string, std::optional<std::string>> changes(env.begin(), env.end());
        return runRunner({full, changes, dir_, std::chrono::seconds(240), {}, {}});
    }

    sqlite3* openStore() {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2((dir_ / "data" / "UserDefault.sqlite").c_str(), &db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return nullptr;
        }
        return db;
    }

    // A store from an earlier session, written the way the game keeps it.
    void seedStore(const std::vector<std::pair<std::string, int>>& ints) {
        sqlite3* db = openStore();
        ASSERT_NE(db, nullptr);
        ASSERT_EQ(sqlite3_exec(
                      db, "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)",
                      nullptr, nullptr, nullptr),
                  SQLITE_OK);
        for (const auto& [key, value] : ints) {
            const std::string sql =
                "INSERT INTO settings VALUES('" + key + "', 'int', " + std::to_string(value) + ")";
            ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << key;
        }
        sqlite3_close(db);
    }

    // The committed value of an int key, or nullopt when it was never written.
    std::optional<int> storedInt(const std::string& key) {
        sqlite3* db = openStore();
        std::optional<int> value;
        sqlite3_stmt* stmt = nullptr;
        if (db && sqlite3_prepare_v2(db, "SELECT CAST(value AS INTEGER) FROM settings WHERE key = ?", -1,
                                     &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int(stmt, 0);
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return value;
    }

    static size_t count(const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }

    fs::path dir_;
};

// The demo's button sits low in the middle of the field and opens a message box.
TEST_F(RunnerScriptTest, ScriptedTapPressesTheButtonUnderItOnly) {
    RunResult r = run({"--demo", "--host", "none", "--frames", "20", "--taps", "5:160,300;10:160,34"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(count(r.err, "MessageBox: デモ"), 1u) << r.err;
}

TEST_F(RunnerScriptTest, ScreenshotsAtListedFramesShowTheSceneMoving) {
    RunResult r =
        run({"--demo", "--host", "none", "--screenshot-at", "40,4", "--screenshot", "shots/f-%03d.png"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<engine::RefPtr<engine::Image>> images;
    for (const char* name : {"shots/f-004.png", "shots/f-040.png"}) {
        EXPECT_NE(r.out.find(name), std::string::npos) << r.out;
        auto image = engine::Image::create();
        ASSERT_TRUE(image->initWithImageFile((dir_ / name).string())) << name;
        EXPECT_EQ(image->getWidth(), 360);
        EXPECT_EQ(image->getHeight(), 640);
        images.push_back(image);
    }
    // The demo's ball is thrown in a loop, so the two frames differ.
    size_t differing = 0;
    for (int y = 0; y < 640; y += 2)
        for (int x = 0; x < 360; x += 2) differing += images[0]->pixelAt(x, y) != images[1]->pixelAt(x, y);
    EXPECT_GT(differing, 20u);
    EXPECT_FALSE(fs::exists(dir_ / "shots/f-041.png"));
}

// The frame-time graph is drawn into the frame itself: its 16.7 ms line runs
// white across the whole width near the bottom, which the demo never shows.
TEST_F(RunnerScriptTest, FrameTimesFlagDrawsTheGraphIntoTheFrame) {
    auto whiteRowNearTheBottom = [this](const std::vector<std::string>& extra) {
        std::vector<std::string> args{"--demo", "--host",       "none",    "--frames",
                                      "30",     "--screenshot", "shot.png"};
        args.insert(args.end(), extra.begin(), extra.end());
        RunResult r = run(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        auto image = engine::Image::create();
        if (!image->initWithImageFile((dir_ / "shot.png").string())) return false;
        for (int y = image->getHeight() - 160; y < image->getHeight(); ++y) {
            bool white = true;
            for (int x = 0; x < image->getWidth() && white; ++x) white = image->pixelAt(x, y) == 0xffffffffu;
            if (white) return true;
        }
        return false;
    };
    EXPECT_TRUE(whiteRowNearTheBottom({"--frame-times"}));
    EXPECT_FALSE(whiteRowNearTheBottom({}));
}

// From the title to the first stage's match detail through the buttons.
// Frames: start, stage 1, the loading overlay's play (its sheets finish
// between frames in a fixed run), then the detail's save and the popup's yes.
const char* const kToDetailAndSave = "90:160,219;250:31,304;320:160,171;380:267,345;410:100,359";

// The desktop Java host plays a rewarded video to its end at once: saving a
// checkpoint from the detail goes through and is committed to the store.
TEST_F(RunnerScriptTest, SavingFromTheDetailWithTheJavaHostStoresTheCheckpoint) {
    // An earlier session reached the second match of the first stage.
    seedStore({{"key_temp_saved_stage_0", 1}});
    RunResult r = run({"--host", "jvm", "--frames", "440", "--taps", kToDetailAndSave},
                      {{"ASAN_OPTIONS", "detect_leaks=0"}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("host: rewarded video shown"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("MessageBox: セーブしました"), std::string::npos) << r.err;
    EXPECT_EQ(storedInt("key_index_saved_stage_0"), 1);
}

TEST_F(RunnerScriptTest, WithoutAHostTheSaveFailsAndNothingIsStored) {
    seedStore({{"key_temp_saved_stage_0", 1}});
    RunResult r = run({"--host", "none", "--frames", "440", "--taps", kToDetailAndSave});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("MessageBox: インターネットに接続できませんでした。"), std::string::npos) << r.err;
    EXPECT_EQ(storedInt("key_index_saved_stage_0"), std::nullopt);
}

// A fresh install played by taps alone: the tutorial holds the first pitch
// in the red zone, the second straight slow pitch is met in its red frames,
// two perfect hits drain the first pitcher, the diamond tutorial pays its
// bonus, which buys the item chance (the first box always gives power).
TEST_F(RunnerScriptTest, FreshInstallWinsTheFirstMatchThroughTaps) {
    const std::string taps =
        "90:160,219;250:31,304;320:160,171;400:160,345;"     // title to the match
        "490:160,200;550:160,200;780:160,200;1200:160,200;"  // tutorial taps, the two swings
        "1600:160,200;1700:160,200;2160:160,313";            // diamond tutorial, a box
    RunResult r = run({"--host", "none", "--seed", "1", "--frames", "2320", "--taps", taps});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("Over:"), std::string::npos) << "the match was lost:\n" << r.err;
    EXPECT_EQ(storedInt("key_temp_saved_stage_0"), 1);
    EXPECT_EQ(storedInt("Strovelle_NumberGem"), 5);
    EXPECT_EQ(storedInt("Strovelle_NumberPower"), 1);
}

}  // namespace
