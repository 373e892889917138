/*
 * Takes an exclusive flock without waiting and keeps the descriptor open, because closing it is
 * what gives the lock up. A lock on a different path is released before the new one is tried, and
 * fd_ and path_ change together.
 */
#include "engine/io/StoreLock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

StoreLock::State StoreLock::acquire(const std::string& storePath) {
    const std::string path = lockFileOf(storePath);
    if (held() && path == path_) return State::Held;
    release();
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // A lock file left in a folder that has since become read-only still locks.
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return State::Unavailable;
    int rc = 0;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        // Read errno before close, which may overwrite it.
        const bool taken = errno == EWOULDBLOCK;
        ::close(fd);
        return taken ? State::HeldElsewhere : State::Unavailable;
    }
    fd_ = fd;
    path_ = path;
    return State::Held;
}

void StoreLock::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    path_.clear();
}

}  // namespace engine
