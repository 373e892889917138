/*
 * Keeps one atomic JavaVM pointer and one class loader reference behind a mutex, and builds the
 * rest from them. getEnv turns the stored VM into an env for the calling thread, and the other JNI
 * helpers take such an env as an argument. setJavaVM has to come first, or getEnv answers null.
 * Lookups and string conversions clear the exception of a failed call before they return, because
 * most JNI functions must not run with one pending.
 */
#include "bridge/JniHelper.h"

#include <atomic>
#include <mutex>

#include "bridge/TextCodec.h"
#include "engine/base/Log.h"

namespace bridge {

namespace {
constexpr const char* kTag = "NativeInterface";

std::atomic<JavaVM*> javaVM{nullptr};
std::mutex loaderMutex;
jobject classLoader = nullptr;  // global reference

// Detaches a thread we attached when that thread ends, so the JVM does not
// keep a dead thread's Java object alive.
struct ThreadAttachment {
    // Stays null on a thread that getEnv found already attached, so the end of that thread does
    // not detach it here.
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment attachment;

// OpenJDK's jni.h takes the attached env as void**, Android's as JNIEnv**:
// the slot converts to whichever the header in use declares.
struct EnvSlot {
    JNIEnv* env = nullptr;
    operator JNIEnv**() { return &env; }
    operator void**() { return reinterpret_cast<void**>(&env); }
};

// Makes JNI calls of its own, so clearException clears the pending exception before calling it. A
// failed lookup or a throwing toString gives "?".
std::string describe(JNIEnv* env, jthrowable thrown) {
    jclass throwable = env->FindClass("java/lang/Throwable");
    if (!throwable) {
        env->ExceptionClear();
        return "?";
    }
    std::string text = "?";
    jmethodID toString = env->GetMethodID(throwable, "toString", "()Ljava/lang/String;");
    if (toString) {
        auto str = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
        } else if (str) {
            text = JniHelper::toStdString(env, str);
            env->DeleteLocalRef(str);
        }
    } else {
        env->ExceptionClear();
    }
    env->DeleteLocalRef(throwable);
    return text;
}
}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) { javaVM.store(vm); }

JavaVM* JniHelper::getJavaVM() { return javaVM.load(); }

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = javaVM.load();
    if (!vm) return nullptr;
    void* env = nullptr;
    const jint status = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_OK) return static_cast<JNIEnv*>(env);
    // Just a detached thread goes on to be attached; another status, such as an unsupported
    // version, is an error.
    if (status != JNI_EDETACHED) {
        engine::logAt(engine::LogPriority::Error, kTag, "GetEnv failed: %d", static_cast<int>(status));
        return nullptr;
    }
    // Daemon, so a forgotten native thread never keeps the JVM from exiting.
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("strovelle-native"), nullptr};
    EnvSlot attached;
    if (vm->AttachCurrentThreadAsDaemon(attached, &args) != JNI_OK) {
        engine::logAt(engine::LogPriority::Error, kTag, "could not attach thread to the JVM");
        return nullptr;
    }
    // Arms the detach for this thread's end. Later getEnv calls on the thread take the JNI_OK path
    // and do not attach again.
    attachment.vm = vm;
    return attached.env;
}

void JniHelper::setClassLoader(JNIEnv* env, jobject loader) {
    std::lock_guard<std::mutex> lock(loaderMutex);
    if (classLoader) env->DeleteGlobalRef(classLoader);
    // A global reference, because the caller's local one is valid only on its own thread and until
    // its native call returns.
    classLoader = loader ? env->NewGlobalRef(loader) : nullptr;
}

jclass JniHelper::findClass(JNIEnv* env, const char* className) {
    jobject loader = nullptr;
    {
        std::lock_guard<std::mutex> lock(loaderMutex);
        // The local reference keeps the loader alive if setClassLoader deletes the global one
        // during the lookup, and it lets loadClass run Java code without the mutex held.
        if (classLoader) loader = env->NewLocalRef(classLoader);
    }
    if (!loader) {
        jclass cls = env->FindClass(className);
        if (!cls) env->ExceptionClear();  // NoClassDefFoundError
        return cls;
    }
    jclass cls = nullptr;
    jclass loaderClass = env->GetObjectClass(loader);
    jmethodID loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    if (loadClass) {
        // loadClass expects dots where FindClass expects slashes: "java/lang/String" becomes
        // "java.lang.String".
        std::string dotted = className;
        for (char& c : dotted)
            if (c == '/') c = '.';
        jstring name = newString(env, dotted);
        if (name) {
            cls = static_cast<jclass>(env->CallObjectMethod(loader, loadClass, name));
            if (env->ExceptionCheck()) {  // ClassNotFoundException
                env->ExceptionClear();
                cls = nullptr;
            }
            env->DeleteLocalRef(name);
        }
    } else {
        env->ExceptionClear();
    }
    env->DeleteLocalRef(loaderClass);
    env->DeleteLocalRef(loader);
    return cls;
}

bool JniHelper::clearException(JNIEnv* env, const char* context) {
    if (!env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    if (context)
        engine::logAt(engine::LogPriority::Error, kTag, "%s threw %s", context,
                      describe(env, thrown).c_str());
    env->DeleteLocalRef(thrown);
    return true;
}

jstring JniHelper::newString(JNIEnv* env, const std::string& utf8) {
    const std::u16string utf16 = utf8ToUtf16(utf8);
    // NewString reads the buffer as jchar, so both unit types must have the same size. The length
    // counts UTF-16 units, not characters: U+1F600 counts as 2.
    static_assert(sizeof(char16_t) == sizeof(jchar));
    jstring str =
        env->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
    if (!str) env->ExceptionClear();  // OutOfMemoryError
    return str;
}

// Reads UTF-16 because GetStringUTFChars would give modified UTF-8, which encodes U+0000 and code
// points above U+FFFF differently. A null string or a failed read gives an empty string.
std::string JniHelper::toStdString(JNIEnv* env, jstring str) {
    if (!str) return {};
    const jsize length = env->GetStringLength(str);
    const jchar* chars = env->GetStringChars(str, nullptr);
    if (!chars) {
        env->ExceptionClear();
        return {};
    }
    std::string utf8 = utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(chars), length));
    env->ReleaseStringChars(str, chars);
    return utf8;
}

}  // namespace bridge

// The JVM calls this when it loads the library; the VM is all the bridge keeps.
extern "C" __attribute__((visibility("default"))) jint JNI_OnLoad(JavaVM* vm, void*) {
    bridge::JniHelper::setJavaVM(vm);
    return JNI_VERSION_1_6;
}
