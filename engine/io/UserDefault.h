#pragma once
// The settings store: typed values by text key in one SQLite file. Writes
// are visible at once and committed together at the end of each frame, on
// flush(), on destroyInstance() and at process exit. Only a file SQLite calls
// corrupt or not a database is moved aside; a store that cannot be written
// is left alone while play goes on from memory. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/base/Value.h"
#include "engine/io/StoreLock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class UserDefault {
public:
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    // Why a file could not be used: Damaged (SQLite calls it corrupt or not
    // a database) and Foreign (a schema that is not the store's own) move it
    // aside.
    enum class Fault { None, Busy, Damaged, Unwritable, Foreign };

    static UserDefault* getInstance();
    // Commits what is pending and closes the file.
    static void destroyInstance();
    // The file to use; when the store is already open it commits, closes and
    // reopens there (the instance stays the same object).
    static void setStoreFilePath(const std::string& path);
    // The file in use, or the one the next open will use.
    static std::string getStoreFilePath();
    // Runs after every frame, through the director's frame commit hook (set
    // once the store first opens): commits pending writes and shows a notice
    // the store has for the player.
    static void endOfFrame();
    // Tests only (crash tests): told just before a commit starts writing
    // (false) and once it is durable (true). Null removes it.
    static void setCommitObserverForTesting(std::function<void(bool durable)> observer);

    // A value stored under another type converts (an int read as a float,
    // "12" read as an int); an absent key answers the default.
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    // Text is kept up to its first NUL.
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);

    // Commits now; on failure the writes stay pending (and visible) and are
    // retried at a later commit.
    void flush();
    bool hasPendingWrites() const { return !pending_.empty(); }
    // False while the store runs from memory: the file cannot be opened or
    // refuses writes, or the last commit failed for a reason other than a
    // lock, or the session is read-only (another copy of the game has the
    // store, it was held past the start-up wait, or there is no private
    // folder for it).
    bool isPersistent() const { return db_ != nullptr && !cannotSave_; }

private:
    UserDefault() = default;
    ~UserDefault();

    // Retries stay quiet: the failed commit already logged.
    void open(const std::string& path, bool retrying = false);
    // Opens and checks the file, loading its rows, waiting up to `waitMs` for
    // a lock; on failure closes and answers why. A file that read before the
    // fault (busy, unwritable, foreign) leaves its rows in `rows`.
    Fault tryOpen(const std::string& path, std::map<std::string, Value>& rows, std::string& why, int waitMs);
    // The values in memory become `rows` with the pending writes on top.
    void takeValues(std::map<std::string, Value> rows);
    // The rest of the session runs on `rows` and writes nothing; said once.
    void playFromMemory(std::map<std::string, Value> rows, const std::string& logLine, const char* message);
    Fault prepareWrites(sqlite3* db, std::string& why);
    void close();
    bool commit();
    void commitFailed(Fault fault, const std::string& why);
    // Every value in memory becomes pending, so the first commit that works writes them all.
    void keepEverythingPending();
    void cannotSave(const std::string& why);
    void tellPlayer(const std::string& title, const std::string& message);
    const Value* find(const std::string& key) const;
    void put(const std::string& key, Value value);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    // Every stored value, with pending writes already applied.
    std::map<std::string, Value> values_;
    // Writes not yet committed; an empty optional is a deletion.
    std::map<std::string, std::optional<Value>> pending_;
    bool commitFailing_ = false;
    bool readOnly_ = false;
    // What playFromMemory has already said.
    std::set<std::string> announced_;
    StoreLock lock_;
    // The file cannot take writes; the player has been told (once per run of failures).
    bool cannotSave_ = false;
    int framesUntilRetry_ = 0;
    // A box for the player, shown at the next frame end so a scene is there to hold it.
    std::string noticeTitle_;
    std::string noticeText_;
};

}  // namespace engine
