// Files that are not the store's own, met where the store lives: side files
// another database left (a restored backup, a copied folder) and a store
// file whose schema is not the game's. Nothing of theirs may be applied or
// obeyed, and each is kept, byte for byte, where the player can find it.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "IoTestHelpers.h"
#include "RawStore.h"
#include "ScratchMount.h"
#include "StoreTestFixture.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/MessageBox.h"

using engine::UserDefault;

namespace {

// Title of the notice about a file that was set aside. It is kept apart from the title for saves
// that fail, because a foreign file must raise this one and not blame the disk.
constexpr const char* kStoreBoxTitle = "セーブデータ";
constexpr const char* kCannotSaveTitle = "セーブできません";

// Runs `work` in a child that dies without closing anything, as a killed
// program does, so whatever it had open stays beside its database.
void inKilledChild(const std::function<void()>& work) {
    // Everything the work opens or changes, the store path included, belongs to the child and is
    // gone with it; only the files remain.
    const pid_t child = fork();
    if (child == 0) {
        engine::setLogToStderr(false);
        work();
        // Leaves without destructors or exit handlers, so SQLite gets no chance to close,
        // checkpoint or roll back.
        _exit(0);
    }
    // Starts at a value that does not read as a clean exit, so a failing waitpid() cannot pass for
    // success.
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

// Runs one or more statements separated by semicolons. SQLite allocates the error text and the
// caller must free it; it may be null, hence the fallback when printing.
void run(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << (message ? message : "");
        sqlite3_free(message);
    }
}

// A hot rollback journal of another database: a transaction big enough to
// spill into the file, cut off by the kill.
std::string foreignJournal(const std::string& path) {
    inKilledChild([&] {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        // DELETE mode selects a rollback journal instead of a WAL, and a cache of two pages leaves
        // almost no room for changed pages. The 400 rows of 300 random bytes, about 120000 bytes,
        // are committed here, so the journal of this step is already gone.
        run(db,
            "PRAGMA journal_mode=DELETE; PRAGMA cache_size=2;"
            "CREATE TABLE t (x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
            "400)"
            " INSERT INTO t SELECT randomblob(300) FROM n;");
        // Rewrites all 400 rows without a COMMIT. The changed pages overflow the tiny cache and go
        // to the database early, so the journal holding their old contents must be on disk first.
        // The kill leaves it there.
        run(db, "BEGIN; UPDATE t SET x = randomblob(300);");
    });
    return path + "-journal";
}

// The WAL a named store (another player's) leaves when it is killed.
std::string foreignNamedWal(const std::string& path) {
    inKilledChild([&] {
        // An instance inherited through fork() would still belong to the old path, so it goes
        // before the path changes.
        UserDefault::destroyInstance();
        UserDefault::setStoreFilePath(path);
        UserDefault* store = UserDefault::getInstance();
        // Values that differ from the stored progress, 5 against 1234 and "someone else" against
        // "batter", so an applied WAL would show at once.
        store->setIntegerForKey("Strovelle_NumberGem", 5);
        store->setStringForKey("name", "someone else");
        store->flush();
    });
    return path + "-wal";
}

// The WAL of a database that never named itself.
std::string foreignUnnamedWal(const std::string& path) {
    inKilledChild([&] {
        // Uses plain SQLite instead of UserDefault, so the database has a settings table like the
        // store's but no store_meta table.
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        // In WAL mode the table and rows go to the WAL first, and since the connection is never
        // closed they stay there. The rows would fit the game's own table, so nothing in their
        // layout gives them away.
        run(db,
            "PRAGMA journal_mode=WAL;"
            "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
            "INSERT INTO settings VALUES ('Strovelle_NumberGem', 'int', 5), ('name', 'string', 'someone "
            "else');");
    });
    return path + "-wal";
}

// Sets TMPDIR for its lifetime (unset restores it as it was).
class TempFolderSetting {
public:
    // Copies the old value, because setenv() may invalidate the pointer getenv() returned. A null
    // value leaves TMPDIR untouched.
    explicit TempFolderSetting(const char* value) {
        if (const char* old = std::getenv("TMPDIR")) old_ = old;
        if (value) ::setenv("TMPDIR", value, 1);
    }
    ~TempFolderSetting() {
        if (old_) {
            ::setenv("TMPDIR", old_->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }

private:
    // Empty when TMPDIR was not set at all, which differs from being set to an empty string; the
    // destructor unsets the variable only in the first case.
    std::optional<std::string> old_;
};

class UserDefaultForeignFileTest : public iotest::StoreTest {};

}  // namespace

// Plants each kind of side file beside a store, opens the store and checks three things: the file
// was moved aside unchanged, its contents were not applied, and the store still saves. Five cases
// run with and without a temporary folder, ten runs in all.
TEST_F(UserDefaultForeignFileTest, ASideFileFromAnotherDatabaseIsKeptAsideUnapplied) {
    struct Case {
        const char* label;
        // Makes the store as the player left it, if there is one.
        std::function<void(UserDefaultForeignFileTest&)> store;
        // Makes the foreign file in `scratch` and answers its path.
        std::function<std::string(const std::string& scratch)> foreign;
        // Used twice: appended to the store's path to plant the file, and followed by ".stray-" to
        // find it once set aside. A "-wal" file is thus looked for under "-wal.stray-".
        const char* suffix;
        // False where there was no store to begin with; then the test expects no values instead of
        // the stored progress.
        bool progressKept;
    };
    const auto progress = [](UserDefaultForeignFileTest& t) { t.storeProgress(); };
    const Case cases[] = {
        {"a rollback journal of another database", progress,
         [](const std::string& s) { return foreignJournal(s + "/other.sqlite"); }, "-journal", true},
        {"a WAL of another store", progress,
         [](const std::string& s) { return foreignNamedWal(s + "/other/UserDefault.sqlite"); }, "-wal", true},
        {"a WAL beside a store from before names",
         [](UserDefaultForeignFileTest& t) {
             t.storeProgress();
             iotest::RawStore raw(t.storePath);
             // Without this table the store has no name to compare, and the WAL planted beside it
             // has none either, so the two have to be told apart some other way.
             ASSERT_TRUE(raw.exec("DROP TABLE store_meta"));
         },
         [](const std::string& s) { return foreignUnnamedWal(s + "/legacy.sqlite"); }, "-wal", true},
        {"a WAL index without its WAL", progress,
         [](const std::string& s) {
             std::string shm = s + "/planted-shm";
             // The temporary stream closes at the end of the statement, so all the bytes are in
             // the file before it is read and copied. The contents are mere filler; what counts is
             // that they come back unchanged.
             std::ofstream(shm, std::ios::binary) << std::string(32768, '\x5a');
             return shm;
         },
         "-shm", true},
        {"a rollback journal beside no store at all", [](UserDefaultForeignFileTest&) {},
         [](const std::string& s) { return foreignJournal(s + "/other.sqlite"); }, "-journal", false},
    };
    // An Android app has no temporary folder: the check must work without one.
    for (const char* tempFolder : {static_cast<const char*>(nullptr), "/nonexistent/strovelle-tmp"}) {
        for (const Case& c : cases) {
            const std::string label = std::string(c.label) + (tempFolder ? ", no temporary folder" : "");
            // The case's index comes from its address in the array. The second case runs in
            // "case-1" and then, without a temporary folder, in "case-1-notmp", so no run sees
            // another's files.
            const std::string caseDir =
                dir / ("case-" + std::to_string(&c - cases) + (tempFolder ? "-notmp" : ""));
            useStore(caseDir + "/store/UserDefault.sqlite");
            // Made by hand because one case creates no store, and copying the side file needs the
            // folder to exist.
            std::filesystem::create_directories(caseDir + "/store");
            std::filesystem::create_directories(caseDir + "/scratch");
            // The order matters: the store must be finished and closed before the side file
            // appears, or this step would itself open a store with a foreign file beside it.
            c.store(*this);
            const std::string foreign = c.foreign(caseDir + "/scratch");
            // Read before the store opens, as the reference for the copy that is set aside.
            const std::string foreignBytes = iotest::readWholeFile(foreign);
            ASSERT_FALSE(foreignBytes.empty()) << label << ": no foreign file was made";
            // Takes the very name SQLite derives from the store's path, so a plain open would pick
            // the file up as the store's own.
            std::filesystem::copy_file(foreign, storePath + c.suffix);
            engine::MessageBox::clearRecorded();

            iotest::LogCapture logs;
            UserDefault* store = nullptr;
            {
                // TMPDIR is changed only while the store opens, where side files are judged; the
                // block restores it before the checks and the next run.
                TempFolderSetting noTemp(tempFolder);
                store = UserDefault::getInstance();
            }
            if (c.progressKept) {
                expectProgress(store, label);
            } else {
                // The default of -1 comes back only if nothing is stored under the key, so a
                // leaked 5 would fail the check.
                EXPECT_EQ(store->getIntegerForKey("Strovelle_NumberGem", -1), -1) << label;
            }
            const std::vector<std::string> aside = filesBeside(std::string(c.suffix) + ".stray-");
            EXPECT_EQ(aside.size(), 1u) << label << "\n" << logs.joined();
            // A condition instead of an ASSERT: a wrong count is reported above, and the remaining
            // checks and cases still run without indexing an empty list.
            if (aside.size() == 1) {
                EXPECT_TRUE(iotest::readWholeFile(aside[0]) == foreignBytes)
                    << label << ": the kept file differs";
                EXPECT_EQ(linesWith(logs, aside[0]), 1) << label << "\n" << logs.joined();
            }
            EXPECT_TRUE(filesBeside(".corrupt-").empty()) << label;

            // The store goes on as itself and saves.
            EXPECT_TRUE(store->isPersistent()) << label;
            store->setIntegerForKey("Strovelle_NumberGem", 1300);
            store->flush();
            // Being persistent is not enough; the flush has to leave nothing pending, and the raw
            // read below then finds the value in the file.
            EXPECT_FALSE(store->hasPendingWrites()) << label;
            UserDefault::destroyInstance();
            iotest::RawStore raw(storePath);
            EXPECT_EQ(raw.integrityCheck(), "ok") << label;
            EXPECT_EQ(raw.text("Strovelle_NumberGem"), "1300") << label;
            if (c.progressKept) {
                EXPECT_EQ(raw.text("name"), "batter") << label;
            }
        }
    }
}

// Alters the schema of a stored game in ten ways and opens it. The whole file must be set aside
// unchanged, readable values must carry over into a fresh store, and that store must save and be
// accepted at the next start.
TEST_F(UserDefaultForeignFileTest, AStoreFileWithAnotherSchemaIsKeptAsideAndReplacedWithWhatItHeld) {
    // Builds the SQL that swaps the settings table for one with other columns, since SQLite cannot
    // add such constraints to an existing table. For the case without a type column it creates s2
    // with key and value, copies those two from settings, drops settings and renames s2.
    const auto rebuilt = [](const std::string& columns, const std::string& insert,
                            const std::string& select) {
        return "CREATE TABLE s2 (" + columns + "); INSERT INTO s2 (" + insert + ") SELECT " + select +
               " FROM settings; DROP TABLE settings; ALTER TABLE s2 RENAME TO settings;";
    };
    const std::string ownColumns = "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value";
    struct Case {
        const char* label;
        std::string sql;  // run on the stored progress
        // Whether the stored progress can still be read from the altered file and is expected in
        // the fresh store.
        bool valuesRead;
    };
    // Several of these read normally and do harm only on a save. The swallowing trigger drops each
    // insert without an error, and the CHECK accepts the stored 1234 but refuses 1300. A
    // successful read or a save of the old values would therefore not reveal them.
    const Case cases[] = {
        {"an extra table", "CREATE TABLE extra (x); INSERT INTO extra VALUES (1);", true},
        {"a trigger that swallows every save",
         "CREATE TRIGGER swallow BEFORE INSERT ON settings BEGIN SELECT RAISE(IGNORE); END;", true},
        {"a trigger that empties the store",
         "CREATE TRIGGER wipe AFTER INSERT ON settings BEGIN DELETE FROM settings; END;", true},
        {"a trigger that refuses rows",
         "CREATE TRIGGER no_rows BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'no'); END;", true},
        {"an extra view", "CREATE VIEW everything AS SELECT * FROM settings;", true},
        {"the settings as a view",
         "ALTER TABLE settings RENAME TO kv; CREATE VIEW settings AS SELECT * FROM kv;", true},
        {"an extra NOT NULL column",
         rebuilt(ownColumns + ", owner TEXT NOT NULL", "key, type, value, owner", "key, type, value, 'me'"),
         true},
        {"a check only the match's save trips",
         rebuilt(ownColumns + " CHECK (typeof(value) <> 'integer' OR value < 1300)", "key, type, value",
                 "key, type, value"),
         true},
        {"a table without a type column",
         rebuilt("key TEXT PRIMARY KEY NOT NULL, value", "key, value", "key, value"), true},
        {"another program's database",
         "DROP TABLE settings; DROP TABLE store_meta; CREATE TABLE notes (body TEXT);"
         " INSERT INTO notes VALUES ('shopping');",
         false},
    };
    for (const Case& c : cases) {
        useStore(dir / ("schema-" + std::to_string(&c - cases) + "/UserDefault.sqlite"));
        storeProgress();
        {
            // The block closes this connection before the file's bytes are taken as the reference
            // and the store opens it.
            iotest::RawStore raw(storePath);
            ASSERT_TRUE(raw.exec(c.sql.c_str())) << c.label;
        }
        const std::string before = iotest::readWholeFile(storePath);
        // Boxes are recorded across cases, so the list is emptied for the counts below to belong
        // to this case.
        engine::MessageBox::clearRecorded();

        iotest::LogCapture logs;
        UserDefault* store = UserDefault::getInstance();
        if (c.valuesRead) {
            expectProgress(store, c.label);
        } else {
            EXPECT_EQ(store->getIntegerForKey("Strovelle_NumberGem", -1), -1) << c.label;
        }
        // One frame passes before the boxes are counted, so a notice that waits for the end of the
        // frame is included.
        runFrames(1);
        const std::vector<std::string> aside = filesBeside(".foreign-");
        EXPECT_EQ(aside.size(), 1u) << c.label << "\n" << logs.joined();
        EXPECT_EQ(linesWith(logs, "is not the game's"), 1) << c.label << "\n" << logs.joined();
        // Told once, where the file is, and not that the disk is to blame.
        EXPECT_EQ(boxesTitled(kCannotSaveTitle), 0) << c.label;
        EXPECT_EQ(boxesTitled(kStoreBoxTitle), 1) << c.label;
        // Both aside[0] and the last recorded box must exist before they are compared.
        if (aside.size() == 1 && boxesTitled(kStoreBoxTitle) == 1) {
            EXPECT_TRUE(iotest::readWholeFile(aside[0]) == before) << c.label << ": the kept file differs";
            const std::string message = engine::MessageBox::recorded().back().message;
            // The message has to contain the full path of the kept file, since that is how the
            // player finds it.
            EXPECT_NE(message.find(aside[0]), std::string::npos) << c.label << ": " << message;
            EXPECT_NE(message.find("このゲームのものではなかった"), std::string::npos)
                << c.label << ": " << message;
        }

        // The fresh store saves, the match's save included.
        EXPECT_TRUE(store->isPersistent()) << c.label;
        // 1300 is the value the planted CHECK refuses, so this save succeeds only if the old
        // table's rules were left behind.
        store->setIntegerForKey("Strovelle_NumberGem", 1300);
        store->flush();
        EXPECT_FALSE(store->hasPendingWrites()) << c.label;
        // Emptied before the restart, so that a box recorded from here on means the fresh store
        // was taken for a foreign file too.
        engine::MessageBox::clearRecorded();
        UserDefault::destroyInstance();
        store = UserDefault::getInstance();
        runFrames(1);
        EXPECT_EQ(store->getIntegerForKey("Strovelle_NumberGem"), 1300) << c.label;
        if (c.valuesRead) {
            EXPECT_EQ(store->getStringForKey("name"), "batter") << c.label;
        }
        EXPECT_TRUE(engine::MessageBox::recorded().empty())
            << c.label << ": the fresh store was judged again";
        // Still the one file from the first start: the restart set nothing else aside.
        EXPECT_EQ(filesBeside(".foreign-").size(), 1u) << c.label;
        UserDefault::destroyInstance();
        iotest::RawStore raw(storePath);
        EXPECT_EQ(raw.text("Strovelle_NumberGem"), "1300") << c.label;
    }
}

// In a folder that has become read-only a foreign file cannot be moved: the
// store is then read without it, and nothing of the session is written.
TEST_F(UserDefaultForeignFileTest, AForeignFileThatCannotBeMovedIsNeverObeyedAndNothingIsSaved) {
    struct Case {
        const char* label;
        // Puts the foreign file beside the store; runs while the folder is still writable.
        std::function<void(UserDefaultForeignFileTest&)> plant;
    };
    const Case cases[] = {
        {"a WAL of another store",
         [](UserDefaultForeignFileTest& t) {
             const std::string wal = foreignNamedWal(t.dir / "other/UserDefault.sqlite");
             std::filesystem::copy_file(wal, t.storePath + "-wal");
         }},
        {"a rollback journal of another database",
         [](UserDefaultForeignFileTest& t) {
             const std::string journal = foreignJournal(t.dir / "other.sqlite");
             std::filesystem::copy_file(journal, t.storePath + "-journal");
         }},
    };
    for (const Case& c : cases) {
        const std::string mountPoint = dir / ("ro-" + std::to_string(&c - cases));
        // Each case mounts its own small filesystem, because making it read-only must not affect
        // the test's other folders.
        iotest::ScratchMount disk(mountPoint, 1 << 20);
        if (!disk.error().empty()) GTEST_SKIP() << "no tmpfs to make read-only here (" << disk.error() << ")";
        useStore(mountPoint + "/UserDefault.sqlite");
        storeProgress();
        c.plant(*this);
        // Maps each path to its bytes, so the comparison at the end catches files added, removed
        // or renamed as well as changed contents.
        std::map<std::string, std::string> before;
        for (const auto& entry : std::filesystem::directory_iterator(mountPoint))
            before[entry.path().string()] = iotest::readWholeFile(entry.path());
        // Comes after planting and recording, so the store meets the foreign file in a folder
        // where it cannot move it away.
        ASSERT_TRUE(disk.setReadOnly(true)) << c.label;
        engine::MessageBox::clearRecorded();

        iotest::LogCapture logs;
        UserDefault* store = UserDefault::getInstance();
        // The progress must come from the main file alone. An applied WAL would show 5 gems
        // instead of 1234.
        expectProgress(store, c.label);
        EXPECT_FALSE(store->isPersistent()) << c.label;
        store->setIntegerForKey("Strovelle_NumberGem", 1300);
        store->flush();
        runFrames(120);
        // A notice with its own title, shown once although the flush and 120 frames each give the
        // store a chance to repeat it.
        EXPECT_EQ(boxesTitled("記録は保存されません"), 1) << c.label;
        EXPECT_EQ(linesWith(logs, "playing read-only"), 1) << c.label << "\n" << logs.joined();
        // Closed before the folder is read again, so the comparison also covers whatever closing
        // might write.
        UserDefault::destroyInstance();

        std::map<std::string, std::string> after;
        for (const auto& entry : std::filesystem::directory_iterator(mountPoint))
            after[entry.path().string()] = iotest::readWholeFile(entry.path());
        EXPECT_TRUE(after == before) << c.label << ": the folder changed";
        ASSERT_TRUE(disk.setReadOnly(false)) << c.label;
    }
}
