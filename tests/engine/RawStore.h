/*
 * Opens an SQLite file and hands back plain results that a test can compare: one settings value as
 * text, the integrity verdict, or whether a statement ran.
 */
#pragma once
// The store's file read through a connection of its own, for the store tests.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <string>

namespace iotest {

// Reads the file with its own connection, so a check sees only what was
// committed, never the store's in-memory view.
class RawStore {
public:
    // Without create, a missing file is reported as a test failure and no empty database is made
    // in its place.
    explicit RawStore(const std::string& path, bool create = false) {
        const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(db_);
        }
        // Waits up to two seconds for a lock held by another connection before giving up as busy.
        sqlite3_busy_timeout(db_, 2000);
    }
    ~RawStore() { sqlite3_close_v2(db_); }
    // A copy would close the same handle twice.
    RawStore(const RawStore&) = delete;
    RawStore& operator=(const RawStore&) = delete;

    // No value means no such row or a failed query; a stored NULL gives an empty string.
    std::optional<std::string> text(const std::string& key) {
        sqlite3_stmt* stmt = nullptr;
        std::optional<std::string> result;
        if (sqlite3_prepare_v2(db_, "SELECT CAST(value AS TEXT) FROM settings WHERE key = ?1", -1, &stmt,
                               nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW) {
                const unsigned char* t = sqlite3_column_text(stmt, 0);
                // Copied here, since finalizing the statement frees the text.
                result = t ? reinterpret_cast<const char*>(t) : "";
            }
        }
        sqlite3_finalize(stmt);
        return result;
    }

    // SQLite answers "ok" for a sound file; otherwise only the first problem is returned.
    std::string integrityCheck() {
        sqlite3_stmt* stmt = nullptr;
        std::string verdict = "cannot run integrity_check";
        if (sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
        return verdict;
    }

    bool exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace iotest
