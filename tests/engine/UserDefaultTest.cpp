/*
 * Runs the process-wide key-value store against real SQLite files in a scratch folder. Writes stay
 * pending in memory until a flush, the end of a frame, a path change, destroyInstance or process
 * exit commits them. The tests therefore look from two sides: through the store, which also sees
 * pending values, and through a second raw connection, which sees only what was committed. Others
 * damage the file, lock it, kill a writing process or drive frames through the Director. The order
 * of opening, writing and destroying matters throughout, because the store instance and its path
 * are shared static state.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <string>

#include "IoTestHelpers.h"
#include "RawStore.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/MessageBox.h"
#include "engine/testing/Harness.h"

using engine::UserDefault;

namespace {

// Gives each test its own store path and leaves no instance behind. Tests open the store
// themselves, so they can still prepare the file or change the path first.
class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Destroying comes before the path change: on an open store, setStoreFilePath commits and
        // switches files instead of starting afresh.
        UserDefault::destroyInstance();
        storePath = dir / "store/UserDefault.sqlite";
        UserDefault::setStoreFilePath(storePath);
    }
    void TearDown() override {
        // The store goes first, so that anything still pending is committed to this test's file
        // and not to the location chosen on the next line.
        UserDefault::destroyInstance();
        UserDefault::setStoreFilePath("");
        engine::FileUtils::destroyInstance();
    }
    // Forces a real round trip: destroying commits and drops the in-memory values, so later reads
    // come from the file. Pointers obtained earlier are dead, and callers must use the one
    // returned here.
    UserDefault* reopen() {
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }
    // Finds the files that the store moved aside, by the marker in their names. The store folder
    // must exist, since directory_iterator throws otherwise, and the order of the results is
    // unspecified.
    std::vector<std::string> corruptCopies() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir / "store")) {
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
                found.push_back(entry.path().string());
            }
        }
        return found;
    }

    iotest::ScratchDir dir;
    std::string storePath;
};

}  // namespace

TEST_F(UserDefaultTest, EveryTypeSurvivesDestroyAndReopen) {
    UserDefault* store = UserDefault::getInstance();
    store->setBoolForKey("bool", true);
    // The smallest int has to be spelled as a subtraction, because 2147483648 does not fit an int
    // before the minus sign is applied.
    store->setIntegerForKey("int", -2147483647 - 1);
    store->setFloatForKey("float", 0.1f);
    store->setDoubleForKey("double", 1.0 / 3.0);
    // Quotes, a semicolon and multi-byte text would break or alter an SQL statement built by
    // pasting the value in.
    store->setStringForKey("text", "ゲーム's \"quote\" ; DROP TABLE settings;--");
    store->setStringForKey("empty", "");
    // The same key is written with two types, and the later one must replace both the value and
    // its type.
    store->setIntegerForKey("retyped", 5);
    store->setStringForKey("retyped", "now text");
    store->setIntegerForKey("deleted", 9);
    // The flush puts "deleted" on disk first, so the delete has to remove a stored row and not
    // just cancel a pending write. It is itself still pending when reopen destroys the store.
    store->flush();
    store->deleteValueForKey("deleted");

    store = reopen();
    EXPECT_TRUE(store->getBoolForKey("bool", false));
    EXPECT_EQ(store->getIntegerForKey("int", 0), -2147483647 - 1);
    // Exact equality is intended: neither the float nor the double may lose a bit on its way
    // through the file.
    EXPECT_EQ(store->getFloatForKey("float", 0.0f), 0.1f);
    EXPECT_EQ(store->getDoubleForKey("double", 0.0), 1.0 / 3.0);
    EXPECT_EQ(store->getStringForKey("text", ""), "ゲーム's \"quote\" ; DROP TABLE settings;--");
    EXPECT_EQ(store->getStringForKey("empty", "default"), "");
    EXPECT_EQ(store->getStringForKey("retyped", ""), "now text");
    // The default of -1 differs from the stored 9, so the result shows that the key is gone.
    EXPECT_EQ(store->getIntegerForKey("deleted", -1), -1);
    EXPECT_FALSE(store->hasPendingWrites());
}

TEST_F(UserDefaultTest, AbsentKeysAnswerTheDefaultOfEachType) {
    UserDefault* store = UserDefault::getInstance();
    EXPECT_TRUE(store->getBoolForKey("missing", true));
    EXPECT_FALSE(store->getBoolForKey("missing", false));
    EXPECT_EQ(store->getIntegerForKey("missing", 42), 42);
    EXPECT_EQ(store->getFloatForKey("missing", 2.5f), 2.5f);
    EXPECT_EQ(store->getDoubleForKey("missing", -1.25), -1.25);
    EXPECT_EQ(store->getStringForKey("missing", "dflt"), "dflt");
}

// The default answers only for absent keys. A value that is present but does not convert gives
// zero, as "word" does: 0, not the default 5.
TEST_F(UserDefaultTest, ValuesReadWithAnotherTypeConvert) {
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey("int", 7);
    store->setFloatForKey("float", 2.75f);
    store->setBoolForKey("bool", true);
    store->setStringForKey("number text", "12");
    store->setStringForKey("word", "hello");
    store->setIntegerForKey("zero", 0);
    store->flush();
    // Reading after a reopen checks the stored type, not the in-memory one.
    store = reopen();

    EXPECT_EQ(store->getFloatForKey("int"), 7.0f);
    EXPECT_EQ(store->getDoubleForKey("int"), 7.0);
    EXPECT_EQ(store->getStringForKey("int"), "7");
    EXPECT_TRUE(store->getBoolForKey("int"));
    // Reals are cut, not rounded: 2.75 reads as 2.
    EXPECT_EQ(store->getIntegerForKey("float"), 2);
    EXPECT_EQ(store->getStringForKey("float"), "2.75");
    EXPECT_EQ(store->getIntegerForKey("bool"), 1);
    EXPECT_EQ(store->getStringForKey("bool"), "true");
    EXPECT_EQ(store->getIntegerForKey("number text"), 12);
    EXPECT_EQ(store->getIntegerForKey("word", 5), 0);
    // A stored zero is a real answer and must win over the default of true.
    EXPECT_FALSE(store->getBoolForKey("zero", true));
}

TEST_F(UserDefaultTest, TextIsKeptUpToItsFirstNul) {
    UserDefault* store = UserDefault::getInstance();
    // The explicit length of 7 carries the NUL into the string; without it the constructor would
    // stop at "abc" and the test would prove nothing.
    store->setStringForKey("name", std::string("abc\0def", 7));
    // Checked before and after the reopen, so that the pending value and the stored one agree.
    EXPECT_EQ(store->getStringForKey("name"), "abc");
    store = reopen();
    EXPECT_EQ(store->getStringForKey("name"), "abc");
}

TEST_F(UserDefaultTest, UnflushedWriteIsVisibleAtOnceAndCommittedAtFrameEnd) {
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey("gems", 20);
    store->setIntegerForKey("gems", 25);
    store->setBoolForKey("seen", true);
    EXPECT_EQ(store->getIntegerForKey("gems"), 25);
    EXPECT_TRUE(store->hasPendingWrites());

    // The raw connection sees committed data only, so "gems" is absent here although the store
    // already answers 25.
    iotest::RawStore raw(storePath);
    EXPECT_EQ(raw.text("gems"), std::nullopt);
    UserDefault::endOfFrame();
    EXPECT_FALSE(store->hasPendingWrites());
    EXPECT_EQ(raw.text("gems"), "25");
    EXPECT_EQ(raw.text("seen"), "1");

    // A delete waits for the frame end just like a write: the old row stays visible from outside
    // until then.
    store->deleteValueForKey("seen");
    EXPECT_EQ(raw.text("seen"), "1");
    UserDefault::endOfFrame();
    EXPECT_EQ(raw.text("seen"), std::nullopt);
}

TEST_F(UserDefaultTest, DestroyAndProcessExitCommitPendingWrites) {
    UserDefault::getInstance()->setIntegerForKey("before destroy", 1);
    UserDefault::destroyInstance();
    {
        // The scope closes this connection before the fork below, because an SQLite connection
        // must not be carried into a child process.
        iotest::RawStore raw(storePath);
        EXPECT_EQ(raw.text("before destroy"), "1");
    }

    // A child that writes and leaves through exit(), never calling flush.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        UserDefault::getInstance()->setStringForKey("at exit", "kept");
        // exit runs the exit handlers and static destructors, which _exit would skip, so this is
        // the path on which the pending write must land.
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    iotest::RawStore raw(storePath);
    EXPECT_EQ(raw.text("at exit"), "kept");
}

TEST_F(UserDefaultTest, DefaultLocationIsTheWritablePath) {
    UserDefault::setStoreFilePath("");
    engine::FileUtils::getInstance()->setWritablePath(dir / "writable");
    UserDefault::getInstance()->setIntegerForKey("k", 3);
    UserDefault::getInstance()->flush();
    EXPECT_EQ(UserDefault::getStoreFilePath(), dir / "writable/UserDefault.sqlite");
    iotest::RawStore raw(dir / "writable/UserDefault.sqlite");
    EXPECT_EQ(raw.text("k"), "3");

    // Going back to the default from a custom file while open lands there too.
    UserDefault::setStoreFilePath(storePath);
    UserDefault::getInstance()->setIntegerForKey("k", 4);
    UserDefault::setStoreFilePath("");
    EXPECT_EQ(UserDefault::getStoreFilePath(), dir / "writable/UserDefault.sqlite");
    // The answer is 3 because the 4 was committed to the custom file that was open at the time.
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("k"), 3);
}

TEST_F(UserDefaultTest, ChangingThePathWhileOpenCommitsAndSwitchesFiles) {
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey("first", 1);
    const std::string other = dir / "other/UserDefault.sqlite";
    UserDefault::setStoreFilePath(other);
    // Unlike destroyInstance, a path change keeps the instance, so pointers held by callers stay
    // valid.
    EXPECT_EQ(UserDefault::getInstance(), store);
    // The value belongs to the old file, so the switch must drop it from memory as well.
    EXPECT_EQ(store->getIntegerForKey("first", -1), -1);
    store->setIntegerForKey("second", 2);
    store->flush();

    iotest::RawStore firstFile(storePath);
    EXPECT_EQ(firstFile.text("first"), "1");
    EXPECT_EQ(firstFile.text("second"), std::nullopt);
    iotest::RawStore secondFile(other);
    EXPECT_EQ(secondFile.text("second"), "2");
}

// Each case damages the file in its own way, then checks what the store salvages: the old bytes
// under a new name, a message, and an empty store that works.
TEST_F(UserDefaultTest, UnusableStoreIsMovedAsideAndStartsEmpty) {
    struct Case {
        const char* label;
        std::function<void(const std::string& path)> damage;
        bool movedAside;
    };
    // Writes 400 values of 200 bytes, at least 80,000 bytes in all, so the file spans many pages.
    // Destroying the store commits and closes the file before it is damaged.
    const auto fillStore = [this] {
        UserDefault* store = UserDefault::getInstance();
        for (int i = 0; i < 400; ++i)
            store->setStringForKey("key" + std::to_string(i), std::string(200, 'v'));
        UserDefault::destroyInstance();
    };
    const Case cases[] = {
        {"random bytes",
         [](const std::string& path) {
             // The fixed seed gives the same bytes on each run.
             std::mt19937 rng(7);
             std::string bytes(8192, '\0');
             for (char& c : bytes) c = static_cast<char>(rng());
             std::ofstream(path, std::ios::binary) << bytes;
         },
         true},
        {"truncated database",
         [&](const std::string& path) {
             fillStore();
             // A database file is whole pages of at least 512 bytes, so half its size is a
             // multiple of 256. Adding 100 makes the cut fall inside a page.
             std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2 + 100);
         },
         true},
        {"page of another size in the header",
         [&](const std::string& path) {
             fillStore();
             std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
             // Bytes 16 and 17 of the header hold the page size, high byte first. Only the high
             // byte is replaced; the low one stays 0.
             file.seekp(16);
             file.put(char(0x03));  // 768: not a power of two
         },
         true},
        {"empty file", [](const std::string& path) { std::ofstream(path, std::ios::binary).flush(); }, false},
    };

    for (const Case& c : cases) {
        UserDefault::destroyInstance();
        // Clears copies left by the previous case, so that exactly one can be expected below.
        std::filesystem::remove_all(dir / "store");
        std::filesystem::create_directories(dir / "store");
        c.damage(storePath);
        // Must be read before getInstance, which moves the damaged file away.
        const std::string damaged = iotest::readWholeFile(storePath);

        iotest::LogCapture logs;
        engine::MessageBox::clearRecorded();
        UserDefault* store = UserDefault::getInstance();
        EXPECT_EQ(store->getStringForKey("key1", "absent"), "absent") << c.label;
        UserDefault::endOfFrame();
        const std::vector<std::string> copies = corruptCopies();
        const auto boxes = engine::MessageBox::recorded();
        if (c.movedAside) {
            ASSERT_EQ(copies.size(), 1u) << c.label;
            // Comparing inside EXPECT_TRUE keeps thousands of raw bytes out of a failure message.
            EXPECT_TRUE(iotest::readWholeFile(copies[0]) == damaged) << c.label << ": moved copy differs";
            ASSERT_EQ(logs.lines.size(), 2u) << c.label << "\n" << logs.joined();
            EXPECT_NE(logs.lines[0].find("moved to " + copies[0]), std::string::npos) << logs.lines[0];
            // The player is told where the old file is.
            ASSERT_EQ(boxes.size(), 1u) << c.label;
            EXPECT_NE(boxes[0].message.find(copies[0]), std::string::npos) << boxes[0].message;
        } else {
            // SQLite takes a zero-length file for a new database, so there is nothing to rescue
            // and nothing to report.
            EXPECT_TRUE(copies.empty()) << c.label;
            EXPECT_TRUE(logs.lines.empty()) << c.label << "\n" << logs.joined();
            EXPECT_TRUE(boxes.empty()) << c.label;
        }

        // The fresh store works and keeps what is written to it.
        store->setIntegerForKey("after", 11);
        store = reopen();
        EXPECT_EQ(store->getIntegerForKey("after"), 11) << c.label;
        EXPECT_TRUE(store->isPersistent()) << c.label;
    }
}

TEST_F(UserDefaultTest, FailedCommitKeepsValuesPendingAndLogsOnce) {
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey("gems", 1);
    store->flush();

    iotest::RawStore other(storePath);
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));  // holds the write lock
    iotest::LogCapture logs;
    store->setIntegerForKey("gems", 2);
    store->flush();
    store->flush();
    // Two flushes and 200 frames all meet the lock, yet the log may hold just one line.
    for (int i = 0; i < 200; ++i) UserDefault::endOfFrame();
    EXPECT_TRUE(store->hasPendingWrites());
    EXPECT_EQ(store->getIntegerForKey("gems"), 2);
    ASSERT_EQ(logs.lines.size(), 1u) << logs.joined();
    EXPECT_NE(logs.lines[0].find("failed"), std::string::npos) << logs.lines[0];
    ASSERT_TRUE(other.exec("ROLLBACK"));

    store->flush();
    EXPECT_FALSE(store->hasPendingWrites());
    EXPECT_EQ(other.text("gems"), "2");
}

TEST_F(UserDefaultTest, FrameCommitsRetryOnTheirOwnAfterAFailure) {
    // The store opens before the lock is taken, so only the commit runs into it.
    UserDefault* store = UserDefault::getInstance();
    iotest::RawStore other(storePath);
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
    iotest::LogCapture logs;
    store->setIntegerForKey("gems", 3);
    UserDefault::endOfFrame();
    // Without a failed first commit the loop below would end at once and show nothing.
    ASSERT_TRUE(store->hasPendingWrites());
    ASSERT_TRUE(other.exec("ROLLBACK"));

    // Within a few seconds of frames the write lands without a flush.
    for (int frame = 0; frame < 600 && store->hasPendingWrites(); ++frame) UserDefault::endOfFrame();
    EXPECT_FALSE(store->hasPendingWrites());
    EXPECT_EQ(other.text("gems"), "3");
}

TEST_F(UserDefaultTest, StoreInAFolderThatCannotBeCreatedRunsFromMemory) {
    // A regular file in the middle of the path makes creating the folder fail whatever the
    // permissions are.
    dir.write("blocker", "a file where a folder should be");
    UserDefault::destroyInstance();
    UserDefault::setStoreFilePath(dir / "blocker/UserDefault.sqlite");
    iotest::LogCapture logs;
    UserDefault* store = UserDefault::getInstance();
    EXPECT_FALSE(store->isPersistent());
    store->setIntegerForKey("gems", 4);
    for (int i = 0; i < 200; ++i) UserDefault::endOfFrame();
    store->flush();
    EXPECT_EQ(store->getIntegerForKey("gems"), 4);
    // With no file to commit to, the value stays pending for good but remains readable.
    EXPECT_TRUE(store->hasPendingWrites());
    // One line for the store, one for the box telling the player; no line per retry.
    ASSERT_EQ(logs.lines.size(), 2u) << logs.joined();
    EXPECT_NE(logs.lines[0].find("cannot save"), std::string::npos) << logs.lines[0];
    EXPECT_NE(logs.lines[1].find("MessageBox: "), std::string::npos) << logs.lines[1];
}

// A writer killed at a random moment must leave a sound file that holds
// every commit it had reported as done.
TEST_F(UserDefaultTest, KilledWriterLeavesEveryReportedCommit) {
    constexpr int kBatch = 64;
    const auto batchText = [](int i) { return "iteration " + std::to_string(i) + std::string(200, '.'); };
    // No store may be open when the process forks, so that the child opens a connection of its
    // own. The end of each round restores this.
    UserDefault::destroyInstance();
    std::set<int> reported;
    std::mt19937 rng(2024);
    for (int round = 0; round < 8; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            engine::setLogToStderr(false);
            UserDefault* store = UserDefault::getInstance();
            // Round 3 starts at 3000000, so keys never repeat between rounds and i keeps rising.
            // The comparison with "last" below relies on that.
            for (int i = round * 1000000;; ++i) {
                store->setStringForKey("k" + std::to_string(i), "value " + std::to_string(i));
                // A batch spread over many pages: a torn commit shows as a mix of iterations.
                for (int j = 0; j < kBatch; ++j)
                    store->setStringForKey("b" + std::to_string(j), batchText(i));
                store->setIntegerForKey("last", i);
                store->flush();
                // An iteration is reported only after its commit. _exit leaves without exit
                // handlers, which could otherwise commit more or run the parent's cleanup.
                if (store->hasPendingWrites()) _exit(3);
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
            }
        }
        // The parent must drop its write end, or the draining read below would wait forever
        // instead of seeing the end of the pipe.
        close(fds[1]);
        // Gives 5 to 44 reports before the kill.
        const int killAfter = 5 + static_cast<int>(rng() % 40);
        int got = 0;
        int value = 0;
        while (got < killAfter && read(fds[0], &value, sizeof value) == sizeof value) {
            reported.insert(value);
            ++got;
        }
        // A further delay of up to 2999 microseconds lets the kill land at different points of an
        // iteration.
        usleep(rng() % 3000);
        kill(child, SIGKILL);
        // Reports written before the kill are still in the pipe.
        while (read(fds[0], &value, sizeof value) == sizeof value) reported.insert(value);
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped on its own, status " << status;
        ASSERT_EQ(got, killAfter) << "writer died early in round " << round;

        {
            iotest::RawStore raw(storePath);
            EXPECT_EQ(raw.integrityCheck(), "ok") << "round " << round;
        }
        iotest::LogCapture logs;
        UserDefault* store = UserDefault::getInstance();
        EXPECT_TRUE(logs.lines.empty()) << logs.joined();
        // The set grows over the rounds, so commits from earlier rounds are checked again after
        // each later kill.
        for (int i : reported) {
            EXPECT_EQ(store->getStringForKey("k" + std::to_string(i)), "value " + std::to_string(i)) << i;
        }
        const int last = store->getIntegerForKey("last", -1);
        // The writer can die between commit and report: with 1000011 reported, "last" may already
        // be 1000012.
        EXPECT_GE(last, *reported.rbegin());
        for (int j = 0; j < kBatch; ++j) {
            // All 64 keys must carry the iteration named by "last", since they were written in the
            // same commit.
            EXPECT_EQ(store->getStringForKey("b" + std::to_string(j)), batchText(last)) << "batch key " << j;
        }
        UserDefault::destroyInstance();
    }
}

TEST_F(UserDefaultTest, TheDirectorsFrameCommitsWhatTheFrameWrote) {
    engine::Harness harness;
    auto scene = engine::Scene::create();
    auto writer = engine::Node::create();
    scene->addChild(writer);
    harness.runScene(scene);
    writer->scheduleOnce([](float) { UserDefault::getInstance()->setIntegerForKey("gems", 7); }, 0, "write");

    UserDefault::getInstance();  // opens the file
    iotest::RawStore raw(storePath);
    harness.step();  // the call-back runs and the frame ends: on disk now
    EXPECT_EQ(raw.text("gems"), "7");

    // Also while the loop is stopped (the game is in the background).
    engine::Director::getInstance()->stopAnimation();
    // Written outside any scheduled call-back, so the frame end alone has to commit it.
    UserDefault::getInstance()->setIntegerForKey("gems", 8);
    harness.step();
    EXPECT_EQ(raw.text("gems"), "8");
}

TEST_F(UserDefaultTest, TheCommitComesAfterTheFramesHooksForEveryDirector) {
    UserDefault::getInstance();  // opens the file
    iotest::RawStore raw(storePath);
    for (int director = 1; director <= 2; ++director) {
        // A fresh director each time; the store stays open across them.
        engine::Harness harness;
        harness.runScene(engine::Scene::create());
        harness.director()->addFrameEndHook(
            [director] { UserDefault::getInstance()->setIntegerForKey("hook", director); });
        harness.step();  // the hook writes, then the frame's commit runs
        // A commit running before the hooks would leave the value pending: the raw read would find
        // nothing for the first director and a stale 1 for the second.
        EXPECT_EQ(raw.text("hook"), std::to_string(director)) << "director " << director;
    }
}
