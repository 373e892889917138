#pragma once
// The NDK's asset manager as the platform's behaves where the package's
// resource source depends on it, over any store of files: names are
// relative with no leading '/', a folder does not open as an asset, a
// folder's listing holds its files only (never its subfolders), and reads
// come back short as a compressed asset's do. A store says what it holds.
#include <string>
#include <vector>

struct AAssetManager {
    virtual ~AAssetManager() = default;
    // The names of the files directly in `folder` ("" for the top); empty for a missing folder.
    virtual std::vector<std::string> filesIn(const std::string& folder) = 0;
    // The whole of a file; false for a folder or a missing file.
    virtual bool read(const std::string& name, std::string& out) = 0;
};
