/*
 * Mounts a tmpfs of a set size on a folder and detaches it when the object goes. The process first
 * moves into its own mount namespace; the constructor stops at the first step that fails and keeps
 * the reason. After that `mounted_` decides whether remounting or unmounting does anything.
 */
#include "ScratchMount.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace iotest {

namespace {
// Once per process: later mounts stay inside it.
std::string privateNamespace() {
    // The static keeps the first outcome, failure included, so later mounts do not unshare again.
    static const std::string error = [] {
        if (unshare(CLONE_NEWNS) != 0) return std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
        // The copied mounts may still pass changes on to the old namespace, so this must come
        // before any mount.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("making / private: ") + std::strerror(errno);
        return std::string();
    }();
    return error;
}
}  // namespace

ScratchMount::ScratchMount(const std::string& folder, long long bytes)
    : folder_(folder), options_("size=" + std::to_string(bytes) + ",mode=0777") {
    error_ = privateNamespace();
    if (!error_.empty()) return;
    std::error_code ignored;
    std::filesystem::create_directories(folder_, ignored);
    if (mount("tmpfs", folder_.c_str(), "tmpfs", 0, options_.c_str()) != 0) {
        error_ = "mount -t tmpfs: " + std::string(std::strerror(errno));
        return;
    }
    mounted_ = true;
}

ScratchMount::~ScratchMount() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
}

bool ScratchMount::setReadOnly(bool readOnly) {
    const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
    return mounted_ && mount("tmpfs", folder_.c_str(), "tmpfs", flags, options_.c_str()) == 0;
}

long long ScratchMount::fill(const std::string& name) {
    const int fd = ::open((folder_ + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return 0;
    long long total = 0;
    std::vector<char> block(4096, 'x');
    // Ever smaller writes, down to one byte, use up space too small for a whole block.
    for (size_t size = block.size(); size > 0; size /= 2) {
        ssize_t n = 0;
        while ((n = ::write(fd, block.data(), size)) > 0) total += n;
    }
    ::close(fd);
    return total;
}

}  // namespace iotest
