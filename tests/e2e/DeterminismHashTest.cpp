// The whole game of one fixed seed, as the runner plays it, against the hash
// stored beside the tests: a drift between builds, compilers or a changed
// table shows here, not only a drift between two runs of one build.
//
// A change meant to alter play refreshes the stored hash:
//   STROVELLE_REFRESH_GAME_HASH=1 ctest --preset ci -R DeterminismHash
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#ifndef STROVELLE_RUNNER_PATH
#error "the e2e tests need the runner's path (platform/desktop/CMakeLists.txt defines it)"
#endif

namespace fs = std::filesystem;

namespace {

const char* const kGameArgs = "--autoplay perfect --matches 30 --seed 7 --host none";

fs::path storedHashFile() { return fs::path(STROVELLE_TEST_DATA_DIR) / "game" / "whole-game.sha256"; }

std::string firstLine(const fs::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

std::string sha256Of(const fs::path& file) {
    const std::string command = "sha256sum '" + file.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    char digest[65] = {};
    const size_t read = std::fread(digest, 1, 64, pipe);
    pclose(pipe);
    return read == 64 ? std::string(digest, 64) : std::string();
}

}  // namespace

TEST(DeterminismHash, WholeGameOfAFixedSeedMatchesTheStoredHash) {
    const fs::path dir = fs::path(STROVELLE_TEST_BINARY_DIR) / "determinism_hash";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path log = dir / "events.jsonl";
    const std::string command = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") +
                                STROVELLE_RUNNER_PATH + "' --headless " + kGameArgs + " --data-dir '" +
                                (dir / "data").string() + "' --log '" + log.string() + "' > '" +
                                (dir / "out.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "see " << (dir / "out.txt");

    const std::string hash = sha256Of(log);
    ASSERT_EQ(hash.size(), 64u);
    if (std::getenv("STROVELLE_REFRESH_GAME_HASH")) {
        std::ofstream(storedHashFile()) << hash << "\n";
        GTEST_SKIP() << "stored the new hash " << hash;
    }
    EXPECT_EQ(hash, firstLine(storedHashFile()))
        << "the whole game of `strovelle " << kGameArgs << "` played differently; its log is " << log
        << ". If the change was meant, refresh with STROVELLE_REFRESH_GAME_HASH=1 ctest --preset ci -R "
           "DeterminismHash";
}
