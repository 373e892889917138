// Android's libandroid as far as the phone library uses it: the asset
// manager, here over a packed assets archive (an application package holds
// its assets under assets/ the same way). AAssetManager_fromJava takes the
// desktop stand-in of android.content.res.AssetManager, which names the
// archive. Behaves as the platform's does where the resource source depends
// on it: names are relative, a folder does not open as an asset, a folder's
// listing holds its files only, reads may come back short.
#include <android/asset_manager.h>
#include <android/asset_manager_jni.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

struct AAssetManager {
    zip_t* archive = nullptr;
    std::mutex mutex;  // libzip's archive is not for several threads at once
};
struct AAsset {
    std::string bytes;
    size_t at = 0;
};
struct AAssetDir {
    std::vector<std::string> files;
    size_t next = 0;
};

namespace {
const std::string kAssets = "assets/";
}

extern "C" {

AAssetManager* AAssetManager_fromJava(JNIEnv* env, jobject assetManager) {
    jclass cls = env->GetObjectClass(assetManager);
    jfieldID field = env->GetFieldID(cls, "archive", "Ljava/lang/String;");
    env->DeleteLocalRef(cls);
    if (!field) {
        env->ExceptionClear();
        return nullptr;
    }
    auto* path = static_cast<jstring>(env->GetObjectField(assetManager, field));
    const char* chars = path ? env->GetStringUTFChars(path, nullptr) : nullptr;
    if (!chars) return nullptr;
    int error = 0;
    zip_t* archive = zip_open(chars, ZIP_RDONLY, &error);
    env->ReleaseStringUTFChars(path, chars);
    env->DeleteLocalRef(path);
    if (!archive) return nullptr;
    // Kept for the life of the process, as the platform's is.
    auto* manager = new AAssetManager;
    manager->archive = archive;
    return manager;
}

AAssetDir* AAssetManager_openDir(AAssetManager* mgr, const char* dirName) {
    auto* dir = new AAssetDir;
    std::string prefix = kAssets + dirName;
    if (prefix.back() != '/') prefix += '/';
    std::lock_guard<std::mutex> lock(mgr->mutex);
    const zip_int64_t count = zip_get_num_entries(mgr->archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const std::string name = zip_get_name(mgr->archive, zip_uint64_t(i), 0);
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string rest = name.substr(prefix.size());
        if (!rest.empty() && rest.find('/') == std::string::npos) dir->files.push_back(rest);
    }
    return dir;  // the platform answers an empty listing for a missing folder
}

AAsset* AAssetManager_open(AAssetManager* mgr, const char* filename, int) {
    if (!filename[0] || filename[0] == '/') return nullptr;
    const std::string name = kAssets + filename;
    std::lock_guard<std::mutex> lock(mgr->mutex);
    zip_stat_t st;
    if (name.back() == '/' || zip_stat(mgr->archive, name.c_str(), 0, &st) != 0) return nullptr;
    zip_file_t* file = zip_fopen(mgr->archive, name.c_str(), 0);
    if (!file) return nullptr;
    auto* asset = new AAsset;
    asset->bytes.resize(size_t(st.size));
    const zip_int64_t got = zip_fread(file, asset->bytes.data(), st.size);
    zip_fclose(file);
    if (got != zip_int64_t(st.size)) {
        delete asset;
        return nullptr;
    }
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
