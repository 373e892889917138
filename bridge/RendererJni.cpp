// The host-facing entry points as the native methods of the host's GL
// renderer class, for a Java host (an activity and its GL view).
#include <jni.h>

#include <string>
#include <vector>

#include "bridge/HostEntry.h"
#include "bridge/JniHelper.h"
#include "engine/base/Log.h"

namespace {
using TouchCall = void (*)(int, const int*, const float*, const float*, long long);

// Touch phases as the renderer class numbers them.
TouchCall touchCall(jint phase) {
    // An unknown phase gives null, which lets sendTouches refuse the event before it reads an
    // array.
    switch (phase) {
        case 0:
            return strovelleTouchesBegan;
        case 1:
            return strovelleTouchesMoved;
        case 2:
            return strovelleTouchesEnded;
        case 3:
            return strovelleTouchesCancelled;
        default:
            return nullptr;
    }
}

// Copies the host's arrays; null, short or mismatched arrays send nothing.
void sendTouches(JNIEnv* env, jint phase, jintArray ids, jfloatArray xs, jfloatArray ys, jlong eventTimeMs) {
    TouchCall call = touchCall(phase);
    // Comes before the length checks because GetArrayLength must not be given a null array.
    if (!call || !ids || !xs || !ys) {
        engine::logAt(engine::LogPriority::Warning, "NativeInterface", "touches of phase %d ignored",
                      int(phase));
        return;
    }
    // The ids set the count for all three arrays, as the entry point receives a single count. With
    // 2 ids but 1 x the whole event is dropped, not cut down to one touch.
    const jsize count = env->GetArrayLength(ids);
    if (env->GetArrayLength(xs) != count || env->GetArrayLength(ys) != count) {
        engine::logAt(engine::LogPriority::Warning, "NativeInterface",
                      "touch arrays of different lengths ignored");
        return;
    }
    const auto n = static_cast<size_t>(count);
    std::vector<jint> idValues(n);
    std::vector<jfloat> xValues(n), yValues(n);
    // The region calls copy into our own buffers, so there is nothing to release on the early
    // return, and the pointers passed on do not depend on the Java arrays.
    env->GetIntArrayRegion(ids, 0, count, idValues.data());
    env->GetFloatArrayRegion(xs, 0, count, xValues.data());
    env->GetFloatArrayRegion(ys, 0, count, yValues.data());
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return;
    }
    static_assert(sizeof(jint) == sizeof(int) && sizeof(jfloat) == sizeof(float));
    // Three empty arrays pass the checks and arrive here as a count of 0. The buffers end with
    // this method, so the pointers are valid just for the call.
    call(int(count), idValues.data(), xValues.data(), yValues.data(), static_cast<long long>(eventTimeMs));
}
}  // namespace

extern "C" {

// The JVM finds these functions by name, built from package, class and method, so renaming one on
// the Java side means renaming it here too. The jclass parameter marks a static Java method; an
// instance method would pass a jobject.
STROVELLE_EXPORT jboolean Java_jp_velmorat_Strovelle_StrovelleRenderer_nativeInit(JNIEnv* env, jclass,
                                                                                  jstring dataDir) {
    const std::string dir = bridge::JniHelper::toStdString(env, dataDir);
    // Set before strovelleAppInit so that the directory is in place during start-up. A null
    // dataDir arrives as an empty string, and dir outlives both calls but not this method.
    strovelleSetDataDirectory(dir.c_str());
    return strovelleAppInit() ? JNI_TRUE : JNI_FALSE;
}

STROVELLE_EXPORT void Java_jp_velmorat_Strovelle_StrovelleRenderer_nativeSurfaceCreated(JNIEnv*, jclass) {
    strovelleSurfaceCreated();
}

STROVELLE_EXPORT void Java_jp_velmorat_Strovelle_StrovelleRenderer_nativeSurfaceChanged(JNIEnv*, jclass,
                                                                                        jint width,
                                                                                        jint height) {
    strovelleSurfaceChanged(width, height);
}

STROVELLE_EXPORT void Java_jp_velmorat_Strovelle_StrovelleRenderer_nativeDrawFrame(JNIEnv*, jclass) {
    strovelleDrawFrame();
}

STROVELLE_EXPORT void Java_jp_velmorat_Strovelle_StrovelleRenderer_nativeTouches(
    JNIEnv* env, jclass, jint phase, jintArray ids, jfloatArray xs, jfloatArray ys, jlong eventTimeMs) {
    sendTouches(env, phase, ids, xs, ys, eventTimeMs);
}

STROVELLE_EXPORT void Java_jp_velmorat_Strovelle_StrovelleRenderer_nativeBackKey(JNIEnv*, jclass) {
    strovelleBackKey();
}

// nativeBackKey returns nothing to the host, so this answer needs a call of its own.
STROVELLE_EXPORT jboolean Java_jp_velmorat_Strovelle_StrovelleRenderer_nativeBackKeyUsed(JNIEnv*, jclass) {
    return strovelleBackKeyUsed() ? JNI_TRUE : JNI_FALSE;
}

STROVELLE_EXPORT void Java_jp_velmorat_Strovelle_StrovelleRenderer_nativePause(JNIEnv*, jclass) {
    strovellePause();
}

STROVELLE_EXPORT void Java_jp_velmorat_Strovelle_StrovelleRenderer_nativeResume(JNIEnv*, jclass) {
    strovelleResume();
}

// A plain forward that makes no JNI call, so it needs neither env nor class.
STROVELLE_EXPORT void Java_jp_velmorat_Strovelle_StrovelleRenderer_nativeLowMemory(JNIEnv*, jclass) {
    strovelleLowMemory();
}

}  // extern "C"
