#include "engine/io/UserDefault.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {

namespace {

UserDefault* instance = nullptr;
std::string configuredPath;
std::once_flag exitHookOnce;
std::function<void(bool)> commitObserver;

// After a failed commit the per-frame commit waits this many frames, so a
// full or locked disk costs one attempt a second rather than one a frame.
constexpr int kRetryFrames = 60;
// The store is ours alone; a lock means another copy of the game runs.
constexpr int kBusyTimeoutMs = 50;

const char* typeTag(Value::Type type) {
    switch (type) {
        case Value::Type::Bool:
            return "bool";
        case Value::Type::Int:
            return "int";
        case Value::Type::Float:
            return "float";
        case Value::Type::Double:
            return "double";
        default:
            return "string";
    }
}

int clampToInt(sqlite3_int64 v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    // Stops at the first NUL, as the store's text values always do.
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

// A row as it was written: the type column decides, the storage class
// covers rows of unknown type.
Value rowValue(sqlite3_stmt* stmt) {
    const std::string type = columnText(stmt, 1);
    if (type == "bool") return Value(sqlite3_column_int64(stmt, 2) != 0);
    if (type == "int") return Value(clampToInt(sqlite3_column_int64(stmt, 2)));
    if (type == "float") return Value(static_cast<float>(sqlite3_column_double(stmt, 2)));
    if (type == "double") return Value(sqlite3_column_double(stmt, 2));
    if (type == "string") return Value(columnText(stmt, 2));
    switch (sqlite3_column_type(stmt, 2)) {
        case SQLITE_INTEGER:
            return Value(clampToInt(sqlite3_column_int64(stmt, 2)));
        case SQLITE_FLOAT:
            return Value(sqlite3_column_double(stmt, 2));
        case SQLITE_NULL:
            return Value();
        default:
            return Value(columnText(stmt, 2));
    }
}

bool exec(sqlite3* db, const char* sql, std::string& why) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    why = std::string(sql) + ": " + (message ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    return false;
}

// Moves the file (and its journal files) to a name nobody opens, so what it
// holds can still be looked at but the game starts fresh.
std::string moveAside(const std::string& path) {
    const std::string base = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string target = base;
    for (int n = 1; std::filesystem::exists(target); ++n) target = base + "-" + std::to_string(n);
    if (std::rename(path.c_str(), target.c_str()) != 0) return "";
    for (const char* suffix : {"-wal", "-journal"}) {
        const std::string side = path + suffix;
        if (std::filesystem::exists(side)) std::rename(side.c_str(), (target + suffix).c_str());
    }
    ::unlink((path + "-shm").c_str());
    return target;
}

void commitAtExit() { UserDefault::destroyInstance(); }

std::string defaultStorePath() { return FileUtils::getInstance()->getWritablePath() + "UserDefault.sqlite"; }

}  // namespace

UserDefault* UserDefault::getInstance() {
    if (!instance) {
        const std::string path = getStoreFilePath();
        instance = new UserDefault();
        instance->open(path);
        std::call_once(exitHookOnce, [] { std::atexit(commitAtExit); });
    }
    return instance;
}

void UserDefault::destroyInstance() {
    delete instance;
    instance = nullptr;
}

void UserDefault::setStoreFilePath(const std::string& path) {
    configuredPath = path;
    if (!instance) return;
    const std::string target = path.empty() ? defaultStorePath() : path;
    if (instance->path_ != target) {
        instance->commit();
        instance->close();
        instance->open(target);
    }
}

std::string UserDefault::getStoreFilePath() {
    if (instance) return instance->path_;
    return configuredPath.empty() ? defaultStorePath() : configuredPath;
}

void UserDefault::setCommitObserverForTesting(std::function<void(bool durable)> observer) {
    commitObserver = std::move(observer);
}

void UserDefault::endOfFrame() {
    if (!instance || instance->pending_.empty()) return;
    if (instance->framesUntilRetry_ > 0) {
        --instance->framesUntilRetry_;
        return;
    }
    instance->commit();
}

UserDefault::~UserDefault() {
    commit();
    close();
}

void UserDefault::open(const std::string& path, bool retrying) {
    path_ = path;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(parent, ignored);
    }

    std::map<std::string, Value> rows;
    std::string why;
    bool busy = false;
    bool readOnly = false;
    bool opened = tryOpen(path, rows, why, busy, readOnly);
    if (!opened && !busy && std::filesystem::is_regular_file(path)) {
        const std::string movedTo = moveAside(path);
        if (movedTo.empty()) {
            log("UserDefault: store %s is unusable (%s) and cannot be moved aside", path.c_str(),
                why.c_str());
        } else {
            log("UserDefault: store %s is unusable (%s); moved to %s, %s", path.c_str(), why.c_str(),
                movedTo.c_str(), readOnly ? "its values go to a fresh file" : "starting empty");
            // A file that only refuses writes still holds good values: they
            // become the first commit of the fresh file.
            if (readOnly) {
                for (const auto& [key, value] : rows) pending_.emplace(key, value);
            }
            rows.clear();
            bool ignored = false;
            opened = tryOpen(path, rows, why, busy, ignored);
        }
    }
    if (!opened && !retrying) {
        // The game still runs; its values live for this session and the next
        // commit tries the file again.
        log("UserDefault: cannot open store %s (%s); keeping values in memory", path.c_str(), why.c_str());
    }
    // Writes made while there was no file stay on top of what the file holds.
    for (const auto& [key, value] : pending_) {
        if (value) {
            rows[key] = *value;
        } else {
            rows.erase(key);
        }
    }
    values_ = std::move(rows);
}

bool UserDefault::tryOpen(const std::string& path, std::map<std::string, Value>& rows, std::string& why,
                          bool& busy, bool& readOnly) {
    busy = false;
    readOnly = false;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto failWith = [&](const std::string& reason) {
        why = reason;
        const int code = db ? sqlite3_errcode(db) : rc;
        busy = code == SQLITE_BUSY || code == SQLITE_LOCKED;
        sqlite3_stmt* stmt = nullptr;
        while (db && (stmt = sqlite3_next_stmt(db, nullptr)) != nullptr) sqlite3_finalize(stmt);
        sqlite3_close_v2(db);
        rows.clear();
        return false;
    };
    if (rc != SQLITE_OK) return failWith(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // Checked before anything is changed, so a file moved aside is the file as it was found.
    // The full check, not quick_check: a key index out of step with the rows
    // passes quick_check, and then deletions miss and replaced keys come back.
    std::string reason;
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) != SQLITE_OK) {
        return failWith(std::string("integrity_check: ") + sqlite3_errmsg(db));
    }
    rc = sqlite3_step(check);
    const std::string verdict = rc == SQLITE_ROW ? columnText(check, 0) : sqlite3_errmsg(db);
    sqlite3_finalize(check);
    if (verdict != "ok") return failWith("integrity_check: " + verdict);

    if (!exec(db,
              "CREATE TABLE IF NOT EXISTS settings ("
              "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)",
              reason)) {
        return failWith(reason);
    }

    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings", -1, &select, nullptr) != SQLITE_OK) {
        return failWith(std::string("reading settings: ") + sqlite3_errmsg(db));
    }
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        Value value = rowValue(select);
        if (!value.isNull()) rows[columnText(select, 0)] = std::move(value);
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return failWith(std::string("reading settings: ") + sqlite3_errmsg(db));

    // A file can read well and still refuse every write (a newer write
    // version in its header, a file the user may not write): every save
    // would then be lost.
    if (sqlite3_db_readonly(db, "main") == 1) {
        std::map<std::string, Value> kept = std::move(rows);
        failWith("the file is read-only");
        rows = std::move(kept);
        readOnly = true;
        return false;
    }

    // WAL with full sync: a commit is durable once it returns, and a kill
    // at any moment leaves either the old or the new transaction.
    if (!exec(db, "PRAGMA journal_mode=WAL", reason) || !exec(db, "PRAGMA synchronous=FULL", reason)) {
        return failWith(reason);
    }

    if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)", -1,
                           &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "DELETE FROM settings WHERE key = ?1", -1, &remove_, nullptr) != SQLITE_OK) {
        upsert_ = remove_ = nullptr;
        return failWith(std::string("preparing writes: ") + sqlite3_errmsg(db));
    }
    db_ = db;
    return true;
}

void UserDefault::close() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    upsert_ = remove_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool UserDefault::commit() {
    if (pending_.empty()) return true;
    if (!db_) {
        open(path_, true);
        if (!db_) {
            logCommitFailure("the store file cannot be opened");
            return false;
        }
    }

    if (commitObserver) commitObserver(false);
    std::string why;
    bool ok = exec(db_, "BEGIN IMMEDIATE", why);
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
        const std::string& key = it->first;
        sqlite3_stmt* stmt = it->second ? upsert_ : remove_;
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (it->second) {
            const Value& value = *it->second;
            sqlite3_bind_text(stmt, 2, typeTag(value.getType()), -1, SQLITE_STATIC);
            switch (value.getType()) {
                case Value::Type::Bool:
                case Value::Type::Int:
                    sqlite3_bind_int64(stmt, 3, value.asInt());
                    break;
                case Value::Type::Float:
                case Value::Type::Double:
                    sqlite3_bind_double(stmt, 3, value.asDouble());
                    break;
                default: {
                    const std::string text = value.asString();
                    sqlite3_bind_text(stmt, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
                }
            }
        }
        if (sqlite3_step(stmt) != SQLITE_DONE) {
            why = "writing \"" + key + "\": " + sqlite3_errmsg(db_);
            ok = false;
        }
        sqlite3_reset(stmt);
    }
    if (ok) ok = exec(db_, "COMMIT", why);
    if (!ok) {
        if (!sqlite3_get_autocommit(db_)) {
            std::string ignored;
            exec(db_, "ROLLBACK", ignored);
        }
        logCommitFailure(why.c_str());
        return false;
    }
    if (commitFailing_) log("UserDefault: commit to %s works again", path_.c_str());
    commitFailing_ = false;
    framesUntilRetry_ = 0;
    pending_.clear();
    if (commitObserver) commitObserver(true);
    return true;
}

void UserDefault::logCommitFailure(const char* what) {
    // One line per run of failures; the values stay pending and visible.
    if (!commitFailing_) {
        log("UserDefault: commit to %s failed (%s); %zu writes kept for the next try", path_.c_str(), what,
            pending_.size());
    }
    commitFailing_ = true;
    framesUntilRetry_ = kRetryFrames;
}

const Value* UserDefault::find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void UserDefault::put(const std::string& key, Value value) {
    values_[key] = value;
    pending_[key] = std::move(value);
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    const Value* v = find(key);
    return v ? v->asBool() : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    const Value* v = find(key);
    return v ? v->asInt() : defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) const {
    const Value* v = find(key);
    return v ? v->asFloat() : defaultValue;
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) const {
    const Value* v = find(key);
    return v ? v->asDouble() : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    const Value* v = find(key);
    return v ? v->asString() : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) { put(key, Value(value)); }
void UserDefault::setIntegerForKey(const std::string& key, int value) { put(key, Value(value)); }
void UserDefault::setFloatForKey(const std::string& key, float value) { put(key, Value(value)); }
void UserDefault::setDoubleForKey(const std::string& key, double value) { put(key, Value(value)); }

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    put(key, Value(value.substr(0, value.find('\0'))));
}

void UserDefault::deleteValueForKey(const std::string& key) {
    values_.erase(key);
    pending_[key] = std::nullopt;
}

void UserDefault::flush() { commit(); }

}  // namespace engine
