/*
 * Strips a source's prefix from a full path; the bare prefix, with nothing after it, is no match.
 */
#include "engine/io/ResourceSource.h"

namespace engine {

bool ResourceSource::relativePathOf(const std::string& fullPath, std::string& relative) const {
    const std::string& prefix = root();
    if (fullPath.size() <= prefix.size() || fullPath.compare(0, prefix.size(), prefix) != 0) return false;
    relative = fullPath.substr(prefix.size());
    return true;
}

}  // namespace engine
