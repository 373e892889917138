#include "engine/io/StoreSideFiles.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "engine/io/StoreCopy.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Every store names itself in store_meta, and each commit counts itself
// there, so each transaction in its WAL carries the name.
struct StoreMark {
    std::string id;
    sqlite3_int64 commits = 0;
};

// What a copy answered: whether it could be made, and the mark it reads as
// (nothing when it does not read at all).
struct Reading {
    bool copied = false;
    std::optional<StoreMark> mark;
};

std::string text(sqlite3_stmt* stmt, int column) {
    const unsigned char* t = sqlite3_column_text(stmt, column);
    return t ? reinterpret_cast<const char*>(t) : "";
}

// Opening read-write lets SQLite apply the copy's side file, as it would the store's.
std::optional<StoreMark> readMark(const std::string& path) {
    sqlite3* db = nullptr;
    std::optional<StoreMark> mark;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name, value FROM store_meta WHERE name IN ('id', 'commits')", -1,
                               &stmt, nullptr) == SQLITE_OK) {
            mark = StoreMark();
            int rc = SQLITE_ROW;
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
                if (text(stmt, 0) == "id") {
                    mark->id = text(stmt, 1);
                } else {
                    mark->commits = sqlite3_column_int64(stmt, 1);
                }
            }
            if (rc != SQLITE_DONE) mark.reset();
        } else if (sqlite3_errcode(db) == SQLITE_ERROR) {
            mark = StoreMark();  // no meta table: a store from before names, or not a store
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close_v2(db);
    return mark;
}

Reading readCopy(const std::string& path, const char* sideSuffix) {
    StoreCopy copy(path, sideSuffix);
    Reading reading;
    reading.copied = !copy.file().empty();
    if (reading.copied) reading.mark = readMark(copy.file());
    return reading;
}

bool hasBytes(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(path, ec)) && fs::file_size(path, ec) > 0 && !ec;
}

// The file's header says its journal is a WAL (read and write versions 2).
bool isWalModeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char header[20] = {};
    return in.read(header, sizeof header) && header[18] == 2 && header[19] == 2;
}

// A copy that cannot be made (no room anywhere) leaves the side file as it
// is: the store's own WAL after a kill on a full disk matters more.
bool walIsOwn(const std::string& path) {
    const Reading alone = readCopy(path, nullptr);
    if (!alone.copied) return true;
    // A store without a name cannot tell its WAL from any other.
    if (!alone.mark || alone.mark->id.empty()) return false;
    const Reading withWal = readCopy(path, "-wal");
    if (!withWal.copied) return true;
    // A WAL older than the file takes its commit count back.
    return withWal.mark && withWal.mark->id == alone.mark->id && withWal.mark->commits >= alone.mark->commits;
}

// The store keeps a rollback journal only before its first open in WAL mode
// (a file from before names, or its first seconds); a journal beside a file
// in WAL mode is never its own.
bool journalIsOwn(const std::string& path) {
    if (isWalModeFile(path)) return false;
    const Reading withJournal = readCopy(path, "-journal");
    if (!withJournal.copied) return true;
    if (!withJournal.mark) return false;
    const Reading alone = readCopy(path, nullptr);
    // A torn write that only the journal repairs.
    if (!alone.mark) return true;
    return alone.mark->id == withJournal.mark->id;
}

// Whether another process has the file's bytes [start, start + length)
// locked, as SQLite locks a database it has open. Run only while this
// process has no connection to the store: closing any descriptor of a file
// drops the process's own POSIX locks on it.
bool lockedElsewhere(const std::string& path, off_t start, off_t length) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    struct flock probe = {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = start;
    probe.l_len = length;
    const bool locked = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

// Another program has the database open (a backup, a sync, the sqlite3
// shell): its side files are live and are its to keep. SQLite's unix locks
// sit at 1 GiB in the file (pending, reserved, the shared range) and, in
// WAL mode, on the index's "in use" byte.
bool openElsewhere(const std::string& path) {
    constexpr off_t kLockBytes = 0x40000000;
    constexpr off_t kLockRange = 2 + 510;
    constexpr off_t kIndexInUseByte = 128;
    return lockedElsewhere(path, kLockBytes, kLockRange) ||
           lockedElsewhere(path + "-shm", kIndexInUseByte, 1);
}

std::string timeStamp() { return std::to_string(static_cast<long long>(std::time(nullptr))); }

}  // namespace

std::string StoreSideFiles::freeName(const std::string& path, const char* tag) {
    const std::string base = path + tag + timeStamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 1; fs::exists(fs::symlink_status(target, ec)); ++n) target = base + "-" + std::to_string(n);
    return target;
}

std::string StoreSideFiles::moveAside(const std::string& storePath, const char* tag) {
    std::string target = freeName(storePath, tag);
    if (std::rename(storePath.c_str(), target.c_str()) != 0) return "";
    std::error_code ec;
    for (const char* suffix : {"-wal", "-journal", "-shm"}) {
        const std::string side = storePath + suffix;
        if (fs::exists(fs::symlink_status(side, ec))) std::rename(side.c_str(), (target + suffix).c_str());
    }
    return target;
}

StoreSideFiles::Verdict StoreSideFiles::setForeignAside(const std::string& storePath) {
    Verdict verdict;
    std::vector<std::string>& moved = verdict.lines;
    StoreCopy::removeLeftovers(storePath);
    if (openElsewhere(storePath)) return verdict;
    std::error_code ec;
    // A side file beside no store would be applied to the fresh one.
    const bool storeExists = fs::is_regular_file(storePath, ec) && fs::file_size(storePath, ec) > 0 && !ec;
    const auto setAside = [&](const char* suffix, const char* what) {
        const std::string side = storePath + suffix;
        const std::string target = freeName(side, ".stray-");
        if (std::rename(side.c_str(), target.c_str()) == 0) {
            moved.push_back(std::string("the ") + what + " beside " + storePath +
                            " is not this store's; kept unapplied as " + target);
        } else {
            moved.push_back(std::string("the ") + what + " beside " + storePath +
                            " is not this store's and cannot be moved aside");
            // An index left behind is rebuilt from the WAL, never read as data.
            if (std::string(suffix) != "-shm") verdict.foreignLeft = true;
        }
    };
    bool foreignWal = false;
    if (hasBytes(storePath + "-journal") && (!storeExists || !journalIsOwn(storePath)))
        setAside("-journal", "rollback journal");
    if (hasBytes(storePath + "-wal") && (!storeExists || !walIsOwn(storePath))) {
        setAside("-wal", "WAL");
        foreignWal = true;
    }
    // Without its WAL an index of one is never the store's own.
    if (hasBytes(storePath + "-shm") && (foreignWal || !hasBytes(storePath + "-wal")))
        setAside("-shm", "WAL index");
    return verdict;
}

}  // namespace engine
