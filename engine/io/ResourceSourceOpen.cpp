// The desktop's choice of source: a packed archive or a folder.
#include <sys/stat.h>

#include "engine/io/FolderResourceSource.h"
#include "engine/io/ResourceSource.h"
#include "engine/io/ZipResourceSource.h"

namespace engine {

std::shared_ptr<const ResourceSource> ResourceSource::open(const std::string& path) {
    // Callers often hand a root with a trailing slash; an archive has none.
    std::string bare = path;
    while (bare.size() > 1 && bare.back() == '/') bare.pop_back();
    struct stat st;
    if (::stat(bare.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return ZipResourceSource::open(bare);
    return std::make_shared<FolderResourceSource>(path);
}

}  // namespace engine
