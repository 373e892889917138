// Runs that are not a player's session (automatic play, balance trials,
// screenshots) start from a fresh store of their own and leave the player's
// progress exactly as it was, unless a data folder is given.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RunnerProcess.h"
#include "engine/io/UserDefault.h"

namespace fs = std::filesystem;

namespace {

// Earlier contents are deleted before the folder is made, so a store or leftover from a previous
// run of the tests cannot satisfy or upset a later check.
fs::path freshDir(const std::string& name) {
    fs::path dir = fs::path(STROVELLE_TEST_BINARY_DIR) / "scratch_store_runs" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Gives bare names, not paths. The error_code overloads keep it from throwing: a folder that is
// missing or cannot be read gives an empty list.
std::vector<std::string> entriesOf(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    return names;
}

}  // namespace

TEST(ScratchStoreTest, RunsThatAreNotAPlayersSessionLeaveThePlayersStoreAlone) {
    struct Case {
        const char* label;
        std::vector<std::string> args;
        bool withDataDir;
    };
    const Case cases[] = {
        {"autoplay", {"--headless", "--autoplay", "casual", "--matches", "2", "--seed", "3"}, false},
        {"balance", {"--headless", "--balance", "--trials", "1", "--jobs", "1"}, false},
        // Into the first match, whose tutorial stores that it was seen.
        {"screenshot",
         {"--headless", "--host", "none", "--seed", "1", "--screenshot", "shot.png", "--frames", "600",
          "--taps", "90:160,219;250:31,304;320:160,171;400:160,345;490:160,200;550:160,200"},
         false},
        {"autoplay with a data folder",
         {"--headless", "--autoplay", "casual", "--matches", "2", "--seed", "3"},
         true},
    };
    for (const Case& c : cases) {
        // The case's index in the array names its folder, "0" to "3", so c has to stay a reference
        // into cases; a copy would make the subtraction meaningless.
        const fs::path dir = freshDir(std::to_string(&c - cases));
        const fs::path home = dir / "home";
        const fs::path playerFolder = home / ".local/share/strovelle";
        const std::string playerStore = (playerFolder / "UserDefault.sqlite").string();
        // The player's progress, as the game left it.
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setStoreFilePath(playerStore);
        engine::UserDefault::getInstance()->setIntegerForKey("Strovelle_NumberGem", 13);
        engine::UserDefault::getInstance()->setIntegerForKey("key_unlocked_stage", 0);
        // The instance is dropped before the file is read, so the snapshot below is not taken
        // while this process still has the store in use.
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setStoreFilePath("");
        const std::string before = readAll(playerStore);
        const std::vector<std::string> filesBefore = entriesOf(playerFolder);
        // Without this, a store that was never written would read as empty both before and after
        // the run, and the comparison would pass without proving anything.
        ASSERT_FALSE(before.empty()) << c.label;
        fs::create_directories(dir / "tmp");

        RunnerLaunch launch;
        launch.args = c.args;
        const fs::path dataDir = dir / "data";
        // The folder is only named here, not created, so the store found in it at the end must
        // come from the run.
        if (c.withDataDir) launch.args.insert(launch.args.end(), {"--data-dir", dataDir.string()});
        // HOME leads to the store seeded above through .local/share; a value in XDG_DATA_HOME
        // would take precedence over that path.
        launch.env = {{"HOME", home.string()},
                      {"XDG_DATA_HOME", std::nullopt},
                      {"TMPDIR", (dir / "tmp").string()},
                      {"SDL_VIDEODRIVER", "offscreen"},
                      {"SDL_AUDIODRIVER", "dummy"}};
        launch.dir = dir;
        const RunResult run = runRunner(launch);
        EXPECT_EQ(run.exitCode, 0) << c.label << "\n" << run.err;

        // Compared inside EXPECT_TRUE so that a failure prints the label and not the raw bytes of
        // two database files.
        EXPECT_TRUE(readAll(playerStore) == before) << c.label << ": the player's store changed";
        // Catches what the byte comparison cannot: a file added beside a store that is itself
        // unchanged.
        EXPECT_EQ(entriesOf(playerFolder), filesBefore) << c.label << ": the run opened the player's folder";
        // The scratch folder goes with the run.
        EXPECT_TRUE(entriesOf(dir / "tmp").empty()) << c.label << ": left " << entriesOf(dir / "tmp").size();
        if (c.withDataDir) {
            EXPECT_TRUE(fs::exists(dataDir / "UserDefault.sqlite")) << c.label;
        }
    }
}
