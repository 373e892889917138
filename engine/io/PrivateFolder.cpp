/*
 * Creates the folder if needed, then judges whatever stands at the path by type, owner and mode,
 * returning the first objection as text.
 */
#include "engine/io/PrivateFolder.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace engine {

std::string PrivateFolder::prepare(const std::string& path) {
    // Slashes go first, since lstat on "link/" would follow the link.
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // An existing entry is no failure yet; the checks below decide.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return std::string("it cannot be made: ") + std::strerror(errno);
    // lstat: a link is judged as a link, never by where it points.
    struct stat st;
    if (::lstat(folder.c_str(), &st) != 0) return std::string("it cannot be read: ") + std::strerror(errno);
    if (S_ISLNK(st.st_mode)) return "it is a symbolic link";
    if (!S_ISDIR(st.st_mode)) return "it is not a folder";
    if (st.st_uid != ::geteuid())
        return "it belongs to user " + std::to_string(st.st_uid) + ", not " + std::to_string(::geteuid());
    // Any group or other bit refuses: 0750 fails, 0700 passes.
    if ((st.st_mode & 077) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%03o", static_cast<unsigned>(st.st_mode & 0777));
        return std::string("it is open to others (mode ") + mode + ")";
    }
    return "";
}

}  // namespace engine
