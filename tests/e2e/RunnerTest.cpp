// Runs the built desktop runner as a child process, the way a player or a
// script would, and checks what it leaves behind.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "RunnerProcess.h"
#include "engine/sprites/Image.h"
#include "platform/desktop/DemoScene.h"

#ifndef STROVELLE_RUNNER_PATH
#error "the e2e tests need the runner's path (platform/desktop/CMakeLists.txt defines it)"
#endif

namespace fs = std::filesystem;

namespace {

// Gives each test an empty folder of its own, which serves as the runner's working folder and
// takes its captured output. The folder is cleared before a test rather than after it, so the
// files of the last run stay there to be looked at.
class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Parameterized tests have slashes in both names, as in "Sizes/RunnerScreenshotTest" and
        // "HeadlessScreenshotShowsTheDemoScene/Wide". Replacing them keeps each run in one flat
        // folder.
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = fs::path(STROVELLE_TEST_BINARY_DIR) / "runner_runs" / name;
        // Leftovers would mislead the tests: an old store raises the launch count and would
        // trigger the interrupt too early, and an old never.png would fail the bad-argument
        // checks.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }

    // Generous: a sanitizer build starting a JVM is slow, a hung runner is not.
    RunResult run(const std::vector<std::string>& args,
                  const std::map<std::string, std::optional<std::string>>& envChanges = {},
                  const fs::path& interruptWhenExists = {}) {
        return runRunner({args, envChanges, dir_, std::chrono::seconds(120), interruptWhenExists, {}});
    }

    fs::path dir_;
};

// Headless runs as the tests want them: no Java host, settings kept apart.
std::vector<std::string> headless(std::vector<std::string> more, const fs::path& dir) {
    std::vector<std::string> args{"--headless", "--demo",     "--host",
                                  "none",       "--data-dir", (dir / "data").string()};
    // The caller's arguments go last, so a test can add options with values of their own after the
    // common ones.
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Compares the red, green and blue channels, each within the tolerance, and ignores alpha. Red
// sits in the top byte: 0x102030ff splits into 16, 32 and 48, and with the default tolerance an
// expected red of 22 still matches while 23 does not.
bool near(uint32_t rgba, engine::Color4B expected, int tolerance = 6) {
    const int r = rgba >> 24 & 0xff, g = rgba >> 16 & 0xff, b = rgba >> 8 & 0xff;
    return std::abs(r - expected.r) <= tolerance && std::abs(g - expected.g) <= tolerance &&
           std::abs(b - expected.b) <= tolerance;
}

std::string hex(uint32_t rgba) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", rgba);
    return text;
}

// The demo's launch counter as committed to the store file, or -1.
int storedLaunchCount(const fs::path& store) {
    sqlite3* db = nullptr;
    int count = -1;
    // Opening read-only does not create a missing store, so a run that left none gives -1 instead
    // of an empty new database.
    if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db,
                               "SELECT CAST(value AS INTEGER) FROM settings WHERE key = 'demo_launch_count'",
                               -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            count = sqlite3_column_int(stmt, 0);
        // Finalizing a null statement does nothing, so this also covers a failed prepare.
        sqlite3_finalize(stmt);
    }
    // SQLite can hand back a handle even when opening fails, so the close stands outside the
    // success branch.
    sqlite3_close(db);
    return count;
}

// One window size to try: the arguments that ask for it and the pixel size the image must then
// have. Empty sizeArgs checks the runner's default.
struct ShotCase {
    const char* name;
    std::vector<std::string> sizeArgs;
    int width, height;
};

// GoogleTest finds this by argument lookup and prints the case's name in failure messages instead
// of the raw bytes of the struct.
void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.name; }

class RunnerScreenshotTest : public RunnerTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(RunnerScreenshotTest, HeadlessScreenshotShowsTheDemoScene) {
    const ShotCase& c = GetParam();
    std::vector<std::string> args = c.sizeArgs;
    args.insert(args.end(), {"--screenshot", "shots/out.png", "--frames", "60"});
    RunResult r = run(headless(args, dir_));
    ASSERT_EQ(r.exitCode, 0) << r.err;

    engine::RefPtr<engine::Image> image = engine::Image::create();
    ASSERT_TRUE(image->initWithImageFile((dir_ / "shots/out.png").string())) << r.err;
    ASSERT_EQ(image->getWidth(), c.width);
    ASSERT_EQ(image->getHeight(), c.height);

    // The sky's top band and the field's bottom band hold still.
    const int w = c.width, h = c.height;
    // Samples near the left, in the middle and near the right; at width 360 these are columns 36,
    // 180 and 324. At height 640 the sky is read in row 12 and the field in row 638.
    for (int x : {w / 10, w / 2, w * 9 / 10}) {
        EXPECT_TRUE(near(image->pixelAt(x, h / 50), desktop::DemoScene::kSkyColor))
            << x << ": " << hex(image->pixelAt(x, h / 50));
        EXPECT_TRUE(near(image->pixelAt(x, h - 2), desktop::DemoScene::kFieldColor))
            << x << ": " << hex(image->pixelAt(x, h - 2));
    }
    // The field's edge sits where the scene puts it.
    const int edge = int(h * (1 - desktop::DemoScene::kFieldShare));
    EXPECT_TRUE(near(image->pixelAt(2, edge - 3), desktop::DemoScene::kSkyColor))
        << hex(image->pixelAt(2, edge - 3));
    EXPECT_TRUE(near(image->pixelAt(2, edge + 3), desktop::DemoScene::kFieldColor))
        << hex(image->pixelAt(2, edge + 3));

    // More than two flat fills: the sprites and the infield are drawn too.
    std::set<uint32_t> colours;
    // Every fourth pixel both ways is enough to find the colours; at 360x640 that is 90 by 160
    // samples.
    for (int y = 0; y < h; y += 4)
        for (int x = 0; x < w; x += 4) colours.insert(image->pixelAt(x, y));
    EXPECT_GT(colours.size(), 8u);
}

// The last argument names each instance after its case, so names must be unique and valid in a
// test name. The cases also cover both ways of writing an option, "--size 300x600" and
// "--size=480x720".
INSTANTIATE_TEST_SUITE_P(Sizes, RunnerScreenshotTest,
                         ::testing::Values(ShotCase{"Default", {}, 360, 640},
                                           ShotCase{"Narrow", {"--size", "300x600"}, 300, 600},
                                           ShotCase{"Wide", {"--size=480x720"}, 480, 720}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunnerTest, HelpPrintsUsageAndExitsZero) {
    RunResult r = run({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("usage: strovelle"), std::string::npos) << r.out;
    for (const char* option :
         {"--headless", "--screenshot", "--frames", "--data-dir", "--resources", "--host"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

TEST_F(RunnerTest, BadArgumentsExitTwoWithOneLineAndUsage) {
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},       {"--size", "360"},   {"--size", "0x640"}, {"--size", "360x640x2"},
        {"--frames", "0"}, {"--frames", "1.5"}, {"--frames"},        {"--host", "android"},
        {"--screenshot"},  {"stray"},           {"--headless=yes"},
    };
    for (const auto& args : cases) {
        std::vector<std::string> full = args;
        // The valid options go in front so that a case such as "--frames" ends the command line
        // and really lacks its value. They also ask for a screenshot, so a wrongly accepted case
        // could leave never.png behind.
        full.insert(full.begin(), {"--headless", "--screenshot", "never.png"});
        RunResult r = run(full);
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        EXPECT_EQ(r.exitCode, 2) << shown;
        const std::string firstLine = r.err.substr(0, r.err.find('\n'));
        // rfind with position 0 matches at the very start, which makes this a prefix check.
        EXPECT_EQ(firstLine.rfind("strovelle: ", 0), 0u) << shown << "-> " << r.err;
        EXPECT_NE(r.err.find("usage: strovelle"), std::string::npos) << shown;
        EXPECT_FALSE(fs::exists(dir_ / "never.png")) << shown;
    }
}

TEST_F(RunnerTest, WindowWithoutDisplaySaysWhatToRunInstead) {
    // nullopt removes the three variables from the child's environment, so the result does not
    // depend on whether the tests themselves run inside a desktop session.
    RunResult r = run(
        {"--host", "none", "--demo"},
        {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--headless --screenshot"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("xvfb-run -a"), std::string::npos) << r.err;
    // Exactly one newline means the whole message is a single line.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST_F(RunnerTest, MissingResourcesFolderFailsBeforeAnyWindow) {
    RunResult r = run(headless({"--resources", (dir_ / "nowhere").string(), "--frames", "1"}, dir_));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("nowhere"), std::string::npos) << r.err;
}

// The demo counts its launches in the settings store: two runs, two commits
// at exit, both in the folder the command line named.
TEST_F(RunnerTest, SettingsStoreLivesInTheDataFolderAndSurvivesQuitting) {
    // Both runs share one data folder, so the second must read the first one's committed 1 to
    // reach 2.
    for (int i = 0; i < 2; ++i) {
        RunResult r = run(headless({"--frames", "3"}, dir_));
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    const fs::path store = dir_ / "data" / "UserDefault.sqlite";
    EXPECT_EQ(storedLaunchCount(store), 2);
}

// Without --frames the runner keeps real time until told to stop; a
// terminate signal still ends it through the normal quit, store flushed.
TEST_F(RunnerTest, RealTimeRunQuitsCleanlyOnTerminate) {
    const fs::path store = dir_ / "data" / "UserDefault.sqlite";
    // The store's appearance serves as the sign that the runner is up; the SIGTERM follows about
    // 300 ms later. Without it the run would last until the 120 second timeout and fail.
    RunResult r = run(headless({}, dir_), {}, store);
    // A runner killed by the signal itself would report 143 here, so 0 shows that it handled the
    // signal and exited by itself.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(storedLaunchCount(store), 1);
}

// Spells out its arguments because headless() passes "--host none", while this run needs the JVM.
TEST_F(RunnerTest, JavaHostStartsAndTheRunEndsCleanly) {
    // The JVM's own allocations look like leaks to LeakSanitizer.
    RunResult r = run(
        {"--headless", "--demo", "--host", "jvm", "--frames", "2", "--data-dir", (dir_ / "data").string()},
        {{"ASAN_OPTIONS", "detect_leaks=0"}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("JVM started"), std::string::npos) << r.err;
}

}  // namespace
