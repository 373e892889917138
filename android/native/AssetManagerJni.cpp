// The activity hands over its package's asset manager before the first read:
// from then on every file the game opens comes from the package's assets.
#include <android/asset_manager.h>
#include <android/asset_manager_jni.h>
#include <jni.h>

#include <memory>
#include <mutex>

#include "AssetManagerResourceSource.h"
#include "bridge/NativeInterface.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace {
constexpr const char* kTag = "AssetManager";

std::mutex heldMutex;
// The Java asset manager behind the native one: a global reference for the
// life of the process, so the collector never frees what every read uses.
jobject held = nullptr;
}  // namespace

extern "C" STROVELLE_EXPORT jboolean
Java_jp_velmorat_Strovelle_StrovelleAssets_nativeSetAssetManager(JNIEnv* env, jclass, jobject assets) {
    if (!assets) {
        engine::logAt(engine::LogPriority::Error, kTag,
                      "no asset manager handed over: the game has no content");
        return JNI_FALSE;
    }
    std::lock_guard<std::mutex> lock(heldMutex);
    // One package, one set of assets: a later activity of the same process keeps the first.
    if (held) return JNI_TRUE;
    jobject ref = env->NewGlobalRef(assets);
    AAssetManager* manager = ref ? AAssetManager_fromJava(env, ref) : nullptr;
    if (!manager) {
        if (ref) env->DeleteGlobalRef(ref);
        engine::logAt(engine::LogPriority::Error, kTag, "the asset manager handed over has no native side");
        return JNI_FALSE;
    }
    held = ref;
    engine::FileUtils::getInstance()->setResourceSource(
        std::make_shared<AssetManagerResourceSource>(manager));
    engine::logAt(engine::LogPriority::Info, kTag, "content from the package's assets");
    return JNI_TRUE;
}
