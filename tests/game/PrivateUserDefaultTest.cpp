/*
 * Checks the settings wrapper against a real store file: key names, defaults, narrowing of
 * numbers, text handling and durability. Values are mostly written and read back through the
 * wrapper itself. For durability, one test reads the file over a second, read-only SQLite
 * connection, and another relaunches the environment before reading. The fixture holds its own
 * environment, so each test starts from an empty store.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "GameKeys.h"
#include "GameTestEnvironment.h"
#include "PrivateUserDefault.h"
#include "engine/io/UserDefault.h"

namespace {

// Reads a value straight from the store file, bypassing every cache: what a
// killed process would find on disk.
std::string committedText(const std::filesystem::path& db, const std::string& key) {
    sqlite3* handle = nullptr;
    // Stays empty if the file cannot be opened, the key is absent or the value is NULL, so only a
    // comparison with non-empty text proves a write.
    std::string found;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        // Table names are read from the file's own schema, so the lookup does not depend on what
        // the store calls its table.
        if (sqlite3_prepare_v2(handle, "SELECT * FROM sqlite_master WHERE type='table'", -1, &stmt,
                               nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                std::string table = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
                sqlite3_stmt* q = nullptr;
                std::string sql = "SELECT * FROM \"" + table + "\"";
                if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &q, nullptr) != SQLITE_OK) continue;
                while (sqlite3_step(q) == SQLITE_ROW) {
                    const unsigned char* k = sqlite3_column_text(q, 0);
                    // The key is expected in the first column and the value in the last. If
                    // several rows match, the last one read wins.
                    if (k && key == reinterpret_cast<const char*>(k)) {
                        int n = sqlite3_column_count(q);
                        const unsigned char* v = sqlite3_column_text(q, n - 1);
                        found = v ? reinterpret_cast<const char*>(v) : "";
                    }
                }
                // Statements must be finalized before the close below; with one still open,
                // sqlite3_close refuses and the connection stays open.
                sqlite3_finalize(q);
            }
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(handle);
    return found;
}

class PrivateUserDefaultTest : public ::testing::Test {
protected:
    GameTestEnvironment env;
};

TEST_F(PrivateUserDefaultTest, KeysCarryTheProductPrefix) {
    EXPECT_EQ(PrivateUserDefault::getKeyName("playCount"), "Strovelle_playCount");
    EXPECT_EQ(PrivateUserDefault::getKeyName("BestScore_Point_%d", 2), "Strovelle_BestScore_Point_2");
}

TEST_F(PrivateUserDefaultTest, FreshInstallDefaults) {
    for (int rank = 1; rank <= 3; ++rank) {
        EXPECT_EQ(PrivateUserDefault::getNormalBestScore(rank), 0);
        EXPECT_EQ(PrivateUserDefault::getPremiumBestScore(rank), 0);
    }
    EXPECT_EQ(PrivateUserDefault::getNumberPower(), 0);
    EXPECT_EQ(PrivateUserDefault::getNumberSlow(), 0);
    EXPECT_EQ(PrivateUserDefault::getNumberGem(), 0);
    EXPECT_TRUE(PrivateUserDefault::getSound());
    auto* store = engine::UserDefault::getInstance();
    // The fallback passed is true, so these checks fail only if a fresh store already holds false.
    EXPECT_TRUE(store->getBoolForKey(GameKeys::kIsFirstGet, true));
    EXPECT_TRUE(store->getBoolForKey(GameKeys::kIsFirstSave, true));
    EXPECT_TRUE(store->getBoolForKey(GameKeys::kIsItemTut, true));
}

TEST_F(PrivateUserDefaultTest, ScoresAreNarrowedToThirtyTwoBits) {
    struct Case {
        int64_t written;
        int64_t read;
    };
    // Only the low 32 bits survive, read as signed: 2^32 + 1 becomes 1, and 2^31 sets the sign bit
    // and becomes -2147483648.
    const Case cases[] = {
        {1234, 1234},
        {(int64_t{1} << 32) + 1, 1},
        {int64_t{1} << 31, -2147483648LL},
        {-5, -5},
    };
    for (const Case& c : cases) {
        PrivateUserDefault::setNormalBestScore(2, c.written);
        EXPECT_EQ(PrivateUserDefault::getNormalBestScore(2), c.read) << c.written;
    }
    // The default is narrowed before it reaches the store.
    EXPECT_EQ(PrivateUserDefault::getValue("Strovelle_missing", (int64_t{1} << 32) + 7), 7);
}

TEST_F(PrivateUserDefaultTest, EveryPrefixedWriteIsOnDiskBeforeItReturns) {
    PrivateUserDefault::setNormalBestScore(2, 1234);
    EXPECT_EQ(committedText(env.storePath(), "Strovelle_BestScore_Point_2"), "1234");
    PrivateUserDefault::setNumberGem(17);
    EXPECT_EQ(committedText(env.storePath(), "Strovelle_NumberGem"), "17");
}

TEST_F(PrivateUserDefaultTest, TextStopsAtTheFirstNul) {
    // The explicit length of 7 carries the NUL and the text after it into the string; without it
    // the string would end at "abc" before the wrapper saw it.
    PrivateUserDefault::setValue("Strovelle_name", std::string("abc\0def", 7));
    EXPECT_EQ(PrivateUserDefault::getValue("Strovelle_name", ""), "abc");
}

TEST_F(PrivateUserDefaultTest, ValuesSurviveARelaunch) {
    PrivateUserDefault::setNumberGem(23);
    PrivateUserDefault::setNumberPower(2);
    PrivateUserDefault::setSound(false);
    PrivateUserDefault::setValue("Strovelle_f", 2.5f);
    env.relaunch();
    EXPECT_EQ(PrivateUserDefault::getNumberGem(), 23);
    EXPECT_EQ(PrivateUserDefault::getNumberPower(), 2);
    EXPECT_FALSE(PrivateUserDefault::getSound());
    // 2.5 has an exact binary form, so strict equality is fair here.
    EXPECT_EQ(PrivateUserDefault::getValue("Strovelle_f", 0.0f), 2.5f);
}

}  // namespace
