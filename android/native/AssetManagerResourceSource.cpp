/*
 * Answers file queries and reads whole files through Android's asset manager. Each path first
 * passes through assetName(), and the handles sit in smart pointers, so every return closes what
 * was opened.
 */
#include "AssetManagerResourceSource.h"

#include <android/asset_manager.h>

#include <memory>

namespace {
struct AssetCloser {
    void operator()(AAsset* asset) const { AAsset_close(asset); }
};
struct DirCloser {
    void operator()(AAssetDir* dir) const { AAssetDir_close(dir); }
};
using AssetPtr = std::unique_ptr<AAsset, AssetCloser>;
using DirPtr = std::unique_ptr<AAssetDir, DirCloser>;

// Asset names have no leading or trailing '/'.
std::string assetName(const std::string& relativePath) {
    // "/images/a.png/" gives begin 1 and end 12, hence 12 characters: "images/a.png". A path of
    // slashes alone becomes empty.
    size_t begin = relativePath.find_first_not_of('/');
    if (begin == std::string::npos) return "";
    size_t end = relativePath.find_last_not_of('/');
    return relativePath.substr(begin, end - begin + 1);
}
}  // namespace

bool AssetManagerResourceSource::isFile(const std::string& relativePath) const {
    const std::string name = assetName(relativePath);
    if (!assets_ || name.empty()) return false;
    return AssetPtr(AAssetManager_open(assets_, name.c_str(), AASSET_MODE_UNKNOWN)) != nullptr;
}

bool AssetManagerResourceSource::isDirectory(const std::string& relativePath) const {
    if (!assets_) return false;
    DirPtr dir(AAssetManager_openDir(assets_, assetName(relativePath).c_str()));
    // An empty name is allowed here, unlike in isFile(), and means the top of the assets. A folder
    // holding only subfolders yields no name and so counts as no directory.
    return dir && AAssetDir_getNextFileName(dir.get()) != nullptr;
}

bool AssetManagerResourceSource::read(const std::string& relativePath, std::string& out,
                                      std::string& why) const {
    const std::string name = assetName(relativePath);
    AssetPtr asset(assets_ && !name.empty() ? AAssetManager_open(assets_, name.c_str(), AASSET_MODE_BUFFER)
                                            : nullptr);
    if (!asset) {
        why = "not in the package's assets";
        return false;
    }
    const off64_t length = AAsset_getLength64(asset.get());
    if (length < 0) {
        why = "its length cannot be read";
        return false;
    }
    // An empty asset skips the loop and succeeds with an empty string.
    out.resize(static_cast<size_t>(length));
    size_t done = 0;
    while (done < out.size()) {
        // One read may return fewer bytes than asked, so the loop continues from done; zero or a
        // negative result before the full length is a failure.
        const int got = AAsset_read(asset.get(), out.data() + done, out.size() - done);
        if (got <= 0) {
            why = "the asset ended early";
            out.clear();
            return false;
        }
        done += static_cast<size_t>(got);
    }
    return true;
}
