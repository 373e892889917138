#include "engine/io/FolderResourceSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {
bool statIs(const std::string& path, mode_t kind) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}
}  // namespace

FolderResourceSource::FolderResourceSource(const std::string& folder) : root_(folder) {
    if (!root_.empty() && root_.back() != '/') root_ += '/';
}

bool FolderResourceSource::isFile(const std::string& relativePath) const {
    return statIs(root_ + relativePath, S_IFREG);
}

bool FolderResourceSource::isDirectory(const std::string& relativePath) const {
    return statIs(root_ + relativePath, S_IFDIR);
}

bool FolderResourceSource::read(const std::string& relativePath, std::string& out, std::string& why) const {
    return readFile(root_ + relativePath, out, why);
}

bool FolderResourceSource::readFile(const std::string& fullPath, std::string& out, std::string& why) {
    out.clear();
    // A data file can name any path; a device or a pipe would be read for
    // ever. Opening never waits (a FIFO opens at once) and the check is made
    // on the opened file, so nothing can be swapped in between.
    const int fd = ::open(fullPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::string("cannot open (") + std::strerror(errno) + ")";
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "not a regular file";
        return false;
    }
    char buffer[64 * 1024];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    if (n < 0) {
        why = "read error";
        out.clear();
        return false;
    }
    return true;
}

}  // namespace engine
