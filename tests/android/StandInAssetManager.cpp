/*
 * Implements the NDK's C asset calls over the two virtual methods of AAssetManager. Opening copies
 * a folder's listing or a file's bytes into a heap handle; reads move its position on, and the
 * matching close call deletes it.
 */
#include "StandInAssetManager.h"

#include <android/asset_manager.h>

#include <algorithm>
#include <cstring>

struct AAsset {
    std::string bytes;
    size_t at = 0;
};
struct AAssetDir {
    std::vector<std::string> files;
    size_t next = 0;
};

extern "C" {

AAssetDir* AAssetManager_openDir(AAssetManager* mgr, const char* dirName) {
    return new AAssetDir{mgr->filesIn(dirName), 0};
}

AAsset* AAssetManager_open(AAssetManager* mgr, const char* filename, int) {
    if (!filename[0] || filename[0] == '/') return nullptr;
    auto* asset = new AAsset;
    if (!mgr->read(filename, asset->bytes)) {
        delete asset;
        return nullptr;
    }
    return asset;
}

// The returned pointer belongs to the handle and dies with AAssetDir_close.
const char* AAssetDir_getNextFileName(AAssetDir* assetDir) {
    return assetDir->next < assetDir->files.size() ? assetDir->files[assetDir->next++].c_str() : nullptr;
}

void AAssetDir_close(AAssetDir* assetDir) { delete assetDir; }

int AAsset_read(AAsset* asset, void* buf, size_t count) {
    // A 5000-byte asset read into a large buffer gives 4096, then 904, then 0 at the end.
    const size_t n = std::min({count, asset->bytes.size() - asset->at, size_t(4096)});
    std::memcpy(buf, asset->bytes.data() + asset->at, n);
    asset->at += n;
    return int(n);
}

off64_t AAsset_getLength64(AAsset* asset) { return off64_t(asset->bytes.size()); }

void AAsset_close(AAsset* asset) { delete asset; }

}  // extern "C"
