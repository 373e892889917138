#pragma once
// The process's JavaVM and the plumbing every host call needs: a JNIEnv for
// the calling thread, class lookup, exception clearing and string conversion.
// Without a JavaVM everything answers null and the callers fall back to
// their neutral values.
#include <jni.h>

#include <string>

namespace bridge {

class JniHelper {
public:
    // JNI_OnLoad and the desktop JVM start-up store the VM here; null forgets it.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // The env of the calling thread. A thread the JVM does not know is attached
    // (as a daemon) and detached again when it ends. Null without a VM.
    static JNIEnv* getEnv();

    // Host classes are looked up through this class loader instead of
    // FindClass when one is set (threads attached from native code only see
    // the system loader). Keeps a global reference; null restores FindClass.
    static void setClassLoader(JNIEnv* env, jobject loader);

    // Slash-separated name ("jp/velmorat/Strovelle/Strovelle"). A local
    // reference, or null with no exception left pending.
    static jclass findClass(JNIEnv* env, const char* className);

    // Clears a pending exception; logs it (with its text) when context is not
    // null. Answers whether one was pending.
    static bool clearException(JNIEnv* env, const char* context);

    // Host strings are built from UTF-16 so that any input, even bytes that are
    // not UTF-8, reaches the host intact or as U+FFFD. Null only on failure.
    static jstring newString(JNIEnv* env, const std::string& utf8);
    static std::string toStdString(JNIEnv* env, jstring str);
};

}  // namespace bridge
