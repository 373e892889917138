// A stand-in for Android's asset manager over a folder.
#include "FolderAssetManager.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "StandInAssetManager.h"

namespace fs = std::filesystem;

namespace {
struct FolderAssets : AAssetManager {
    explicit FolderAssets(fs::path folder) : root(std::move(folder)) {}

    std::vector<std::string> filesIn(const std::string& folder) override {
        std::vector<std::string> files;
        std::error_code ec;
        // Opening and advancing report through ec instead of throwing, so a missing folder gives
        // an empty list.
        for (fs::directory_iterator it(root / folder, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file()) files.push_back(it->path().filename().string());
        return files;
    }

    bool read(const std::string& name, std::string& out) override {
        // A name with a leading '/' would replace root in this join; AAssetManager_open turns such
        // names away beforehand.
        const fs::path path = root / name;
        std::error_code ec;
        // Folders and missing files stop here, with out left untouched.
        if (!fs::is_regular_file(path, ec)) return false;
        std::ifstream in(path, std::ios::binary);
        out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return true;
    }

    fs::path root;
};
}  // namespace

// The caller owns the result and gives it back to close, whose delete relies on the base's virtual
// destructor.
AAssetManager* FolderAssetManager::open(const std::string& folder) { return new FolderAssets(folder); }
void FolderAssetManager::close(AAssetManager* manager) { delete manager; }
