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

std::string timeStamp() { return std::to_string(static_cast<long long>(std::time(nullptr))); }

// The first free name of the form path + tag + time[-n].
std::string freeName(const std::string& path, const char* tag) {
    const std::string base = path + tag + timeStamp();
    std::string target = base;
    for (int n = 1; std::filesystem::exists(target); ++n) target = base + "-" + std::to_string(n);
    return target;
}

// Moves the file (and its journal files) to a name nobody opens, so what it
// holds can still be looked at but the game starts fresh.
std::string moveAside(const std::string& path) {
    std::string target = freeName(path, ".corrupt-");
    if (std::rename(path.c_str(), target.c_str()) != 0) return "";
    for (const char* suffix : {"-wal", "-journal"}) {
        const std::string side = path + suffix;
        if (std::filesystem::exists(side)) std::rename(side.c_str(), (target + suffix).c_str());
    }
    ::unlink((path + "-shm").c_str());
    return target;
}

// Every store names itself in a row that each commit rewrites, so each
// transaction in its WAL carries the name.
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

// The store's name and commit count as the file at `path` gives them: an
// empty name for a file without one, nothing when it cannot be read at all.
struct StoreMark {
    std::string id;
    sqlite3_int64 commits = 0;
};

std::optional<StoreMark> readStoreMark(const std::string& path) {
    sqlite3* db = nullptr;
    std::optional<StoreMark> mark;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name, value FROM store_meta WHERE name IN ('id', 'commits')", -1,
                               &stmt, nullptr) == SQLITE_OK) {
            mark = StoreMark();
            int rc = SQLITE_ROW;
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
                if (columnText(stmt, 0) == "id") {
                    mark->id = columnText(stmt, 1);
                } else {
                    mark->commits = sqlite3_column_int64(stmt, 1);
                }
            }
            if (rc != SQLITE_DONE) mark.reset();
        } else if (sqlite3_errcode(db) == SQLITE_ERROR) {
            mark = StoreMark();  // no meta table: a store from before names
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close_v2(db);
    return mark;
}

// A copy of the store (and, asked for, its WAL) in a folder of its own
// under the temporary folder, so SQLite can read it, WAL and all, without
// touching the store's own files. Removed with the object.
class SandboxCopy {
public:
    SandboxCopy(const std::string& path, bool withWal) {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "strovelle-store-XXXXXX").string();
        if (ec || !::mkdtemp(pattern.data())) return;
        folder_ = pattern;
        const std::string copy = (folder_ / "copy.sqlite").string();
        const auto options = std::filesystem::copy_options::overwrite_existing;
        if (!std::filesystem::copy_file(path, copy, options, ec)) return;
        if (withWal && !std::filesystem::copy_file(path + "-wal", copy + "-wal", options, ec)) return;
        file_ = copy;
    }
    ~SandboxCopy() {
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    SandboxCopy(const SandboxCopy&) = delete;
    SandboxCopy& operator=(const SandboxCopy&) = delete;

    // Empty when the copy could not be made.
    const std::string& file() const { return file_; }

private:
    std::filesystem::path folder_;
    std::string file_;
};

std::optional<StoreMark> storeMarkOfCopy(const std::string& path, bool withWal) {
    SandboxCopy copy(path, withWal);
    if (copy.file().empty()) return std::nullopt;
    return readStoreMark(copy.file());
}

// SQLite applies whatever WAL lies beside a file, even one another store
// wrote (a backup restored over the store). Before the store opens, the
// file is read on a copy alone and on a copy with the WAL: a WAL that
// changes the store's name, or takes its commit count back (a WAL older than
// the file), is not its own and is moved away unapplied. Answers where it
// went, or empty when the WAL stays.
std::string setStrayWalAside(const std::string& path) {
    const std::string wal = path + "-wal";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) || std::filesystem::file_size(wal, ec) == 0 || ec)
        return "";
    const std::optional<StoreMark> alone = storeMarkOfCopy(path, false);
    // A file that does not read alone is for the integrity check to judge.
    if (!alone) return "";
    const std::optional<StoreMark> withWal = storeMarkOfCopy(path, true);
    if (withWal && withWal->id == alone->id && withWal->commits >= alone->commits) return "";
    std::string target = freeName(wal, ".stray-");
    if (std::rename(wal.c_str(), target.c_str()) != 0) return "";
    ::unlink((path + "-shm").c_str());
    return target;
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

// Checks the file and loads its rows, changing nothing, so a file moved
// aside or left alone is the file as it was found.
UserDefault::Fault checkAndRead(sqlite3* db, std::map<std::string, Value>& rows, std::string& why) {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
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
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings", -1, &select, nullptr) != SQLITE_OK) {
        // SQLite's own answer, not a look at the schema table: it matches
        // names (and the schema's own words) in any case.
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

bool readRowsFrom(const std::string& name, int flags, std::map<std::string, Value>& rows) {
    sqlite3* db = nullptr;
    std::string ignored;
    const bool read = sqlite3_open_v2(name.c_str(), &db, flags, nullptr) == SQLITE_OK &&
                      checkAndRead(db, rows, ignored) == UserDefault::Fault::None;
    closeConnection(db);
    if (!read) rows.clear();
    return read;
}

// A file in a read-only folder or on a full disk still holds the player's
// values, but the normal open wants to create the WAL index beside it. Read
// them read-only, else on a copy (which applies the WAL too), else, with no
// WAL to miss, as an immutable file.
std::map<std::string, Value> readWithoutWriting(const std::string& path) {
    std::map<std::string, Value> rows;
    constexpr int kReadOnly = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    if (readRowsFrom(fileUri(path, "?mode=ro"), kReadOnly, rows)) return rows;
    std::error_code ec;
    const bool hasWal = std::filesystem::file_size(path + "-wal", ec) > 0 && !ec;
    {
        SandboxCopy copy(path, hasWal);
        if (!copy.file().empty() && readRowsFrom(copy.file(), SQLITE_OPEN_READWRITE, rows)) return rows;
    }
    if (!hasWal) readRowsFrom(fileUri(path, "?immutable=1"), kReadOnly, rows);
    return rows;
}

constexpr const char* kCannotSaveTitle = "セーブできません";
constexpr const char* kCannotSaveText =
    "空き容量が足りないか、書き込みが許されていないため、進み具合を保存できません。"
    "このまま遊べます。保存できるようになれば、そこまでの記録をまとめて保存します。";
constexpr const char* kMovedAsideTitle = "セーブデータ";
constexpr const char* kMovedAsideText =
    "セーブデータが壊れていたため、新しく作り直しました。元のファイルはここに残してあります:\n";

void commitAtExit() { UserDefault::destroyInstance(); }

std::string defaultStorePath() { return FileUtils::getInstance()->getWritablePath() + "UserDefault.sqlite"; }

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
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(parent, ignored);
    }
    const std::string strayWal = setStrayWalAside(path);
    if (!strayWal.empty()) {
        log("UserDefault: the WAL beside %s was written by another store; kept unapplied as %s", path.c_str(),
            strayWal.c_str());
    }

    std::map<std::string, Value> rows;
    std::string why;
    Fault fault = tryOpen(path, rows, why);
    if (fault == Fault::Damaged && std::filesystem::is_regular_file(path)) {
        const std::string movedTo = moveAside(path);
        if (movedTo.empty()) {
            log("UserDefault: store %s is unusable (%s) and cannot be moved aside", path.c_str(),
                why.c_str());
        } else {
            log("UserDefault: store %s is unusable (%s); moved to %s, starting empty", path.c_str(),
                why.c_str(), movedTo.c_str());
            tellPlayer(kMovedAsideTitle, kMovedAsideText + movedTo);
            fault = tryOpen(path, rows, why);
        }
    }
    if (fault != Fault::None && fault != Fault::Unwritable && !retrying) {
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
    if (fault == Fault::Unwritable) cannotSave(why);
}

UserDefault::Fault UserDefault::tryOpen(const std::string& path, std::map<std::string, Value>& rows,
                                        std::string& why) {
    rows.clear();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Fault fault = Fault::None;
    if (rc != SQLITE_OK) {
        why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        fault = faultOf(rc);
    } else {
        fault = checkAndRead(db, rows, why);
    }
    if (fault == Fault::None) fault = prepareWrites(db, why);
    if (fault == Fault::None) {
        db_ = db;
        return fault;
    }
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    upsert_ = remove_ = nullptr;
    closeConnection(db);
    if (fault != Fault::Unwritable) {
        rows.clear();
    } else if (rows.empty()) {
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
        exec(db,
             "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)",
             reason) &&
        exec(db, kCreateMeta, reason) &&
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
        !exec(
            db,
            "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)",
            reason) ||
        !exec(db, kCreateMeta, reason)) {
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
        const std::string movedTo = moveAside(path_);
        log("UserDefault: store %s is damaged (%s); %s", path_.c_str(), why.c_str(),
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
        log("UserDefault: commit to %s failed (%s); %zu writes kept for the next try", path_.c_str(),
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
    log("UserDefault: cannot save to %s (%s); the file is left as it is, play goes on from memory and later "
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
