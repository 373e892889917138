#pragma once
// Resources as plain files under a folder (the desktop default: resources/
// of the source tree, or a folder named on the command line).
#include <string>

#include "engine/io/ResourceSource.h"

namespace engine {

class FolderResourceSource : public ResourceSource {
public:
    // The folder need not exist: nothing is found in it until it does.
    explicit FolderResourceSource(const std::string& folder);

    const std::string& root() const override { return root_; }
    bool isFile(const std::string& relativePath) const override;
    bool isDirectory(const std::string& relativePath) const override;
    bool read(const std::string& relativePath, std::string& out, std::string& why) const override;

    // Reads any regular file by its full path (files outside every resource
    // root: captures, absolute search paths).
    static bool readFile(const std::string& fullPath, std::string& out, std::string& why);

private:
    std::string root_;
};

}  // namespace engine
