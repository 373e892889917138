#pragma once
// SQLite's own file layer with a switch: while armed, every write, truncate
// and sync answers the chosen error, as a full or failing disk does. It
// becomes the default layer for its lifetime, so the store opens through it.
#include <atomic>

namespace iotest {

class FailingVfs {
public:
    FailingVfs();
    ~FailingVfs();
    FailingVfs(const FailingVfs&) = delete;
    FailingVfs& operator=(const FailingVfs&) = delete;

    // SQLITE_FULL, SQLITE_IOERR_WRITE...; 0 lets writes through again.
    void failWritesWith(int code) { failWith_ = code; }
    int writesRefused() const { return refused_; }

private:
    friend struct FailingVfsFile;
    static FailingVfs* active;
    std::atomic<int> failWith_{0};
    std::atomic<int> refused_{0};
};

}  // namespace iotest
