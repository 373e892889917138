#include "engine/io/UserDefault.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/StoreCopy.h"
#include "engine/io/StoreSideFiles.h"
#include "engine/platform/MessageBox.h"

namespace engine {

namespace {

UserDefault* instance = nullptr;
std::string configuredPath;
std::once_flag processHooksOnce;
std::function<void(bool)> commitObserver;

// After a failed commit the per-frame commit waits this many frames, so a
// full or locked disk costs one attempt a second rather than one a frame.
constexpr int kRetryFrames = 60;
// Frame commits must not stall the game; a lock there is retried later.
constexpr int kBusyTimeoutMs = 50;
// At start-up a program holding the store (a backup, a sync) is waited for,
// since a store that cannot be read must not be played as empty.
constexpr int kStartupWaitMs = 3000;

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

// Every store names itself in a row that each commit rewrites (see StoreSideFiles).
constexpr const char* kCreateSettings =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)";
constexpr const char* kCreateMeta =
    "CREATE TABLE IF NOT EXISTS store_meta (name TEXT PRIMARY KEY NOT NULL, value)";
constexpr const char* kTouchMeta = "UPDATE store_meta SET value = value + 1 WHERE name = 'commits'";

std::string newStoreId() {
    unsigned char bytes[16];
    sqlite3_randomness(sizeof bytes, bytes);
    static const char digits[] = "0123456789abcdef";
    std::string id;
    for (unsigned char b : bytes) {
        id += digits[b >> 4];
        id += digits[b & 15];
    }
    return id;
}

// "file:" URI of a path, for the read-only fallbacks.
std::string fileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + query;
}

// What a failure code means for the file: a lock passes, damage is what
// SQLite itself reports as such, everything else (I/O, a full disk, a
// read-only folder, a table that refuses the row) is a file we may not write.
UserDefault::Fault faultOf(int code) {
    switch (code & 0xff) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE:
            return UserDefault::Fault::None;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return UserDefault::Fault::Busy;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return UserDefault::Fault::Damaged;
        default:
            return UserDefault::Fault::Unwritable;
    }
}

// The fault behind the connection's last error; a failure SQLite gave no code for counts as unwritable.
UserDefault::Fault lastFault(sqlite3* db) {
    const UserDefault::Fault fault = faultOf(sqlite3_extended_errcode(db));
    return fault == UserDefault::Fault::None ? UserDefault::Fault::Unwritable : fault;
}

UserDefault::Fault failure(sqlite3* db, const std::string& what, std::string& why) {
    why = what + ": " + sqlite3_errmsg(db);
    return lastFault(db);
}

// SQLite runs what a file's schema says (triggers on every write, views,
// checks), so a file from elsewhere could swallow or refuse every save.
// Schema entries of the store's own, exactly as SQLite keeps them.
struct SchemaEntry {
    const char* type;
    const char* name;
    const char* sql;  // null for the automatic key indexes
};
constexpr SchemaEntry kOwnSchema[] = {
    {"table", "settings", "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)"},
    {"index", "sqlite_autoindex_settings_1", nullptr},
    {"table", "store_meta", "CREATE TABLE store_meta (name TEXT PRIMARY KEY NOT NULL, value)"},
    {"index", "sqlite_autoindex_store_meta_1", nullptr},
};

bool isOwnSchemaEntry(sqlite3_stmt* row) {
    const bool noSql = sqlite3_column_type(row, 2) == SQLITE_NULL;
    for (const SchemaEntry& own : kOwnSchema) {
        if (columnText(row, 0) == own.type && columnText(row, 1) == own.name &&
            (own.sql ? !noSql && columnText(row, 2) == own.sql : noSql))
            return true;
    }
    return false;
}

// Answers Foreign, with the first entry that is not the store's own in `why`.
UserDefault::Fault checkSchema(sqlite3* db, std::string& why) {
    sqlite3_stmt* schema = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_schema", -1, &schema, nullptr) !=
        SQLITE_OK)
        return failure(db, "reading the schema", why);
    int step = SQLITE_ROW;
    UserDefault::Fault fault = UserDefault::Fault::None;
    while (fault == UserDefault::Fault::None && (step = sqlite3_step(schema)) == SQLITE_ROW) {
        if (!isOwnSchemaEntry(schema)) {
            why = "not the game's schema: " + columnText(schema, 0) + " " + columnText(schema, 1);
            fault = UserDefault::Fault::Foreign;
        }
    }
    sqlite3_finalize(schema);
    if (fault == UserDefault::Fault::None && step != SQLITE_DONE)
        return failure(db, "reading the schema", why);
    return fault;
}

// Whatever key and value rows a foreign file gives, with or without a type.
void readForeignRows(sqlite3* db, std::map<std::string, Value>& rows) {
    for (const char* sql :
         {"SELECT key, type, value FROM settings", "SELECT key, NULL, value FROM settings"}) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &select, nullptr) != SQLITE_OK) {
            sqlite3_finalize(select);
            continue;
        }
        while (sqlite3_step(select) == SQLITE_ROW) {
            if (sqlite3_column_type(select, 0) == SQLITE_NULL) continue;
            Value value = rowValue(select);
            if (!value.isNull()) rows[columnText(select, 0)] = std::move(value);
        }
        sqlite3_finalize(select);
        return;
    }
}

// Nothing a file's schema names may run with side effects of its own.
void distrustSchema(sqlite3* db) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

// Checks the file and loads its rows, changing nothing, so a file moved
// aside or left alone is the file as it was found. A foreign file answers
// Foreign with every row it gives.
UserDefault::Fault checkAndRead(sqlite3* db, std::map<std::string, Value>& rows, std::string& why,
                                int waitMs) {
    sqlite3_busy_timeout(db, waitMs);
    distrustSchema(db);
    // The full check, not quick_check: a key index out of step with the rows
    // passes quick_check, and then deletions miss and replaced keys come back.
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) != SQLITE_OK) {
        return failure(db, "integrity_check", why);
    }
    const int rc = sqlite3_step(check);
    const std::string verdict = rc == SQLITE_ROW ? columnText(check, 0) : "";
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return failure(db, "integrity_check", why);
    if (verdict != "ok") {
        why = "integrity_check: " + verdict;
        return UserDefault::Fault::Damaged;
    }
    const UserDefault::Fault schema = checkSchema(db, why);
    if (schema == UserDefault::Fault::Foreign) readForeignRows(db, rows);
    if (schema != UserDefault::Fault::None) return schema;
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings", -1, &select, nullptr) != SQLITE_OK) {
        // A store with no table yet (the schema check passed).
        if (std::strncmp(sqlite3_errmsg(db), "no such table", 13) == 0) return UserDefault::Fault::None;
        return failure(db, "reading settings", why);
    }
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(select)) == SQLITE_ROW) {
        Value value = rowValue(select);
        if (!value.isNull()) rows[columnText(select, 0)] = std::move(value);
    }
    sqlite3_finalize(select);
    if (step != SQLITE_DONE) {
        rows.clear();
        return failure(db, "reading settings", why);
    }
    return UserDefault::Fault::None;
}

void closeConnection(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    while (db && (stmt = sqlite3_next_stmt(db, nullptr)) != nullptr) sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
}

constexpr int kReadOnly = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;

bool readRowsFrom(const std::string& name, int flags, std::map<std::string, Value>& rows) {
    sqlite3* db = nullptr;
    std::string ignored;
    UserDefault::Fault fault = UserDefault::Fault::Unwritable;
    if (sqlite3_open_v2(name.c_str(), &db, flags, nullptr) == SQLITE_OK)
        fault = checkAndRead(db, rows, ignored, kBusyTimeoutMs);
    closeConnection(db);
    const bool read = fault == UserDefault::Fault::None || fault == UserDefault::Fault::Foreign;
    if (!read) rows.clear();
    return read;
}

// A file in a read-only folder or on a full disk still holds the player's
// values, but the normal open wants to create the WAL index beside it. Read
// them read-only, else on a copy (which applies the WAL too), else, with no
// WAL to miss, as an immutable file.
std::map<std::string, Value> readWithoutWriting(const std::string& path) {
    std::map<std::string, Value> rows;
    if (readRowsFrom(fileUri(path, "?mode=ro"), kReadOnly, rows)) return rows;
    std::error_code ec;
    const bool hasWal = std::filesystem::file_size(path + "-wal", ec) > 0 && !ec;
    {
        StoreCopy copy(path, hasWal ? "-wal" : nullptr);
        if (!copy.file().empty() && readRowsFrom(copy.file(), SQLITE_OPEN_READWRITE, rows)) return rows;
    }
    if (!hasWal) readRowsFrom(fileUri(path, "?immutable=1"), kReadOnly, rows);
    return rows;
}

// The file as it is without its side files, read on a copy.
std::map<std::string, Value> readFileAlone(const std::string& path) {
    std::map<std::string, Value> rows;
    StoreCopy copy(path, nullptr);
    if (!copy.file().empty()) readRowsFrom(copy.file(), SQLITE_OPEN_READWRITE, rows);
    return rows;
}

constexpr const char* kCannotSaveTitle = "セーブできません";
constexpr const char* kCannotSaveText =
    "空き容量が足りないか、書き込みが許されていないため、進み具合を保存できません。"
    "このまま遊べます。保存できるようになれば、そこまでの記録をまとめて保存します。";
constexpr const char* kMovedAsideTitle = "セーブデータ";
constexpr const char* kMovedAsideText =
    "セーブデータが壊れていたため、新しく作り直しました。元のファイルはここに残してあります:\n";
constexpr const char* kForeignText =
    "セーブデータのファイルがこのゲームのものではなかったため、読めた記録で新しく作り直しました。"
    "元のファイルはここに残してあります:\n";
constexpr const char* kNotSavedTitle = "記録は保存されません";
constexpr const char* kBusyText =
    "ほかのプログラムがセーブデータを使っているため、今回の記録は保存されません。"
    "読み込めた記録でこのまま遊べます。";
constexpr const char* kSecondGameText =
    "このゲームがもう一つ動いていて、セーブデータはそちらが使っています。"
    "こちらでの記録は保存されません。";
constexpr const char* kForeignLeftText =
    "セーブデータの横にこのゲームのものではないファイルがあり、取りのけられなかったため、"
    "今回の記録は保存されません。";
constexpr const char* kNoFolderText =
    "セーブデータを置ける安全なフォルダーがないため、今回の記録は保存されません。このまま遊べます。";

void commitAtExit() { UserDefault::destroyInstance(); }

// Empty when there is nowhere private to keep it.
std::string defaultStorePath() {
    const std::string folder = FileUtils::getInstance()->getWritablePath();
    return folder.empty() ? "" : folder + "UserDefault.sqlite";
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    if (!instance) {
        const std::string path = getStoreFilePath();
        instance = new UserDefault();
        instance->open(path);
        std::call_once(processHooksOnce, [] {
            std::atexit(commitAtExit);
            Director::addFrameCommitHook(&UserDefault::endOfFrame);
        });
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
    if (!instance) return;
    if (!instance->noticeTitle_.empty()) {
        const std::string title = std::move(instance->noticeTitle_);
        const std::string text = std::move(instance->noticeText_);
        instance->noticeTitle_.clear();
        instance->noticeText_.clear();
        messageBox(title, text);
    }
    if (instance->pending_.empty()) return;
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
    readOnly_ = false;
    if (path.empty()) {
        playFromMemory({},
                       "UserDefault: there is no private folder for the store; playing from memory, "
                       "nothing is saved this session",
                       kNoFolderText);
        return;
    }
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(parent, ignored);
    }
    // Before anything beside the store is judged or moved: those files may
    // be another running game's.
    if (lock_.acquire(path) == StoreLock::State::HeldElsewhere) {
        std::map<std::string, Value> rows;
        readRowsFrom(fileUri(path, "?mode=ro"), kReadOnly, rows);
        playFromMemory(std::move(rows),
                       "UserDefault: another copy of the game holds the store " + path +
                           "; playing read-only from memory, nothing is saved this session",
                       kSecondGameText);
        return;
    }
    const StoreSideFiles::Verdict sides = StoreSideFiles::setForeignAside(path);
    for (const std::string& line : sides.lines) logWarning("UserDefault: %s", line.c_str());
    if (sides.foreignLeft) {
        playFromMemory(readFileAlone(path),
                       "UserDefault: store " + path +
                           " has a foreign file beside it that stays; playing read-only from memory",
                       kForeignLeftText);
        return;
    }

    std::map<std::string, Value> rows;
    std::string why;
    Fault fault = tryOpen(path, rows, why, retrying ? kBusyTimeoutMs : kStartupWaitMs);
    if (fault == Fault::Damaged && std::filesystem::is_regular_file(path)) {
        const std::string movedTo = StoreSideFiles::moveAside(path, ".corrupt-");
        if (movedTo.empty()) {
            logError("UserDefault: store %s is unusable (%s) and cannot be moved aside", path.c_str(),
                     why.c_str());
        } else {
            logError("UserDefault: store %s is unusable (%s); moved to %s, starting empty", path.c_str(),
                     why.c_str(), movedTo.c_str());
            tellPlayer(kMovedAsideTitle, kMovedAsideText + movedTo);
            fault = tryOpen(path, rows, why, kBusyTimeoutMs);
        }
    }
    bool resetFromForeign = false;
    if (fault == Fault::Foreign) {
        const std::string movedTo = StoreSideFiles::moveAside(path, ".foreign-");
        if (movedTo.empty()) {
            playFromMemory(std::move(rows),
                           "UserDefault: store " + path + " is not the game's (" + why +
                               ") and cannot be moved aside; playing read-only from memory",
                           kForeignLeftText);
            return;
        }
        logWarning(
            "UserDefault: store %s is not the game's (%s); kept as %s, a fresh store takes the %zu values "
            "read from it",
            path.c_str(), why.c_str(), movedTo.c_str(), rows.size());
        tellPlayer(kMovedAsideTitle, kForeignText + movedTo);
        std::map<std::string, Value> fresh;
        fault = tryOpen(path, fresh, why, kBusyTimeoutMs);
        resetFromForeign = true;
    }
    if (fault == Fault::Busy && !retrying) {
        // Still held after the wait: what it holds is shown, nothing is
        // written over what could not be read.
        if (rows.empty()) rows = readWithoutWriting(path);
        const std::string line = "UserDefault: store " + path + " is held by another program (" + why +
                                 "); playing read-only from the " + std::to_string(rows.size()) +
                                 " values read, nothing is saved this session";
        playFromMemory(std::move(rows), line, kBusyText);
        return;
    }
    // A retry that fails leaves the values in memory as they are.
    if (retrying && fault != Fault::None) return;
    if (fault != Fault::None && fault != Fault::Unwritable) {
        // The game still runs; its values live for this session and the next
        // commit tries the file again.
        logError("UserDefault: cannot open store %s (%s); keeping values in memory", path.c_str(),
                 why.c_str());
    }
    takeValues(std::move(rows));
    if (fault == Fault::Unwritable) cannotSave(why);
    if (resetFromForeign) {
        keepEverythingPending();
        commit();
    }
}

void UserDefault::playFromMemory(std::map<std::string, Value> rows, const std::string& logLine,
                                 const char* message) {
    close();
    readOnly_ = true;
    takeValues(std::move(rows));
    // Once per session, however often the store reopens (a path set again).
    if (!announced_.insert(logLine).second) return;
    logWarning("%s", logLine.c_str());
    tellPlayer(kNotSavedTitle, message);
}

void UserDefault::takeValues(std::map<std::string, Value> rows) {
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

UserDefault::Fault UserDefault::tryOpen(const std::string& path, std::map<std::string, Value>& rows,
                                        std::string& why, int waitMs) {
    rows.clear();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Fault fault = Fault::None;
    if (rc != SQLITE_OK) {
        why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        fault = faultOf(rc);
    } else {
        fault = checkAndRead(db, rows, why, waitMs);
    }
    if (fault == Fault::None) fault = prepareWrites(db, why);
    if (fault == Fault::None) {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        db_ = db;
        return fault;
    }
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    upsert_ = remove_ = nullptr;
    closeConnection(db);
    // Rows read before the fault are what the file holds; a damaged file's are not trusted.
    if (fault == Fault::Damaged) {
        rows.clear();
    } else if (fault == Fault::Unwritable && rows.empty()) {
        rows = readWithoutWriting(path);
    }
    return fault;
}

UserDefault::Fault UserDefault::prepareWrites(sqlite3* db, std::string& why) {
    // A file can read well and still refuse every write (a newer write
    // version in its header, a file the user may not write).
    if (sqlite3_db_readonly(db, "main") == 1) {
        why = "the file is read-only";
        return Fault::Unwritable;
    }
    // So can a table with a column or a check of its own. One row of each
    // type, in a transaction that is rolled back, finds it before the player
    // plays a match whose saves would all be lost.
    if (!exec(db, "BEGIN IMMEDIATE", why)) return lastFault(db);
    std::string reason;
    const bool writes =
        exec(db, kCreateSettings, reason) && exec(db, kCreateMeta, reason) &&
        exec(db,
             "INSERT OR REPLACE INTO settings (key, type, value) VALUES ('\x01probe-b', 'bool', 1),"
             " ('\x01probe-i', 'int', -7), ('\x01probe-f', 'float', 0.5), ('\x01probe-d', 'double', 0.25),"
             " ('\x01probe-s', 'string', 'probe')",
             reason) &&
        exec(db, "INSERT OR REPLACE INTO store_meta (name, value) VALUES ('\x01probe', 0)", reason);
    const Fault probeFault = writes ? Fault::None : lastFault(db);
    if (!writes) why = std::string("a test write: ") + sqlite3_errmsg(db);
    std::string ignored;
    exec(db, "ROLLBACK", ignored);
    if (!writes) return probeFault;

    // WAL with full sync: a commit is durable once it returns, and a kill
    // at any moment leaves either the old or the new transaction.
    if (!exec(db, "PRAGMA journal_mode=WAL", reason) || !exec(db, "PRAGMA synchronous=FULL", reason) ||
        !exec(db, kCreateSettings, reason) || !exec(db, kCreateMeta, reason)) {
        why = reason;
        return lastFault(db);
    }
    const std::string nameIt = "INSERT OR IGNORE INTO store_meta (name, value) VALUES ('id', '" +
                               newStoreId() + "'), ('commits', 0)";
    if (!exec(db, nameIt.c_str(), reason)) {
        why = reason;
        return lastFault(db);
    }
    // A name just given goes into the file itself at once, so the file alone
    // already answers with the name its WAL carries.
    if (sqlite3_changes(db) > 0) exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", ignored);

    if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)", -1,
                           &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "DELETE FROM settings WHERE key = ?1", -1, &remove_, nullptr) != SQLITE_OK) {
        return failure(db, "preparing writes", why);
    }
    return Fault::None;
}

void UserDefault::close() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    upsert_ = remove_ = nullptr;
    // The last connection to close checkpoints and removes the WAL, so a
    // store closed cleanly is one file.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool UserDefault::commit() {
    if (pending_.empty()) return true;
    // Read-only for the session: the file was not read in full or is not ours to write.
    if (readOnly_) return false;
    if (!db_) {
        open(path_, true);
        if (!db_) {
            commitFailed(cannotSave_ ? Fault::Unwritable : Fault::Busy, "the store file cannot be opened");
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
    if (ok) ok = exec(db_, kTouchMeta, why);
    if (ok) ok = exec(db_, "COMMIT", why);
    if (!ok) {
        // Read before the rollback replaces it.
        const Fault fault = lastFault(db_);
        if (!sqlite3_get_autocommit(db_)) {
            std::string ignored;
            exec(db_, "ROLLBACK", ignored);
        }
        commitFailed(fault, why);
        return false;
    }
    if (commitFailing_ || cannotSave_) {
        log("UserDefault: commit to %s works again; %zu values written", path_.c_str(), pending_.size());
    }
    commitFailing_ = false;
    cannotSave_ = false;
    framesUntilRetry_ = 0;
    pending_.clear();
    if (commitObserver) commitObserver(true);
    return true;
}

void UserDefault::commitFailed(Fault fault, const std::string& why) {
    framesUntilRetry_ = kRetryFrames;
    if (fault == Fault::Damaged) {
        // Damage found while writing: the file goes aside as at open, and
        // the next commit writes every value into a fresh one.
        close();
        const std::string movedTo = StoreSideFiles::moveAside(path_, ".corrupt-");
        logError("UserDefault: store %s is damaged (%s); %s", path_.c_str(), why.c_str(),
                 movedTo.empty() ? "it cannot be moved aside" : ("moved to " + movedTo).c_str());
        if (!movedTo.empty()) tellPlayer(kMovedAsideTitle, kMovedAsideText + movedTo);
        keepEverythingPending();
        framesUntilRetry_ = 0;
        return;
    }
    if (fault == Fault::Unwritable) {
        cannotSave(why);
        return;
    }
    // A lock: another copy of the game. One line per run of failures; the
    // values stay pending and visible.
    if (!commitFailing_ && !cannotSave_) {
        logError("UserDefault: commit to %s failed (%s); %zu writes kept for the next try", path_.c_str(),
                 why.c_str(), pending_.size());
    }
    commitFailing_ = true;
}

void UserDefault::keepEverythingPending() {
    for (const auto& [key, value] : values_) pending_.try_emplace(key, value);
}

void UserDefault::cannotSave(const std::string& why) {
    keepEverythingPending();
    framesUntilRetry_ = kRetryFrames;
    if (cannotSave_) return;
    cannotSave_ = true;
    // The file is never touched for this: it may well hold good values that
    // a freed disk or a writable folder makes savable again.
    logError(
        "UserDefault: cannot save to %s (%s); the file is left as it is, play goes on from memory and later "
        "commits retry (%zu values kept)",
        path_.c_str(), why.c_str(), pending_.size());
    tellPlayer(kCannotSaveTitle, kCannotSaveText);
}

void UserDefault::tellPlayer(const std::string& title, const std::string& message) {
    if (noticeTitle_.empty()) noticeTitle_ = title;
    noticeText_ += (noticeText_.empty() ? "" : "\n") + message;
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
