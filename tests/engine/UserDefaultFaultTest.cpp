// The store under the faults an unlucky player meets: a full disk, a failing
// disk, a read-only folder, a file SQLite will not write, a WAL from another
// store. Each must keep every stored value and tell the player once.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FailingVfs.h"
#include "IoTestHelpers.h"
#include "RawStore.h"
#include "ScratchMount.h"
#include "StoreTestFixture.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/MessageBox.h"

using engine::UserDefault;

namespace {

// The tests count recorded boxes by this exact text, so it has to stay equal to the title the
// store shows when it cannot save.
constexpr const char* kCannotSaveTitle = "セーブできません";

class UserDefaultFaultTest : public iotest::StoreTest {
protected:
    static int cannotSaveBoxes() { return boxesTitled(kCannotSaveTitle); }
};

// Writes during the fault stay visible, nothing is moved aside, the player
// hears of it once, and everything lands when the disk works again.
void expectPlayGoesOnAndCatchesUp(const std::function<void()>& cure, const std::string& storePath,
                                  const std::string& label) {
    // Runs with the fault already active, on a store opened over the progress that storeProgress()
    // left: 1234 gems and the name "batter". The cure must end the fault, and if it restarts the
    // store it must write these same values again, because they are checked after it.
    UserDefault* store = UserDefault::getInstance();
    // Bigger than anything written so far, so the WAL must grow.
    for (int i = 0; i < 40; ++i)
        store->setStringForKey("big" + std::to_string(i), std::string(3000, 'a' + i % 26));
    // The new value differs from the stored 1234, so the checks below can tell what the store
    // holds in memory (1300) from what the file holds (1234).
    store->setIntegerForKey("Strovelle_NumberGem", 1300);
    store->flush();
    EXPECT_TRUE(store->hasPendingWrites()) << label;
    EXPECT_FALSE(store->isPersistent()) << label;
    EXPECT_EQ(store->getIntegerForKey("Strovelle_NumberGem"), 1300) << label;
    {
        // Reads the file through a second connection, past the store's own memory. The block ends
        // that reader before the cure runs.
        iotest::RawStore raw(storePath);
        EXPECT_EQ(raw.text("Strovelle_NumberGem"), "1234") << label << ": the file keeps its last commit";
        EXPECT_EQ(raw.integrityCheck(), "ok") << label;
    }

    cure();
    // The cure may have restarted the store.
    store = UserDefault::getInstance();
    // No explicit flush here: the retry has to come out of endOfFrame() itself. The loop stops as
    // soon as nothing is pending and gives up after 600 frames, so a store that never recovers
    // fails the next check instead of hanging the test.
    for (int frame = 0; frame < 600 && store->hasPendingWrites(); ++frame) UserDefault::endOfFrame();
    EXPECT_FALSE(store->hasPendingWrites()) << label;
    EXPECT_TRUE(store->isPersistent()) << label;
    // Dropping the instance and opening a new one forces the values to come from the file, so the
    // checks below prove a commit and not just memory.
    store = [] {
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }();
    EXPECT_EQ(store->getIntegerForKey("Strovelle_NumberGem"), 1300) << label;
    // Key 39 was filled with 'a' + 39 % 26 = 'a' + 13, so 3000 times 'n'. As the last of the big
    // values it shows that the batch landed to its end.
    EXPECT_EQ(store->getStringForKey("big39"), std::string(3000, 'a' + 39 % 26)) << label;
    EXPECT_EQ(store->getStringForKey("name"), "batter") << label;
}

}  // namespace

// Runs the shared fault scenario once per SQLite error code, with a VFS that can be switched
// between refusing writes and letting them through.
TEST_F(UserDefaultFaultTest, WritesRefusedByTheDiskKeepTheFileAndCatchUpLater) {
    struct Case {
        const char* label;
        int code;
    };
    const Case cases[] = {{"disk full", SQLITE_FULL}, {"write error", SQLITE_IOERR_WRITE}};
    for (const Case& c : cases) {
        // Each code gets its own folder, store-13 and store-778, so the files one case leaves
        // cannot be counted in the other.
        useStore(dir / (std::string("store-") + std::to_string(c.code) + "/UserDefault.sqlite"));
        storeProgress();
        engine::MessageBox::clearRecorded();
        // Set up after the progress is stored on a working disk, but before getInstance(), since
        // SQLite picks the VFS when a database is opened. Writes are refused only after that open,
        // so the fault hits a running store.
        iotest::FailingVfs vfs;
        UserDefault::getInstance();
        vfs.failWritesWith(c.code);
        iotest::LogCapture logs;
        expectPlayGoesOnAndCatchesUp([&] { vfs.failWritesWith(0); }, storePath, c.label);
        // Without this the case could pass with no write ever refused, for example if the store
        // had been opened through another VFS.
        EXPECT_GT(vfs.writesRefused(), 0) << c.label << ": the fault never reached the store";
        EXPECT_EQ(cannotSaveBoxes(), 1) << c.label;
        EXPECT_EQ(linesWith(logs, "cannot save"), 1) << c.label << "\n" << logs.joined();
        EXPECT_EQ(linesWith(logs, "works again"), 1) << c.label << "\n" << logs.joined();
        EXPECT_TRUE(filesBeside(".corrupt-").empty()) << c.label;
        // The store's file was opened through vfs, so the store has to close before vfs is
        // destroyed at the end of the iteration.
        UserDefault::destroyInstance();
    }
}

TEST_F(UserDefaultFaultTest, AFullFilesystemKeepsEveryValueAndTellsThePlayerOnce) {
    const std::string mountPoint = dir / "small";
    // A filesystem of 1 MiB, small enough to fill quickly. Where it cannot be mounted the test is
    // skipped, not failed.
    iotest::ScratchMount disk(mountPoint, 1 << 20);
    if (!disk.error().empty()) GTEST_SKIP() << "no tmpfs to fill here (" << disk.error() << ")";
    useStore(mountPoint + "/UserDefault.sqlite");
    storeProgress();
    // Opened while there is still room, so the disk becomes full under a running store. The filler
    // goes in right after.
    UserDefault::getInstance();
    ASSERT_GT(disk.fill("filler"), 0);

    iotest::LogCapture logs;
    bool restarted = false;
    // This cure does more than free space: it first restarts the store on the full disk, and
    // removes the filler last.
    expectPlayGoesOnAndCatchesUp(
        [&] {
            // Many frames of failed retries must still add up to a single box.
            runFrames(200);
            EXPECT_EQ(cannotSaveBoxes(), 1);
            // Quitting on a full disk loses the unsaved frames only; starting
            // again still finds every stored value.
            UserDefault::destroyInstance();
            // The old instance took its unsaved 1300 with it, so the new one has to show the 1234
            // of the last commit.
            UserDefault* again = UserDefault::getInstance();
            expectProgress(again, "restarted on a full disk");
            restarted = true;
            // The restart lost the values the helper wrote, and the helper still expects 1300 and
            // big39 at its end, so they are written again before space is freed.
            again->setIntegerForKey("Strovelle_NumberGem", 1300);
            for (int i = 0; i < 40; ++i)
                again->setStringForKey("big" + std::to_string(i), std::string(3000, 'a' + i % 26));
            std::filesystem::remove(mountPoint + "/filler");
        },
        storePath, "full tmpfs");
    EXPECT_TRUE(restarted);
    EXPECT_TRUE(filesBeside(".corrupt-").empty());
    // Two instances met the full disk here and each may log it, so this asks for at least one line
    // where the single-instance tests ask for exactly one.
    EXPECT_GE(linesWith(logs, "cannot save"), 1) << logs.joined();
}

TEST_F(UserDefaultFaultTest, AReadOnlyFolderIsReadLeftAloneAndWrittenOnceItIsWritable) {
    const std::string mountPoint = dir / "ro";
    iotest::ScratchMount disk(mountPoint, 1 << 20);
    if (!disk.error().empty()) GTEST_SKIP() << "no tmpfs to make read-only here (" << disk.error() << ")";
    useStore(mountPoint + "/UserDefault.sqlite");
    storeProgress();
    // Taken after the progress is stored and before the store is opened again, so any byte changed
    // by opening, flushing or retrying shows up.
    const std::string before = iotest::readWholeFile(storePath);
    ASSERT_TRUE(disk.setReadOnly(true));

    iotest::LogCapture logs;
    UserDefault* store = UserDefault::getInstance();
    expectProgress(store, "read-only folder");
    // Already false before anything is written: the store has to notice at opening that it cannot
    // save.
    EXPECT_FALSE(store->isPersistent());
    store->setIntegerForKey("Strovelle_NumberGem", 1400);
    store->flush();
    runFrames(200);
    EXPECT_EQ(cannotSaveBoxes(), 1);
    EXPECT_EQ(linesWith(logs, "cannot save"), 1) << logs.joined();
    EXPECT_EQ(store->getIntegerForKey("Strovelle_NumberGem"), 1400);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both binary files into the test
    // output.
    EXPECT_TRUE(iotest::readWholeFile(storePath) == before) << "the read-only file changed";

    // The same instance carries on without a restart, so the 1400 held in memory has to reach the
    // file through the frame-end retries.
    ASSERT_TRUE(disk.setReadOnly(false));
    for (int frame = 0; frame < 600 && store->hasPendingWrites(); ++frame) UserDefault::endOfFrame();
    EXPECT_FALSE(store->hasPendingWrites());
    iotest::RawStore raw(storePath);
    EXPECT_EQ(raw.text("Strovelle_NumberGem"), "1400");
    EXPECT_EQ(raw.text("name"), "batter");
}

// A write version above 2 in the header: SQLite reads the file but refuses
// every write. (A schema that refuses writes is not the game's file at all;
// see UserDefaultForeignFileTest.)
TEST_F(UserDefaultFaultTest, AFileSQLiteWillNotWriteIsLeftAsItIsAndThePlayerIsTold) {
    storeProgress();
    {
        iotest::RawStore raw(storePath);
        // Leaving WAL mode folds everything into the main file and sets its read version back to
        // 1. With only the write version raised below, the file stays readable without a WAL.
        ASSERT_TRUE(raw.exec("PRAGMA journal_mode=DELETE"));
    }
    {
        // Opening for both reading and writing patches the file in place; opening for output alone
        // would truncate it.
        std::fstream file(storePath, std::ios::in | std::ios::out | std::ios::binary);
        // Byte 18 of the SQLite header is the write version. The read version beside it, byte 19,
        // must stay as it is, or SQLite could not read the file either.
        file.seekp(18);
        file.put(char(3));
    }
    const std::string before = iotest::readWholeFile(storePath);

    iotest::LogCapture logs;
    UserDefault* store = UserDefault::getInstance();
    expectProgress(store, "a newer write version");
    store->setIntegerForKey("Strovelle_NumberGem", 1300);
    store->flush();
    runFrames(200);
    // A second explicit flush after 200 frames of retries: neither may add another box or log
    // line.
    store->flush();
    EXPECT_TRUE(store->hasPendingWrites());
    EXPECT_FALSE(store->isPersistent());
    EXPECT_EQ(store->getIntegerForKey("Strovelle_NumberGem"), 1300);
    EXPECT_EQ(cannotSaveBoxes(), 1);
    EXPECT_EQ(linesWith(logs, "cannot save"), 1) << logs.joined();
    // Closed before the comparison, so that a write made while closing would be caught too.
    UserDefault::destroyInstance();
    EXPECT_TRUE(iotest::readWholeFile(storePath) == before) << "the file changed";
    EXPECT_TRUE(filesBeside(".corrupt-").empty());
    EXPECT_TRUE(filesBeside(".foreign-").empty());
    // The 1300 never reached the file, so a fresh instance must show the stored progress again.
    expectProgress(UserDefault::getInstance(), "reopened");
}

TEST_F(UserDefaultFaultTest, AWalFromAnotherStoreIsNeverAppliedButItsOwnWalIs) {
    // A WAL as a store leaves it when the game is killed before it closes.
    const auto walOfKilledWriter = [](const std::string& path, int gems) {
        // The work happens in a forked child, so its change of store path and its death leave this
        // process's store settings alone.
        const pid_t child = fork();
        if (child == 0) {
            engine::setLogToStderr(false);
            // Drops any instance inherited from the parent, so that getInstance() opens the new
            // path.
            UserDefault::destroyInstance();
            UserDefault::setStoreFilePath(path);
            UserDefault* store = UserDefault::getInstance();
            store->setIntegerForKey("Strovelle_NumberGem", gems);
            store->setStringForKey("name", "someone else");
            store->flush();
            // _exit() runs no destructors, so the database is never closed and its WAL stays
            // behind. Exit code 3 tells the parent that the flush did not go through.
            _exit(store->hasPendingWrites() ? 3 : 0);
        }
        int status = -1;
        waitpid(child, &status, 0);
        EXPECT_EQ(status, 0);
        std::error_code ec;
        EXPECT_GT(std::filesystem::file_size(path + "-wal", ec), 0u) << "no WAL left by the killed writer";
    };

    storeProgress();
    // The copy below also relies on this: copy_file() throws if its target already exists.
    EXPECT_FALSE(std::filesystem::exists(storePath + "-wal")) << "a clean close leaves one file";
    const std::string otherStore = dir / "other/UserDefault.sqlite";
    walOfKilledWriter(otherStore, 5);
    const std::string strayWal = iotest::readWholeFile(otherStore + "-wal");
    std::filesystem::copy_file(otherStore + "-wal", storePath + "-wal");

    iotest::LogCapture logs;
    UserDefault* store = UserDefault::getInstance();
    // Had the stray WAL been applied, the store would show 5 gems and the name "someone else".
    expectProgress(store, "beside a stray WAL");
    const std::vector<std::string> setAside = filesBeside("-wal.stray-");
    ASSERT_EQ(setAside.size(), 1u) << logs.joined();
    EXPECT_TRUE(iotest::readWholeFile(setAside[0]) == strayWal) << "the stray WAL was changed";
    EXPECT_EQ(linesWith(logs, setAside[0]), 1) << logs.joined();
    // Closed before the next child opens the same path, so that the child is the only one using
    // the file.
    UserDefault::destroyInstance();

    // The store's own WAL, left by a kill, is applied as always.
    walOfKilledWriter(storePath, 2000);
    // Saved before the store opens and absorbs it; the last part of the test puts it back as an
    // outdated WAL.
    const std::string ownOldWal = iotest::readWholeFile(storePath + "-wal");
    store = UserDefault::getInstance();
    EXPECT_EQ(store->getIntegerForKey("Strovelle_NumberGem"), 2000);
    EXPECT_EQ(filesBeside("-wal.stray-").size(), 1u);

    // But not once the file has moved past it (an old WAL restored beside a newer file).
    store->setIntegerForKey("Strovelle_NumberGem", 3000);
    // The clean close moves 3000 into the main file and removes the WAL, which leaves the name
    // free for the old one. That one still carries 2000, so reading 3000 shows it was not applied.
    UserDefault::destroyInstance();
    std::ofstream(storePath + "-wal", std::ios::binary) << ownOldWal;
    store = UserDefault::getInstance();
    EXPECT_EQ(store->getIntegerForKey("Strovelle_NumberGem"), 3000);
    EXPECT_EQ(filesBeside("-wal.stray-").size(), 2u);
}
