#pragma once
// The game's files from the application package, through Android's asset
// manager: what resources/ holds is the package's assets/ folder. Installed
// with FileUtils::setResourceSource once the activity hands over its asset
// manager (which the activity keeps alive as long as the process).
#include <string>

#include "engine/io/ResourceSource.h"

struct AAssetManager;

class AssetManagerResourceSource : public engine::ResourceSource {
public:
    explicit AssetManagerResourceSource(AAssetManager* assets) : assets_(assets) {}

    // Full paths must look absolute to the file layer, or it takes one for a
    // name to look up again; Android's own name for the assets is no folder
    // of a phone's disk.
    const std::string& root() const override { return root_; }
    bool isFile(const std::string& relativePath) const override;
    // The asset manager lists files only: a folder is one that lists a file.
    bool isDirectory(const std::string& relativePath) const override;
    bool read(const std::string& relativePath, std::string& out, std::string& why) const override;

private:
    AAssetManager* assets_;
    std::string root_ = "/android_asset/";
};
