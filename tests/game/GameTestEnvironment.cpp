/*
 * Gives each test run its own directory for data files and saved settings, and builds the stage
 * and level lists that go into it. The constructor points the engine's singletons at that
 * directory and the destructor drops them before deleting it. Data files have to be written before
 * DataHelper is first asked for them, or followed by relaunch.
 */
#include "GameTestEnvironment.h"

#include <fstream>
#include <random>

#include "DataHelper.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"

namespace fs = std::filesystem;

GameTestEnvironment::GameTestEnvironment() {
    std::random_device rd;
    // The random suffix keeps test processes running side by side out of each other's files.
    root_ = fs::temp_directory_path() / ("strovelle-game-" + std::to_string(rd()));
    fs::create_directories(root_ / "data");
    auto* files = engine::FileUtils::getInstance();
    files->setDefaultResourceRootPath(root_.string() + "/");
    files->setSearchPaths({"data"});
    // Drops any instance left by an earlier test, so that the next one is created with the new
    // store path.
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setStoreFilePath(storePath().string());
    DataHelper::destroyInstance();
}

GameTestEnvironment::~GameTestEnvironment() {
    DataHelper::destroyInstance();
    engine::UserDefault::destroyInstance();
    engine::FileUtils::destroyInstance();
    std::error_code ec;
    // With an error code remove_all reports filesystem errors there instead of throwing, which
    // would end the program from a destructor.
    fs::remove_all(root_, ec);
}

void GameTestEnvironment::writeData(const std::string& name, const std::string& text) const {
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    // An existing file of that name is replaced.
    std::ofstream(root_ / "data" / name) << text;
}

// Acts like closing and reopening the game: the objects in memory go, while the directory and the
// saved store remain.
void GameTestEnvironment::relaunch() const {
    DataHelper::destroyInstance();
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setStoreFilePath(storePath().string());
}

namespace {
const char* const kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><array>\n";
const char* const kFooter = "</array></plist>\n";

// Keys and values both count from 1: stem "enemy", count 5 and base 10 give enemy1 = 11 up to
// enemy5 = 15.
std::string numbered(const char* stem, int count, int base) {
    std::string out;
    for (int i = 1; i <= count; ++i)
        out += "<key>" + std::string(stem) + std::to_string(i) + "</key><integer>" +
               std::to_string(base + i) + "</integer>";
    return out;
}
}  // namespace

// Stage 2, for example, gets stageId 102 and enemies 21 to 25, so each value tells which stage it
// was read from.
std::string makeStagePlist(int stages) {
    std::string text = kHeader;
    for (int s = 0; s < stages; ++s) {
        // stageId deliberately differs from the position: lookups go by position.
        text += "<dict><key>stageId</key><integer>" + std::to_string(100 + s) + "</integer>" +
                numbered("enemy", 5, s * 10) + "</dict>\n";
    }
    return text + kFooter;
}

// The extra keys are pasted unchanged into every level, so they must be complete key and value
// pairs.
std::string makeLevelsPlist(int levels, const std::string& extraLevelKeys) {
    std::string text = kHeader;
    // The first entry holds the flight times, not a level, so level k stands at array index k + 1.
    // Its hp of 999 would give away a reader that took it for a level.
    text +=
        "<dict><key>slow</key><real>1.5</real><key>medium</key><real>1.2</real><key>fast1</key><real>0.9</"
        "real>"
        "<key>fast2</key><real>0.8</real><key>fast3</key><real>0.7</real>"
        "<key>hp</key><integer>999</integer></dict>\n";
    for (int k = 0; k < levels; ++k) {
        // Values vary with k to expose a wrong index: level 3 has hp 103.75, paths 301 to 316 and
        // a slow weight of 3. The markers are 1 to 11 in every level.
        text += "<dict><key>matchId</key><integer>" + std::to_string(k) + "</integer><key>hp</key><real>" +
                std::to_string(100 + k) + ".75</real>" + "<key>markerIdRate</key><dict>" +
                numbered("marker", 11, 0) + "</dict><key>pathRate</key><dict>" +
                numbered("path", 16, k * 100) + "</dict><key>speeds</key><dict><key>slow</key><integer>" +
                std::to_string(k) +
                "</integer><key>medium</key><integer>1</integer><key>fast1</key><integer>2</integer>"
                "<key>fast2</key><integer>3</integer><key>fast3</key><integer>4</integer></dict>" +
                extraLevelKeys + "</dict>\n";
    }
    return text + kFooter;
}
