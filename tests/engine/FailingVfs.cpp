/*
 * Puts a switchable layer between SQLite and its default file system. The constructor looks up the
 * current default, fills two static tables of function pointers and registers itself as the new
 * default. Files opened from then on carry a small header in front of the real file, and each call
 * finds the real file through it. Writes, truncates and syncs first ask whether an error is armed;
 * other calls that touch the real file go straight through. The tables and the active pointer are
 * shared statics, so one instance at a time may exist.
 */
#include "FailingVfs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>

namespace iotest {

FailingVfs* FailingVfs::active = nullptr;

namespace {
// Set before anything is registered and used by all the forwarding functions, which pass it on as
// the first argument in place of the shim, because the real layer expects its own object.
sqlite3_vfs* base = nullptr;
sqlite3_vfs shim;
sqlite3_io_methods methods;
}  // namespace

// The real file sits right behind this header in the same allocation.
struct FailingVfsFile {
    // Has to stay the first member: SQLite knows the file only as a sqlite3_file pointer, and the
    // casts below rely on both addresses being the same.
    sqlite3_file header;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    static FailingVfsFile* of(sqlite3_file* f) { return reinterpret_cast<FailingVfsFile*>(f); }
    static sqlite3_file* realOf(sqlite3_file* f) { return of(f)->real(); }

    // Gives the armed error code, or 0 to let the call through, and counts only the calls it turns
    // away. With no active instance it gives 0 as well, so a file that outlives the switch writes
    // normally.
    static int refused() {
        FailingVfs* vfs = FailingVfs::active;
        const int code = vfs ? vfs->failWith_.load() : 0;
        if (code) ++vfs->refused_;
        return code;
    }

    static int close(sqlite3_file* f) { return realOf(f)->pMethods->xClose(realOf(f)); }
    static int read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
        return realOf(f)->pMethods->xRead(realOf(f), buffer, amount, offset);
    }
    static int write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
        if (int code = refused()) return code;
        return realOf(f)->pMethods->xWrite(realOf(f), buffer, amount, offset);
    }
    static int truncate(sqlite3_file* f, sqlite3_int64 size) {
        if (int code = refused()) return code;
        return realOf(f)->pMethods->xTruncate(realOf(f), size);
    }
    static int sync(sqlite3_file* f, int flags) {
        // A full disk is reported as such, while any other armed code becomes the sync error. With
        // SQLITE_IOERR_WRITE armed, a write returns that code but a sync returns
        // SQLITE_IOERR_FSYNC.
        if (int code = refused()) return code == SQLITE_FULL ? SQLITE_FULL : SQLITE_IOERR_FSYNC;
        return realOf(f)->pMethods->xSync(realOf(f), flags);
    }
    static int fileSize(sqlite3_file* f, sqlite3_int64* size) {
        return realOf(f)->pMethods->xFileSize(realOf(f), size);
    }
    static int lock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xLock(realOf(f), level); }
    static int unlock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xUnlock(realOf(f), level); }
    static int checkReservedLock(sqlite3_file* f, int* out) {
        return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
    }
    static int fileControl(sqlite3_file* f, int op, void* arg) {
        return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
    }
    static int sectorSize(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
    static int deviceCharacteristics(sqlite3_file* f) {
        return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
    }
    // The shared memory calls are forwarded even while an error is armed; the switch covers the
    // file itself.
    static int shmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        return realOf(f)->pMethods->xShmMap(realOf(f), region, size, extend, out);
    }
    static int shmLock(sqlite3_file* f, int offset, int n, int flags) {
        return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
    }
    static void shmBarrier(sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); }
    static int shmUnmap(sqlite3_file* f, int deleteFlag) {
        return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag);
    }
    // No memory-mapped pages: every write goes through xWrite, where the switch is.
    static int fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
        *out = nullptr;
        // Success with a null page tells SQLite to fall back to an ordinary read.
        return SQLITE_OK;
    }
    static int unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        FailingVfsFile* file = of(f);
        file->header.pMethods = nullptr;
        // The real layer builds its file behind the header and sets its own method table there.
        // SQLite sees only the header, whose table leads back here.
        const int rc = base->xOpen(base, name, file->real(), flags, outFlags);
        // SQLite calls xClose only when pMethods is set; a failed real open leaves it unset.
        if (rc == SQLITE_OK && file->real()->pMethods) file->header.pMethods = &methods;
        return rc;
    }
};

namespace {
int forwardDelete(sqlite3_vfs*, const char* name, int syncDir) { return base->xDelete(base, name, syncDir); }
int forwardAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return base->xAccess(base, name, flags, out);
}
int forwardFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return base->xFullPathname(base, name, size, out);
}
int forwardRandomness(sqlite3_vfs*, int size, char* out) { return base->xRandomness(base, size, out); }
int forwardSleep(sqlite3_vfs*, int micros) { return base->xSleep(base, micros); }
int forwardCurrentTime(sqlite3_vfs*, double* out) { return base->xCurrentTime(base, out); }
int forwardGetLastError(sqlite3_vfs*, int size, char* out) { return base->xGetLastError(base, size, out); }
int forwardCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return base->xCurrentTimeInt64(base, out); }
}  // namespace

FailingVfs::FailingVfs() {
    EXPECT_EQ(active, nullptr) << "one failing file layer at a time";
    active = this;
    // Must come before the registration below. Afterwards the default would be the shim, and every
    // forwarded call would end up calling itself.
    base = sqlite3_vfs_find(nullptr);
    methods = {};
    // Version 3 is the one that includes the fetch pair; SQLite ignores table entries beyond the
    // version given.
    methods.iVersion = 3;
    methods.xClose = &FailingVfsFile::close;
    methods.xRead = &FailingVfsFile::read;
    methods.xWrite = &FailingVfsFile::write;
    methods.xTruncate = &FailingVfsFile::truncate;
    methods.xSync = &FailingVfsFile::sync;
    methods.xFileSize = &FailingVfsFile::fileSize;
    methods.xLock = &FailingVfsFile::lock;
    methods.xUnlock = &FailingVfsFile::unlock;
    methods.xCheckReservedLock = &FailingVfsFile::checkReservedLock;
    methods.xFileControl = &FailingVfsFile::fileControl;
    methods.xSectorSize = &FailingVfsFile::sectorSize;
    methods.xDeviceCharacteristics = &FailingVfsFile::deviceCharacteristics;
    methods.xShmMap = &FailingVfsFile::shmMap;
    methods.xShmLock = &FailingVfsFile::shmLock;
    methods.xShmBarrier = &FailingVfsFile::shmBarrier;
    methods.xShmUnmap = &FailingVfsFile::shmUnmap;
    methods.xFetch = &FailingVfsFile::fetch;
    methods.xUnfetch = &FailingVfsFile::unfetch;

    // Clears what an earlier instance left behind, including the link SQLite keeps in its list of
    // layers.
    shim = {};
    // Version 2 adds the 64-bit clock call to the table.
    shim.iVersion = 2;
    // SQLite allocates this many bytes for each file it opens, so the size has to cover the header
    // plus whatever the real layer needs behind it.
    shim.szOsFile = static_cast<int>(sizeof(FailingVfsFile)) + base->szOsFile;
    shim.mxPathname = base->mxPathname;
    shim.zName = "strovelle-failing";
    shim.xOpen = &FailingVfsFile::open;
    shim.xDelete = forwardDelete;
    shim.xAccess = forwardAccess;
    shim.xFullPathname = forwardFullPathname;
    shim.xRandomness = forwardRandomness;
    shim.xSleep = forwardSleep;
    shim.xCurrentTime = forwardCurrentTime;
    shim.xGetLastError = forwardGetLastError;
    shim.xCurrentTimeInt64 = forwardCurrentTimeInt64;
    // The second argument makes this the default, so code that opens a database without naming a
    // layer goes through it.
    EXPECT_EQ(sqlite3_vfs_register(&shim, 1), SQLITE_OK);
}

FailingVfs::~FailingVfs() {
    // Unregistered before the active pointer is cleared, so new databases no longer open through
    // the shim once the switch is gone.
    sqlite3_vfs_unregister(&shim);
    active = nullptr;
}

}  // namespace iotest
