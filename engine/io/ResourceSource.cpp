/*
 * Turns full paths into paths relative to root(), and picks the zip or the folder source by what
 * stat finds at a path.
 */
#include "engine/io/ResourceSource.h"

#include <sys/stat.h>

#include "engine/io/FolderResourceSource.h"
#include "engine/io/ZipResourceSource.h"

namespace engine {

bool ResourceSource::relativePathOf(const std::string& fullPath, std::string& relative) const {
    const std::string& prefix = root();
    // The root alone is refused too, so relative is never set empty: under "/a/", "/a/b.png" gives
    // "b.png" and "/a/" gives false.
    if (fullPath.size() <= prefix.size() || fullPath.compare(0, prefix.size(), prefix) != 0) return false;
    relative = fullPath.substr(prefix.size());
    return true;
}

std::shared_ptr<const ResourceSource> ResourceSource::open(const std::string& path) {
    // Callers often hand a root with a trailing slash; an archive has none.
    std::string bare = path;
    while (bare.size() > 1 && bare.back() == '/') bare.pop_back();
    struct stat st;
    if (::stat(bare.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return ZipResourceSource::open(bare);
    return std::make_shared<FolderResourceSource>(path);
}

}  // namespace engine
