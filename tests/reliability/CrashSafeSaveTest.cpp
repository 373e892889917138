// Kills a game in the middle of automatic play, again and again on the same
// data folder: the store must open and pass SQLite's integrity check after
// every kill, and hold exactly the progress of a frame the game finished.
// STROVELLE_KILL_ROUNDS sets how many kills (30 by default, 10 under the
// sanitizers; the full run is 200).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "DataHelper.h"
#include "GameKeys.h"
#include "PlayDriver.h"
#include "engine/IoTestHelpers.h"
#include "engine/core/Director.h"
#include "engine/io/UserDefault.h"
#include "engine/testing/Harness.h"

extern char** environ;

namespace {

constexpr const char* kChildDirEnv = "STROVELLE_KILL_CHILD_DIR";
constexpr const char* kChildFdEnv = "STROVELLE_KILL_CHILD_FD";
constexpr const char* kChildSeedEnv = "STROVELLE_KILL_CHILD_SEED";

// Everything that is the player's progress, as the store holds it.
std::vector<std::string> progressKeys() {
    std::vector<std::string> keys = {GameKeys::kStageUnlock, GameKeys::kIsWinGame, "Strovelle_NumberGem",
                                     "Strovelle_NumberPower", "Strovelle_NumberSlow"};
    for (int stage = 0; stage < DataHelper::kStageCount; ++stage) {
        keys.push_back(GameKeys::kIndexSavedStage + std::to_string(stage));
        keys.push_back(GameKeys::kTempSavedStage + std::to_string(stage));
    }
    return keys;
}

std::string progressInMemory() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    std::string text;
    for (const std::string& key : progressKeys())
        text += std::to_string(store->getIntegerForKey(key, 0)) + ",";
    return text;
}

// --- the child: plays until it is killed ---------------------------------------

void report(int fd, char kind, const std::string& text) {
    const std::string line = std::string(1, kind) + " " + text + "\n";
    // Short lines reach a pipe whole or not at all.
    if (write(fd, line.data(), line.size()) < 0) _exit(4);
}

int runChild(const std::string& dir, int fd, uint32_t seed) {
    iotest::LogCapture quiet;
    PlayDriver::Options options;
    options.storePath = dir + "/store.sqlite";
    options.seed = seed;
    options.missEveryNthPitch = 17;
    options.loadingSleepMicros = 200;
    PlayDriver driver(options);
    if (!driver.launch()) return 2;
    // Reported around every commit, the per-frame ones and the immediate
    // ones alike: a kill between a commit and its report leaves the store
    // one step ahead, never anywhere else.
    std::string last;
    engine::UserDefault::setCommitObserverForTesting([&](bool durable) {
        const std::string now = progressInMemory();
        if (durable || now != last) report(fd, durable ? 'C' : 'P', last = now);
    });
    // The launch's own commits may have been made before the observer: say
    // where the store stands now.
    engine::UserDefault::getInstance()->flush();
    report(fd, 'C', last = progressInMemory());
    int matches = 0;
    while (true) {
        const bool left = driver.playUntil(
            [&] {
                // Between frames: whatever the last frame wrote must be on disk.
                if (engine::UserDefault::getInstance()->hasPendingWrites())
                    report(fd, 'L', driver.describe());
                return driver.matchesLeft() > matches;
            },
            240.0f);
        if (!left) {
            report(fd, 'S', driver.describe());
            return 3;
        }
        matches = driver.matchesLeft();
        report(fd, 'M', std::to_string(driver.matchesWon()));
    }
}

// Another start of this test binary is the child; it never reaches the tests.
const bool childDone = [] {
    const char* dir = std::getenv(kChildDirEnv);
    const char* fd = std::getenv(kChildFdEnv);
    const char* seed = std::getenv(kChildSeedEnv);
    if (!dir || !fd || !seed) return false;
    _exit(runChild(dir, std::atoi(fd), static_cast<uint32_t>(std::strtoul(seed, nullptr, 10))));
}();

// --- the parent ----------------------------------------------------------------

int killRounds() {
    const char* text = std::getenv("STROVELLE_KILL_ROUNDS");
    const int n = text ? std::atoi(text) : 0;
    if (n > 0) return n;
#ifdef __SANITIZE_ADDRESS__
    // Each start costs seconds under the sanitizers, which look for other faults.
    return 10;
#else
    return 30;
#endif
}

struct StoreCheck {
    std::string integrity;
    std::string progress;
};

StoreCheck checkStore(const std::string& path) {
    StoreCheck result;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        result.integrity = std::string("open: ") + (db ? sqlite3_errmsg(db) : "no memory");
        sqlite3_close(db);
        return result;
    }
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW)
        result.integrity += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &stmt, nullptr);
    for (const std::string& key : progressKeys()) {
        long long value = 0;
        if (stmt) {
            sqlite3_reset(stmt);
            sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int64(stmt, 0);
        }
        result.progress += std::to_string(value) + ",";
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}

struct Round {
    std::string committed;  // last progress reported as committed
    std::string pending;    // progress of the frame in flight, if it changed
    int matchesWon = -1;
    std::string stall;
    std::string uncommitted;  // where a frame ended with writes still pending
    int status = 0;
};

// When the kill comes: `delay` after the start, or, once the game is up,
// `delay` after its `commits`-th commit after the launch (so the moment does
// not depend on how fast this build runs).
struct KillPlan {
    bool duringLaunch;
    int commits;
    std::chrono::milliseconds delay;
};

// Starts the child, kills it as planned, and collects what it said.
Round playAndKill(const std::string& dir, uint32_t seed, const KillPlan& plan) {
    Round round;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return round;
    const std::string dirVar = std::string(kChildDirEnv) + "=" + dir;
    const std::string fdVar = std::string(kChildFdEnv) + "=3";
    const std::string seedVar = std::string(kChildSeedEnv) + "=" + std::to_string(seed);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(const_cast<char*>(dirVar.c_str()));
    env.push_back(const_cast<char*>(fdVar.c_str()));
    env.push_back(const_cast<char*>(seedVar.c_str()));
    env.push_back(nullptr);
    const std::string logPath = dir + "/child.log";
    char self[] = "/proc/self/exe";
    char* argv[] = {self, nullptr};

    const pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        dup2(fds[1], 3);
        const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (log >= 0) {
            dup2(log, 1);
            dup2(log, 2);
        }
        execve(self, argv, env.data());
        _exit(127);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return round;
    }

    std::string received;
    auto drain = [&](int timeoutMs) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return false;
        char buffer[4096];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) return false;
        received.append(buffer, static_cast<size_t>(n));
        return true;
    };
    auto finish = [&]() -> Round {
        while (drain(0)) {
        }
        close(fds[0]);
        size_t start = 0;
        for (size_t end; (end = received.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = received.substr(start, end - start);
            if (line.size() < 2) continue;
            const std::string text = line.substr(2);
            switch (line[0]) {
                case 'C':
                    round.committed = round.pending = text;
                    break;
                case 'P':
                    round.pending = text;
                    break;
                case 'M':
                    round.matchesWon = std::atoi(text.c_str());
                    break;
                case 'S':
                    round.stall = text;
                    break;
                case 'L':
                    if (round.uncommitted.empty()) round.uncommitted = text;
                    break;
            }
        }
        return round;
    };
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    std::optional<Clock::time_point> deadline;
    if (plan.duringLaunch) deadline = started + plan.delay;
    auto commitsSeen = [&] {
        int n = 0;
        for (size_t at = 0; (at = received.find("C ", at)) != std::string::npos; at += 2)
            n += at == 0 || received[at - 1] == '\n';
        return n;
    };
    while (!deadline || Clock::now() < *deadline) {
        if (!deadline && Clock::now() > started + std::chrono::seconds(60)) break;  // never got there
        const int waitMs =
            deadline ? static_cast<int>(std::max<long long>(
                           1, std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now())
                                  .count()))
                     : 5;
        // The child ending on its own (a stall) ends the wait too.
        if (!drain(waitMs) && waitpid(pid, &round.status, WNOHANG) == pid) return finish();
        // The first report is the launch's own.
        if (!deadline && commitsSeen() > plan.commits) deadline = Clock::now() + plan.delay;
    }
    kill(pid, SIGKILL);
    waitpid(pid, &round.status, 0);
    return finish();
}

TEST(CrashSafeSaveTest, KilledAtRandomMomentsTheStoreStaysWholeAndKeepsEveryCommittedFrame) {
    iotest::ScratchDir dir;
    const std::string store = dir / "store.sqlite";
    std::mt19937 random(20240611);
    const int rounds = killRounds();
    std::string before;
    for (size_t i = 0; i < progressKeys().size(); ++i) before += "0,";  // a fresh install
    int killedInPlay = 0, totalWon = 0;
    for (int round = 1; round <= rounds; ++round) {
        // One kill in five lands while the game starts (opening the store,
        // loading the sheets); the rest while it plays.
        KillPlan plan;
        plan.duringLaunch = random() % 5 == 0;
        plan.commits = std::uniform_int_distribution<int>(0, 15)(random);
        plan.delay = std::chrono::milliseconds(
            std::uniform_int_distribution<int>(0, plan.duringLaunch ? 600 : 20)(random));
        const Round r = playAndKill(dir.path(), random(), plan);
        SCOPED_TRACE(testing::Message()
                     << "round " << round << ", killed " << plan.delay.count() << " ms after "
                     << (plan.duringLaunch ? std::string("the start")
                                           : "commit " + std::to_string(plan.commits)));
        ASSERT_TRUE(r.stall.empty()) << "the bot stalled: " << r.stall;
        EXPECT_TRUE(r.uncommitted.empty()) << "a frame ended with writes not committed, " << r.uncommitted;
        ASSERT_TRUE(WIFSIGNALED(r.status) && WTERMSIG(r.status) == SIGKILL)
            << "the child ended by itself with status " << r.status << "; see " << dir.path() << "/child.log";

        if (!std::filesystem::exists(store)) {
            // Killed before the store was first made: nothing can have been committed.
            EXPECT_TRUE(r.committed.empty());
            continue;
        }
        const StoreCheck check = checkStore(store);
        ASSERT_EQ(check.integrity, "ok");
        if (r.committed.empty()) {
            // Killed before its first report: only (part of) the launch ran.
            EXPECT_EQ(check.progress, before);
        } else {
            ++killedInPlay;
            // Either the last frame reported as committed, or the one after it
            // whose commit went through just before the kill.
            EXPECT_TRUE(check.progress == r.committed || check.progress == r.pending)
                << "stored " << check.progress << "\ncommitted " << r.committed << "\nin flight "
                << r.pending;
        }
        totalWon += std::max(r.matchesWon, 0);
        before = check.progress;
    }

    // The game itself opens what the kills left, without moving it aside.
    iotest::LogCapture logs;
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setStoreFilePath(store);
    EXPECT_TRUE(engine::UserDefault::getInstance()->isPersistent());
    EXPECT_EQ(progressInMemory(), before);
    engine::UserDefault::destroyInstance();
    for (const std::string& line : logs.lines) EXPECT_EQ(line.find("unusable"), std::string::npos) << line;

    // The rounds must have played, or the checks above proved little.
    EXPECT_GT(killedInPlay, rounds / 2);
    EXPECT_GT(totalWon, 0);
    std::printf("[ kills ] %d kills survived, %d in play, %d matches won before the kills\n", rounds,
                killedInPlay, totalWon);
}

}  // namespace
