/*
 * Starts a Java VM inside the running process and has Java code load this very shared object into
 * it. startDesktopJvm resolves the two JNI invocation functions, stops if a VM already exists,
 * creates one from an option list, hands it to JniHelper and only then asks for the load. The VM's
 * own messages come back through jvmPrint, which shares one line buffer between threads under a
 * mutex. A failed step is logged and answered with false.
 */
#include "bridge/DesktopJvm.h"

#include <dlfcn.h>
#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "bridge/JniHelper.h"
#include "engine/base/Log.h"

namespace bridge {

namespace {
constexpr const char* kTag = "NativeInterface";

using CreateJavaVM = jint(JNICALL*)(JavaVM**, void**, void*);
using GetCreatedJavaVMs = jint(JNICALL*)(JavaVM**, jsize, jsize*);

// The JVM prints in pieces; whole lines go to the log.
std::mutex jvmOutputMutex;
// Holds the unfinished line between prints: "WARN" followed by "ING\n" gives one log line,
// "WARNING". Text without a newline stays here until a later print ends it.
std::string jvmOutputLine;

jint JNICALL jvmPrint(FILE*, const char* format, va_list args) {
    char buffer[2048];
    // One print puts at most 2047 characters in the buffer, while n counts the full formatted
    // length.
    const int n = vsnprintf(buffer, sizeof buffer, format, args);
    std::lock_guard<std::mutex> lock(jvmOutputMutex);
    for (const char* p = buffer; *p; ++p) {
        if (*p == '\n') {
            engine::logWithTag("JVM", "%s", jvmOutputLine.c_str());
            jvmOutputLine.clear();
        } else {
            jvmOutputLine += *p;
        }
    }
    return n;
}

// Tries the environment variable first, then the path set at build time, JAVA_HOME, and last the
// bare name, which the dynamic loader searches for. The first that opens wins.
void* openJvmLibrary() {
    std::vector<std::string> candidates;
    if (const char* env = std::getenv("STROVELLE_JVM_LIBRARY")) candidates.emplace_back(env);
#ifdef STROVELLE_JVM_LIBRARY
    candidates.emplace_back(STROVELLE_JVM_LIBRARY);
#endif
    if (const char* home = std::getenv("JAVA_HOME"))
        candidates.push_back(std::string(home) + "/lib/server/libjvm.so");
    candidates.emplace_back("libjvm.so");
    for (const std::string& path : candidates) {
        // RTLD_GLOBAL makes the library's symbols visible to RTLD_DEFAULT, so once one lookup has
        // opened it, the next finds its symbol without the handle.
        if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL)) return handle;
    }
    return nullptr;
}

template <typename Fn>
Fn findJvmSymbol(const char* name) {
    // A process linked against libjvm already has it.
    if (void* sym = dlsym(RTLD_DEFAULT, name)) return reinterpret_cast<Fn>(sym);
    static void* handle = openJvmLibrary();
    return handle ? reinterpret_cast<Fn>(dlsym(handle, name)) : nullptr;
}

// Asks Java to load the library, from a class of the host's own class loader
// when the host jar brings one, so its native methods bind to our exports.
bool loadLibraryFromJava(JNIEnv* env, const std::string& path) {
    if (env->PushLocalFrame(8) != 0) return false;
    bool loaded = false;
    jstring jpath = JniHelper::newString(env, path);
    jclass loader = JniHelper::findClass(env, "strovelle/host/LibraryLoader");
    jmethodID load = nullptr;
    if (loader) {
        load = env->GetStaticMethodID(loader, "load", "(Ljava/lang/String;)V");
        // The failed lookup left an exception pending, and it must go before FindClass below is
        // called.
        if (!load) env->ExceptionClear();
    }
    if (!load) {
        loader = env->FindClass("java/lang/System");
        load = loader ? env->GetStaticMethodID(loader, "load", "(Ljava/lang/String;)V") : nullptr;
    }
    if (jpath && load) {
        env->CallStaticVoidMethod(loader, load, jpath);
        loaded = !JniHelper::clearException(env, "System.load");
    } else {
        JniHelper::clearException(env, "System.load lookup");
    }
    // Frees the path string and class references made above; the thread stays attached, so they
    // would otherwise linger.
    env->PopLocalFrame(nullptr);
    return loaded;
}
}  // namespace

std::string libraryPath() {
    Dl_info info{};
    // Passing its own address makes dladdr name the shared object that contains this function.
    if (dladdr(reinterpret_cast<void*>(&libraryPath), &info) == 0 || !info.dli_fname) return {};
    return info.dli_fname;
}

bool startDesktopJvm(const std::string& classPath, bool checkJni) {
    auto getCreated = findJvmSymbol<GetCreatedJavaVMs>("JNI_GetCreatedJavaVMs");
    auto create = findJvmSymbol<CreateJavaVM>("JNI_CreateJavaVM");
    if (!getCreated || !create) {
        engine::logAt(engine::LogPriority::Warning, kTag, "no libjvm found; running without a Java host");
        return false;
    }
    JavaVM* existing = nullptr;
    jsize count = 0;
    if (getCreated(&existing, 1, &count) == JNI_OK && count > 0) {
        engine::logAt(engine::LogPriority::Error, kTag, "a JVM is already running in this process");
        return false;
    }

    std::string classPathOption = "-Djava.class.path=" + classPath;
    std::vector<JavaVMOption> options;
    // The option keeps only a pointer, so classPathOption has to stay alive and unchanged until
    // create returns.
    options.push_back({const_cast<char*>(classPathOption.c_str()), nullptr});
    // The runner owns Ctrl-C and friends; the JVM must not install its handlers.
    options.push_back({const_cast<char*>("-Xrs"), nullptr});
    // A small host that must be up soon: one collector thread instead of G1's
    // many, the quick compiler only, no shared statistics file to map.
    for (const char* quickStart : {"-XX:+UseSerialGC", "-XX:TieredStopAtLevel=1", "-XX:-UsePerfData"})
        options.push_back({const_cast<char*>(quickStart), nullptr});
    options.push_back({const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&jvmPrint)});
    if (checkJni) options.push_back({const_cast<char*>("-Xcheck:jni"), nullptr});
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    // Taken after the last push_back, since a growing vector may move its elements.
    args.options = options.data();
    // With this false, an option the VM doesn't know makes creation fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;

    JavaVM* vm = nullptr;
    void* env = nullptr;
    const jint status = create(&vm, &env, &args);
    if (status != JNI_OK) {
        engine::logAt(engine::LogPriority::Error, kTag, "JNI_CreateJavaVM failed: %d",
                      static_cast<int>(status));
        return false;
    }
    // Set before the load, so DesktopJvmStart::run can still detach its thread when the load
    // fails.
    JniHelper::setJavaVM(vm);

    const std::string path = libraryPath();
    // A failed load leaves the VM running, so a second call would stop at the check for an
    // existing one.
    if (path.empty() || !loadLibraryFromJava(static_cast<JNIEnv*>(env), path)) {
        engine::logAt(engine::LogPriority::Error, kTag, "the JVM could not load %s", path.c_str());
        return false;
    }
    engine::logWithTag(kTag, "JVM started with class path %s", classPath.c_str());
    return true;
}

}  // namespace bridge
