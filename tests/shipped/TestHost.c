/* The recording Java host as a C test sees it, through plain JNI. */
#include "TestHost.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Drives a Java class that records calls, and lets C tests set its answers, trigger its call-backs
   and compare what it saw. startJvm must come first, because it fills the env that the other JNI
   helpers use, and a JNIEnv is valid only on the thread that obtained it. Failed expectations and
   Java exceptions add to this count and let the test run on, while a missing JVM or recorder class
   ends the process with status 2. JVM messages collect in jvmOutput, which the tests search for
   warnings at their end. */
int failures = 0;

/* --- what the JVM printed: checked JNI reports its findings as warnings --- */

char jvmOutput[1 << 16];
/* Bytes of text in jvmOutput, without the terminating NUL; it stays below the buffer size, so
   there is room for at least that NUL. */
static size_t jvmOutputLength = 0;

static jint JNICALL captureJvmOutput(FILE* stream, const char* format, va_list args) {
    (void)stream;
    const size_t room = sizeof jvmOutput - jvmOutputLength;
    const int n = vsnprintf(jvmOutput + jvmOutputLength, room, format, args);
    /* vsnprintf returns the length it wanted, not what fitted. With room 10 and n 25 it stores 9
       characters, so the length grows by 9 and later messages find room 1 and add nothing. */
    if (n > 0) jvmOutputLength += (size_t)n < room ? (size_t)n : room - 1;
    return n;
}

/* --- the recording host, reached with plain JNI --- */

JNIEnv* env = NULL;

/* Returns a new local reference that the caller deletes. */
static jclass recorder(void) {
    jclass cls = (*env)->FindClass(env, "strovelle/testhost/Recorder");
    if (!cls) {
        (*env)->ExceptionDescribe(env);
        (*env)->ExceptionClear(env);
        fprintf(stderr, "no strovelle.testhost.Recorder on the class path\n");
        exit(2);
    }
    return cls;
}

/* Clears the exception after reporting it, since most JNI calls are not allowed while one is
   pending. */
static void noPendingException(const char* what) {
    if ((*env)->ExceptionCheck(env)) {
        (*env)->ExceptionDescribe(env);
        (*env)->ExceptionClear(env);
        fprintf(stderr, "the host threw during %s\n", what);
        ++failures;
    }
}

void recorderVoid(const char* method) {
    jclass cls = recorder();
    jmethodID m = (*env)->GetStaticMethodID(env, cls, method, "()V");
    /* A failed lookup leaves a NoSuchMethodError pending, so a misspelt method name is skipped
       here and counted as a failure just below. */
    if (m) (*env)->CallStaticVoidMethod(env, cls, m);
    noPendingException(method);
    (*env)->DeleteLocalRef(env, cls);
}

void setBooleanAnswer(const char* method, jboolean value) {
    jclass cls = recorder();
    jmethodID m = (*env)->GetStaticMethodID(env, cls, "setBooleanAnswer", "(Ljava/lang/String;Z)V");
    jstring name = (*env)->NewStringUTF(env, method);
    if (m && name) (*env)->CallStaticVoidMethod(env, cls, m, name, value);
    noPendingException("setBooleanAnswer");
    (*env)->DeleteLocalRef(env, name);
    (*env)->DeleteLocalRef(env, cls);
}

/* The answer is given as UTF-16 so the test does not lean on the bridge's decoder. */
void setStringAnswer(const char* method, const jchar* value, jsize length) {
    jclass cls = recorder();
    jmethodID m =
        (*env)->GetStaticMethodID(env, cls, "setStringAnswer", "(Ljava/lang/String;Ljava/lang/String;)V");
    jstring name = (*env)->NewStringUTF(env, method);
    /* The length counts UTF-16 units, not characters: a surrogate pair takes two. */
    jstring answer = (*env)->NewString(env, value, length);
    if (m && name && answer) (*env)->CallStaticVoidMethod(env, cls, m, name, answer);
    noPendingException("setStringAnswer");
    (*env)->DeleteLocalRef(env, answer);
    (*env)->DeleteLocalRef(env, name);
    (*env)->DeleteLocalRef(env, cls);
}

/* Recorder methods that make the host's call-backs into the library. */
void callWithFlag(const char* method, jboolean flag) {
    jclass cls = recorder();
    jmethodID m = (*env)->GetStaticMethodID(env, cls, method, "(Z)V");
    if (m) (*env)->CallStaticVoidMethod(env, cls, m, flag);
    noPendingException(method);
    (*env)->DeleteLocalRef(env, cls);
}

float callFloat(const char* method) {
    jclass cls = recorder();
    jmethodID m = (*env)->GetStaticMethodID(env, cls, method, "()F");
    /* The fallback of -1 cannot pass for the 0 that the caller test expects of a window size. */
    float value = m ? (*env)->CallStaticFloatMethod(env, cls, m) : -1.0f;
    noPendingException(method);
    (*env)->DeleteLocalRef(env, cls);
    return value;
}

/* The calls the host recorded since the last take, joined by newlines. */
char* takeCalls(void) {
    /* One buffer serves every call, so the returned text lasts only until the next take; a caller
       that gathers several takes must copy it. */
    static char joined[1 << 14];
    joined[0] = '\0';
    jclass cls = recorder();
    jmethodID m = (*env)->GetStaticMethodID(env, cls, "takeCalls", "()[Ljava/lang/String;");
    jobjectArray calls = m ? (jobjectArray)(*env)->CallStaticObjectMethod(env, cls, m) : NULL;
    noPendingException("takeCalls");
    for (jsize i = 0; calls && i < (*env)->GetArrayLength(env, calls); ++i) {
        jstring call = (jstring)(*env)->GetObjectArrayElement(env, calls, i);
        const char* chars = (*env)->GetStringUTFChars(env, call, NULL);
        /* The newline goes between entries only: two calls a and b give "a\nb", and no calls give
           "", which an empty expectation matches. */
        if (i > 0) strncat(joined, "\n", sizeof joined - strlen(joined) - 1);
        strncat(joined, chars, sizeof joined - strlen(joined) - 1);
        (*env)->ReleaseStringUTFChars(env, call, chars);
        (*env)->DeleteLocalRef(env, call);
    }
    (*env)->DeleteLocalRef(env, calls);
    (*env)->DeleteLocalRef(env, cls);
    return joined;
}

/* Taking the calls also empties the record, so each expectation covers only what happened since
   the one before. */
void expectCalls(const char* expected, int line) {
    const char* seen = takeCalls();
    if (strcmp(seen, expected) != 0) {
        fprintf(stderr, "%s:%d: the host saw\n%s\ninstead of\n%s\n", __FILE__, line, seen, expected);
        ++failures;
    }
}

void loadLibraryFromJava(const char* path) {
    jclass loader = (*env)->FindClass(env, "strovelle/host/LibraryLoader");
    jmethodID load = loader ? (*env)->GetStaticMethodID(env, loader, "load", "(Ljava/lang/String;)V") : NULL;
    jstring jpath = (*env)->NewStringUTF(env, path);
    if (load && jpath) (*env)->CallStaticVoidMethod(env, loader, load, jpath);
    noPendingException("LibraryLoader.load");
    (*env)->DeleteLocalRef(env, jpath);
    (*env)->DeleteLocalRef(env, loader);
}

JavaVM* startJvm(const char* classPath) {
    char classPathOption[4096];
    snprintf(classPathOption, sizeof classPathOption, "-Djava.class.path=%s", classPath);
    JavaVMOption options[] = {
        {classPathOption, NULL},
        {"-Xcheck:jni", NULL},
        {"-Xrs", NULL},
        {"vfprintf", (void*)&captureJvmOutput},
    };
    JavaVMInitArgs args;
    memset(&args, 0, sizeof args);
    args.version = JNI_VERSION_1_8;
    args.nOptions = (jint)(sizeof options / sizeof options[0]);
    args.options = options;
    /* An option the JVM does not know makes its creation fail, rather than being dropped silently. */
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = NULL;
    if (JNI_CreateJavaVM(&vm, (void**)&env, &args) != JNI_OK) {
        fprintf(stderr, "could not start a JVM\n");
        exit(2);
    }
    return vm;
}
