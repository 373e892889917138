// A stand-in for Android's asset manager over a folder, behaving as the
// platform's does where the package's resource source depends on it: names
// are relative with no leading '/', a folder cannot be opened as an asset,
// and a folder's listing holds its files only (never its subfolders).
#include "FolderAssetManager.h"

#include <android/asset_manager.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

struct AAssetManager {
    fs::path root;
};
struct AAsset {
    std::string bytes;
    size_t at = 0;
};
struct AAssetDir {
    std::vector<std::string> files;
    size_t next = 0;
};

AAssetManager* FolderAssetManager::open(const std::string& folder) { return new AAssetManager{folder}; }
void FolderAssetManager::close(AAssetManager* manager) { delete manager; }

extern "C" {

AAssetDir* AAssetManager_openDir(AAssetManager* mgr, const char* dirName) {
    auto* dir = new AAssetDir;
    std::error_code ec;
    for (fs::directory_iterator it(mgr->root / dirName, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file()) dir->files.push_back(it->path().filename().string());
    return dir;  // the platform answers an empty listing for a missing folder
}

AAsset* AAssetManager_open(AAssetManager* mgr, const char* filename, int) {
    if (!filename[0] || filename[0] == '/') return nullptr;
    const fs::path path = mgr->root / filename;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return nullptr;
    std::ifstream in(path, std::ios::binary);
    auto* asset = new AAsset;
    asset->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return asset;
}

const char* AAssetDir_getNextFileName(AAssetDir* assetDir) {
    return assetDir->next < assetDir->files.size() ? assetDir->files[assetDir->next++].c_str() : nullptr;
}

void AAssetDir_close(AAssetDir* assetDir) { delete assetDir; }

int AAsset_read(AAsset* asset, void* buf, size_t count) {
    // Short reads, as a compressed asset gives them.
    const size_t n = std::min({count, asset->bytes.size() - asset->at, size_t(4096)});
    std::memcpy(buf, asset->bytes.data() + asset->at, n);
    asset->at += n;
    return int(n);
}

off64_t AAsset_getLength64(AAsset* asset) { return off64_t(asset->bytes.size()); }

void AAsset_close(AAsset* asset) { delete asset; }

}  // extern "C"
