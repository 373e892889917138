// A phone has no archive reader: its content comes from the package's assets
// (AssetManagerJni.cpp). A folder, as a test or a debug build may name one,
// still opens.
#include "engine/io/FolderResourceSource.h"
#include "engine/io/ResourceSource.h"

namespace engine {

std::shared_ptr<const ResourceSource> ResourceSource::open(const std::string& path) {
    return std::make_shared<FolderResourceSource>(path);
}

}  // namespace engine
