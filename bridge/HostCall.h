#pragma once
// One call of a static host method: finds the class and the method, converts
// the arguments, calls, and answers the neutral value when anything is
// missing or the method throws. Every local reference it makes lives in its
// own local frame, so calls from a thread without Java frames leak nothing.
#include <jni.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>

#include "bridge/HostCallHold.h"
#include "bridge/JniHelper.h"

namespace bridge {

namespace hostcall {

// Argument conversion to jvalue; a string becomes a local reference inside the
// call's frame (null when it could not be built, which ends the call).
inline bool toJValue(JNIEnv*, float v, jvalue& out) {
    out.f = v;
    return true;
}
inline bool toJValue(JNIEnv*, int v, jvalue& out) {
    out.i = v;
    return true;
}
inline bool toJValue(JNIEnv*, int64_t v, jvalue& out) {
    out.j = static_cast<jlong>(v);
    return true;
}
inline bool toJValue(JNIEnv*, bool v, jvalue& out) {
    out.z = v ? JNI_TRUE : JNI_FALSE;
    return true;
}
inline bool toJValue(JNIEnv* env, const std::string& v, jvalue& out) {
    out.l = JniHelper::newString(env, v);
    return out.l != nullptr;
}
// A C caller's null string reaches the host as an empty one.
inline bool toJValue(JNIEnv* env, const char* v, jvalue& out) {
    return toJValue(env, std::string(v ? v : ""), out);
}

// Clears what the host method threw, naming it in the log line.
inline bool hostThrew(JNIEnv* env, const char* className, const char* method) {
    if (!env->ExceptionCheck()) return false;
    return JniHelper::clearException(env, (std::string(className) + "." + method).c_str());
}

// Pops the frame on every way out.
class LocalFrame {
public:
    LocalFrame(JNIEnv* env, jint capacity) : env_(env) {
        pushed_ = env_->PushLocalFrame(capacity) == 0;
        if (!pushed_) env_->ExceptionClear();
    }
    ~LocalFrame() {
        if (pushed_) env_->PopLocalFrame(nullptr);
    }
    bool ok() const { return pushed_; }

private:
    JNIEnv* env_;
    bool pushed_;
};

// A queued call keeps its own copy of a C string.
template <typename T>
T owned(const T& v) {
    return v;
}
inline std::string owned(const char* v) { return v ? v : ""; }

}  // namespace hostcall

// The call itself, with the host already up (or known to be missing).
template <typename R, typename... Args>
R callStaticHostNow(const char* className, const char* method, const char* signature, const Args&... args) {
    JNIEnv* env = JniHelper::getEnv();
    if (!env) return R();
    hostcall::LocalFrame frame(env, static_cast<jint>(8 + sizeof...(Args)));
    if (!frame.ok()) return R();
    jclass cls = JniHelper::findClass(env, className);
    if (!cls) return R();
    jmethodID id = env->GetStaticMethodID(cls, method, signature);
    if (!id) {
        env->ExceptionClear();  // NoSuchMethodError
        return R();
    }
    jvalue values[sizeof...(Args) + 1] = {};
    [[maybe_unused]] size_t index = 0;
    const bool converted = (hostcall::toJValue(env, args, values[index++]) && ...);
    if (!converted) return R();

    if constexpr (std::is_void_v<R>) {
        env->CallStaticVoidMethodA(cls, id, values);
        hostcall::hostThrew(env, className, method);
    } else if constexpr (std::is_same_v<R, bool>) {
        const jboolean result = env->CallStaticBooleanMethodA(cls, id, values);
        if (hostcall::hostThrew(env, className, method)) return false;
        return result != JNI_FALSE;
    } else {
        static_assert(std::is_same_v<R, std::string>);
        auto result = static_cast<jstring>(env->CallStaticObjectMethodA(cls, id, values));
        if (hostcall::hostThrew(env, className, method)) return {};
        return JniHelper::toStdString(env, result);
    }
}

// R is void, bool or std::string. The host's class path is slash-separated;
// class, method and signature are literals. While a desktop host is starting,
// a void call is queued and delivered later; an answering call waits for it.
template <typename R, typename... Args>
R callStaticHost(const char* className, const char* method, const char* signature, const Args&... args) {
    HostCallHold* hold = HostCallHold::installed();
    if (!hold) return callStaticHostNow<R>(className, method, signature, args...);
    if constexpr (std::is_void_v<R>) {
        hold->runOrQueue([className, method, signature, copies = std::make_tuple(hostcall::owned(args)...)] {
            std::apply([&](const auto&... a) { callStaticHostNow<void>(className, method, signature, a...); },
                       copies);
        });
    } else {
        hold->waitUntilOpen();
        return callStaticHostNow<R>(className, method, signature, args...);
    }
}

}  // namespace bridge
