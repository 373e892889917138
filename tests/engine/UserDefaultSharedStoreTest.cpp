// The store and the other programs on the machine: one that holds the file
// as the game starts, a second copy of the game on the same data folder,
// and another user's folder where a home should be. None of them may make
// the game start from less than it holds or write over what it did not read.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "IoTestHelpers.h"
#include "RawStore.h"
#include "StoreTestFixture.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/MessageBox.h"

using engine::UserDefault;

namespace {

// The title the tests count message boxes by. boxesTitled compares against this text, so it has to
// stay the same as the title the store gives its notice that progress will not be saved.
constexpr const char* kNotSavedTitle = "記録は保存されません";

// A child process that takes the store's write lock, says so through a
// pipe, and lets go after `holdMs`, or when told to (holdMs < 0).
class LockHolder {
public:
    // Forks the holder and then blocks on the ready pipe until the child has tried its SQL, so
    // locked() is final once the constructor returns. The child leaves through _exit on each of
    // its paths, which keeps it from running the rest of the test or the parent's destructors.
    LockHolder(const std::string& path, const char* lockSql, int holdMs) : holdMs_(holdMs) {
        int ready[2];
        int release[2];
        if (pipe(ready) != 0 || pipe(release) != 0) ADD_FAILURE() << "no pipe";
        // The database is opened only after the fork, because SQLite does not allow an open
        // connection to be carried into a child process.
        pid_ = fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            sqlite3* db = nullptr;
            sqlite3_open(path.c_str(), &db);
            const bool locked = sqlite3_exec(db, lockSql, nullptr, nullptr, nullptr) == SQLITE_OK;
            const char word = locked ? 'y' : 'n';
            // The exit codes tell the failures apart: 1 for no lock, 2 for a broken ready pipe, 3
            // for a failed wait. letGo prints the raw wait status, so on Linux an exit code of 2
            // is reported as 512.
            if (write(ready[1], &word, 1) != 1) _exit(2);
            if (holdMs >= 0) {
                usleep(holdMs * 1000);
            } else {
                char ignored;
                // Blocks until the parent writes its word. A closed pipe gives 0 and ends the wait
                // as well; only a read error counts as a failure.
                if (read(release[0], &ignored, 1) < 0) _exit(3);
            }
            // The holder changed nothing, so the file stays as storeProgress left it. Under
            // locking_mode=EXCLUSIVE the end of the transaction does not give the file lock back,
            // so it is the close that lets the game in.
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            _exit(locked ? 0 : 1);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        char word = 0;
        // If the child dies before answering, the read returns 0 because the parent has already
        // closed its own copy of the write end. That counts as not locked instead of hanging the
        // test.
        locked_ = read(ready[0], &word, 1) == 1 && word == 'y';
        ::close(ready[0]);
    }
    // A failed ASSERT leaves the test early, and this still releases and reaps the child then.
    ~LockHolder() { letGo(); }
    bool locked() const { return locked_; }
    // Returns only when the child has exited, so the lock is gone afterwards. A holder on a timer
    // makes this wait for whatever is left of its time. Calling it again does nothing, since pid_
    // is set back to -1 at the end.
    void letGo() {
        if (pid_ <= 0) return;
        // A holder on a timer reads nothing; a word would kill us with SIGPIPE.
        if (holdMs_ < 0 && write(release_, "x", 1) != 1) ADD_FAILURE() << "the holder is gone";
        ::close(release_);
        int status = -1;
        waitpid(pid_, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "holder status " << status;
        pid_ = -1;
    }

private:
    // The sign picks the way of letting go: zero or more sleeps that many milliseconds, below zero
    // waits for a word on release_. Parent and child both go by it and have to agree.
    int holdMs_;
    pid_t pid_ = -1;
    int release_ = -1;
    bool locked_ = false;
};

class UserDefaultSharedStoreTest : public iotest::StoreTest {};

}  // namespace

// Each case stores known progress, lets another process lock the file, starts the game against it
// and tries to save. Afterwards the file is read directly, past the store, to see what really
// reached it.
TEST_F(UserDefaultSharedStoreTest, AStoreHeldAtStartIsWaitedForAndNeverPlayedAsEmpty) {
    struct Case {
        const char* label;
        // sqlite3_exec stops at the first statement that fails, so the holder reports locked only
        // if all of them ran. In SQLite's WAL mode BEGIN EXCLUSIVE keeps out writers but not
        // readers. The exclusive locking mode takes hold at the next access to the database, so it
        // is set before the transaction begins.
        const char* lockSql;
        int holdMs;  // < 0: held until the game has started
        // True when the lock ends soon enough for the store to open normally: the save must land,
        // with no box and no log line. Otherwise the file must stay untouched and the player be
        // told once.
        bool waitedFor;
        bool progressRead;
    };
    const Case cases[] = {
        {"a write lock for 1.5 s", "BEGIN EXCLUSIVE", 1500, true, true},
        {"a write lock past the start", "BEGIN EXCLUSIVE", -1, false, true},
        // The other program keeps even readers out.
        {"a lock that keeps readers out",
         "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT * FROM settings", -1, false, false},
    };
    for (const Case& c : cases) {
        // The case's index in the array names its folder, held-0, held-1 and so on, so no case
        // meets files left by the one before.
        useStore(dir / ("held-" + std::to_string(&c - cases) + "/UserDefault.sqlite"));
        storeProgress();
        engine::MessageBox::clearRecorded();
        // The lock has to be in place before getInstance below, which is where the game meets the
        // held file.
        LockHolder holder(storePath, c.lockSql, c.holdMs);
        ASSERT_TRUE(holder.locked()) << c.label;

        // Started after the progress is stored, so only lines from the locked start onwards are
        // counted.
        iotest::LogCapture logs;
        UserDefault* store = UserDefault::getInstance();
        if (c.progressRead) {
            expectProgress(store, c.label);
        }
        // The match's save, as the game would make it on what it read.
        store->setIntegerForKey("Strovelle_NumberGem", store->getIntegerForKey("Strovelle_NumberGem") + 1);
        store->flush();
        // In the cases held until told, the lock is still there for these 120 frames. A notice
        // repeated on later frames would push the counts below above 1.
        runFrames(120);
        // The file is free again before the second flush. A store that started without write
        // access must still leave it alone: what it holds may be less than the file does.
        holder.letGo();
        store->flush();
        // The store is destroyed before the file is read, so anything it writes while closing is
        // checked too.
        UserDefault::destroyInstance();

        iotest::RawStore raw(storePath);
        if (c.waitedFor) {
            // The stored 1234 plus the one gem added above.
            EXPECT_EQ(raw.text("Strovelle_NumberGem"), "1235") << c.label;
            EXPECT_TRUE(engine::MessageBox::recorded().empty()) << c.label;
            EXPECT_TRUE(logs.lines.empty()) << c.label << "\n" << logs.joined();
        } else {
            // Nothing written over the file, said once.
            EXPECT_EQ(raw.text("Strovelle_NumberGem"), "1234") << c.label;
            EXPECT_EQ(raw.text("key_total_timer"), "17.5") << c.label;
            EXPECT_EQ(boxesTitled(kNotSavedTitle), 1) << c.label;
            EXPECT_EQ(linesWith(logs, "held by another program"), 1) << c.label << "\n" << logs.joined();
        }
        // A busy file is not a broken one, so it must not have been set aside under another name.
        EXPECT_TRUE(filesBeside(".corrupt-").empty()) << c.label;
        EXPECT_TRUE(filesBeside(".stray-").empty()) << c.label;
    }
}

// The first game is a forked child that owns the store, and the test process itself plays the
// second. Two pipes fix the order: the first opens, the second plays and quits, then the first
// saves and exits.
TEST_F(UserDefaultSharedStoreTest, ASecondGameOnTheDataFolderPlaysReadOnlyAndWritesNothing) {
    struct Case {
        const char* label;
        void (*play)(UserDefault* store);
    };
    const Case cases[] = {
        {"saves and flushes",
         [](UserDefault* store) {
             store->setIntegerForKey("Strovelle_NumberGem", 1);
             store->setStringForKey("second", "was here");
             store->flush();
         }},
        {"deletes a key", [](UserDefault* store) { store->deleteValueForKey("name"); }},
        {"moves to another file and back",
         [](UserDefault* store) {
             // The value is set before the path changes, so both the move away and the move back
             // are chances for it to be written to the first game's file.
             store->setIntegerForKey("Strovelle_NumberGem", 2);
             const std::string path = UserDefault::getStoreFilePath();
             UserDefault::setStoreFilePath(path + "-elsewhere");
             UserDefault::setStoreFilePath(path);
         }},
    };
    for (const Case& c : cases) {
        useStore(dir / ("second-" + std::to_string(&c - cases) + "/UserDefault.sqlite"));
        storeProgress();
        engine::MessageBox::clearRecorded();

        // The first game: a process of its own that holds the store until told.
        int ready[2];
        int done[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_EQ(pipe(done), 0);
        const pid_t first = fork();
        if (first == 0) {
            engine::setLogToStderr(false);
            UserDefault* store = UserDefault::getInstance();
            const char word = store->isPersistent() ? 'y' : 'n';
            if (write(ready[1], &word, 1) != 1) _exit(2);
            char ignored;
            if (read(done[0], &ignored, 1) != 1) _exit(3);
            store->setIntegerForKey("Strovelle_NumberGem", 1500);
            store->flush();
            // _exit runs no destructors, so the flush alone has to have written the save. Writes
            // still pending become exit code 4, which fails the status check in the parent.
            _exit(store->hasPendingWrites() ? 4 : 0);
        }
        char word = 0;
        // Waits until the first game has opened its store. Without this the second could get there
        // first and become the owner.
        ASSERT_EQ(read(ready[0], &word, 1), 1);
        EXPECT_EQ(word, 'y') << c.label << ": the first game could not use its store";

        iotest::LogCapture logs;
        UserDefault* second = UserDefault::getInstance();
        expectProgress(second, c.label);
        EXPECT_FALSE(second->isPersistent()) << c.label;
        c.play(second);
        runFrames(120);
        UserDefault::destroyInstance();
        EXPECT_EQ(boxesTitled(kNotSavedTitle), 1) << c.label;
        EXPECT_EQ(linesWith(logs, "another copy of the game"), 1) << c.label << "\n" << logs.joined();

        // The first game saves only now, with the second already gone, which shows that it could
        // still write after the other copy had come and left.
        ASSERT_EQ(write(done[1], "x", 1), 1);
        int status = -1;
        // The child must have exited before the file is read, as its 1500 is certain to be there
        // only then.
        waitpid(first, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.label << ": status " << status;
        for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);

        // Only the first game's save is in the file; once it has gone the
        // next start owns the store again.
        {
            // The inner scope closes this connection before the next start opens the store.
            iotest::RawStore raw(storePath);
            EXPECT_EQ(raw.text("Strovelle_NumberGem"), "1500") << c.label;
            EXPECT_EQ(raw.text("name"), "batter") << c.label;
            EXPECT_EQ(raw.text("second"), std::nullopt) << c.label;
        }
        EXPECT_TRUE(UserDefault::getInstance()->isPersistent()) << c.label;
        UserDefault::destroyInstance();
    }
}

namespace {

// HOME and XDG_DATA_HOME unset and TMPDIR pointed at a folder of the test's,
// for the test's lifetime.
class NoHome {
public:
    explicit NoHome(const std::string& tempFolder) {
        for (const char* name : {"HOME", "XDG_DATA_HOME", "TMPDIR"}) {
            // The value is copied into a string because a later setenv or unsetenv may invalidate
            // the pointer from getenv. An absent optional keeps an unset variable apart from one
            // set to an empty value, so the destructor can restore either.
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        ::unsetenv("HOME");
        ::unsetenv("XDG_DATA_HOME");
        ::setenv("TMPDIR", tempFolder.c_str(), 1);
    }
    ~NoHome() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name, value->c_str(), 1);
            } else {
                ::unsetenv(name);
            }
        }
    }

private:
    // The names are string literals, which live as long as the program, so keeping bare pointers
    // to them is enough.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// A store someone else left for the game to play.
void plant(const std::string& folder) {
    iotest::RawStore raw(folder + "UserDefault.sqlite", true);
    // 99999 is written nowhere else in these tests, so meeting it in the game means that the
    // planted file was read.
    raw.exec(
        "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
        "INSERT INTO settings VALUES ('Strovelle_NumberGem', 'int', 99999);");
}

}  // namespace

// Each case prepares what lies at the fallback place, a folder under TMPDIR named after the user's
// id, and starts the game without a home. Either the store lives there and is saved, or the game
// plays from memory and says so once.
TEST_F(UserDefaultSharedStoreTest, WithoutAHomeOnlyAPrivateFolderOfTheUsersOwnHoldsTheStore) {
    namespace fs = std::filesystem;
    struct Case {
        const char* label;
        // Makes what lies at the fallback folder's place before the game starts.
        void (*prepare)(const std::string& folder);
        bool used;
    };
    const Case cases[] = {
        {"no folder yet", [](const std::string&) {}, true},
        {"the user's own private folder",
         [](const std::string& f) {
             // A new folder's mode is cut down by the umask, so the exact mode is set afterwards
             // with chmod.
             fs::create_directory(f);
             ::chmod(f.c_str(), 0700);
         },
         true},
        {"a folder open to everyone",
         [](const std::string& f) {
             fs::create_directory(f);
             plant(f);
             ::chmod(f.c_str(), 0777);
         },
         false},
        {"a folder the group may read",
         [](const std::string& f) {
             fs::create_directory(f);
             ::chmod(f.c_str(), 0750);
         },
         false},
        {"another user's folder",
         [](const std::string& f) {
             // This case runs as root, whom permission bits do not keep out. The refusal therefore
             // has to come from looking at who owns the folder, not from a failed open.
             fs::create_directory(f);
             plant(f);
             ::chmod(f.c_str(), 0700);
             if (::chown(f.c_str(), 65534, 65534) != 0) ADD_FAILURE() << "chown failed";
         },
         false},
        {"a link to a private folder",
         [](const std::string& f) {
             // The path comes with a trailing slash, which is cut off so that the link itself can
             // be made: ".../strovelle-0/" gives the link ".../strovelle-0" and the target
             // ".../strovelle-0-target".
             const std::string target = f.substr(0, f.size() - 1) + "-target";
             fs::create_directory(target);
             ::chmod(target.c_str(), 0700);
             plant(target + "/");
             fs::create_directory_symlink(target, f.substr(0, f.size() - 1));
         },
         false},
        {"a file in its place", [](const std::string& f) { std::ofstream(f.substr(0, f.size() - 1)) << "x"; },
         false},
    };
    for (const Case& c : cases) {
        // The case is recognised by its label, so the two texts have to change together.
        if (std::string(c.label) == "another user's folder" && ::geteuid() != 0) {
            // Only root can give a folder away; the mode cases cover the rest.
            continue;
        }
        const std::string temp = dir / ("tmp-" + std::to_string(&c - cases));
        fs::create_directories(temp);
        // Lives for one turn of the loop, so the real environment is back before the next case
        // saves it again.
        NoHome noHome(temp);
        const std::string folder = temp + "/strovelle-" + std::to_string(::geteuid()) + "/";
        c.prepare(folder);
        // Both singletons are dropped after the environment has changed, so the next use builds
        // them without a home.
        engine::FileUtils::destroyInstance();
        UserDefault::destroyInstance();
        UserDefault::setStoreFilePath("");
        engine::MessageBox::clearRecorded();

        iotest::LogCapture logs;
        UserDefault* store = UserDefault::getInstance();
        EXPECT_NE(store->getIntegerForKey("Strovelle_NumberGem"), 99999)
            << c.label << ": a planted store was read";
        store->setIntegerForKey("Strovelle_NumberGem", 7);
        store->flush();
        runFrames(2);
        if (c.used) {
            EXPECT_EQ(UserDefault::getStoreFilePath(), folder + "UserDefault.sqlite") << c.label;
            EXPECT_TRUE(store->isPersistent()) << c.label;
            EXPECT_TRUE(engine::MessageBox::recorded().empty()) << c.label;
            struct stat st = {};
            EXPECT_EQ(::lstat(folder.c_str(), &st), 0) << c.label;
            // The mask strips the file type bits. Where no folder existed, this checks the mode
            // the game itself created it with.
            EXPECT_EQ(st.st_mode & 0777, 0700u) << c.label;
        } else {
            EXPECT_FALSE(store->isPersistent()) << c.label;
            EXPECT_EQ(store->getIntegerForKey("Strovelle_NumberGem"), 7)
                << c.label << ": play goes on from memory";
            EXPECT_EQ(boxesTitled(kNotSavedTitle), 1) << c.label;
            EXPECT_EQ(linesWith(logs, "cannot hold the game's data"), 1) << c.label << "\n" << logs.joined();
        }
        UserDefault::destroyInstance();
        // Nothing the game kept may land in a folder it refused.
        if (!c.used && fs::is_directory(folder)) {
            std::error_code ec;
            // Where a store was planted it must still hold 99999. Where none was, a file here
            // could only be the game's, and its 7 would fail the comparison.
            if (fs::exists(folder + "UserDefault.sqlite", ec)) {
                iotest::RawStore raw(folder + "UserDefault.sqlite");
                EXPECT_EQ(raw.text("Strovelle_NumberGem"), "99999") << c.label;
            }
        }
        // The instance made without a home must not outlive this case.
        engine::FileUtils::destroyInstance();
    }
}
