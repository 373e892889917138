// Android's libandroid as far as the phone library uses it: the asset
// manager (tests/android/StandInAssetManager) over a packed assets archive,
// which holds its assets under assets/ as an application package does.
// AAssetManager_fromJava takes the desktop stand-in of
// android.content.res.AssetManager, which names the archive.
#include <android/asset_manager_jni.h>
#include <zip.h>

#include <mutex>

#include "StandInAssetManager.h"

namespace {
const std::string kAssets = "assets/";

struct ZipAssets : AAssetManager {
    explicit ZipAssets(zip_t* opened) : archive(opened) {}

    std::vector<std::string> filesIn(const std::string& folder) override {
        std::string prefix = kAssets + folder;
        if (prefix.back() != '/') prefix += '/';
        std::vector<std::string> files;
        std::lock_guard<std::mutex> lock(mutex);
        const zip_int64_t count = zip_get_num_entries(archive, 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            const std::string name = zip_get_name(archive, zip_uint64_t(i), 0);
            if (name.compare(0, prefix.size(), prefix) != 0) continue;
            const std::string rest = name.substr(prefix.size());
            if (!rest.empty() && rest.find('/') == std::string::npos) files.push_back(rest);
        }
        return files;
    }

    bool read(const std::string& name, std::string& out) override {
        const std::string entry = kAssets + name;
        std::lock_guard<std::mutex> lock(mutex);
        zip_stat_t st;
        if (entry.back() == '/' || zip_stat(archive, entry.c_str(), 0, &st) != 0) return false;
        zip_file_t* file = zip_fopen(archive, entry.c_str(), 0);
        if (!file) return false;
        out.resize(size_t(st.size));
        const zip_int64_t got = zip_fread(file, out.data(), st.size);
        zip_fclose(file);
        return got == zip_int64_t(st.size);
    }

    zip_t* archive;
    std::mutex mutex;  // libzip's archive is for one thread at a time
};
}  // namespace

extern "C" AAssetManager* AAssetManager_fromJava(JNIEnv* env, jobject assetManager) {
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
    // Kept for the life of the process, as the platform's is.
    return archive ? new ZipAssets(archive) : nullptr;
}
