#include "engine/io/FolderResourceSource.h"

#include <sys/stat.h>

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
    // A data file can name any path; a device or a pipe would be read forever.
    if (!statIs(fullPath, S_IFREG)) {
        why = "not a regular file";
        return false;
    }
    FILE* file = std::fopen(fullPath.c_str(), "rb");
    if (!file) {
        why = std::strerror(errno);
        return false;
    }
    char buffer[64 * 1024];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) out.append(buffer, n);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        why = "read error";
        out.clear();
        return false;
    }
    return true;
}

}  // namespace engine
