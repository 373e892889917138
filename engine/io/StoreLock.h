#pragma once
// One game per data folder: an advisory lock on a file beside the store,
// held for as long as the store is open. A second copy of the game finds it
// taken and leaves the store's files alone.
#include <string>

namespace engine {

class StoreLock {
public:
    enum class State {
        Held,
        // Another process holds it: the store belongs to that process.
        HeldElsewhere,
        // No lock can be had here (a read-only folder, a file system without
        // locks); nothing else can hold one either, so the store is used.
        Unavailable,
    };

    StoreLock() = default;
    ~StoreLock() { release(); }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    // Locks the file beside `storePath`; a lock already held there is kept.
    State acquire(const std::string& storePath);
    // Closes the lock file. Never unlocks explicitly: a child forked while
    // the lock was held shares it, and its exit must not free it for others.
    void release();
    bool held() const { return fd_ >= 0; }

    static std::string lockFileOf(const std::string& storePath) { return storePath + ".lock"; }

private:
    int fd_ = -1;
    std::string path_;
};

}  // namespace engine
