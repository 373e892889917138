/* The recording Java host for the C tests of the shipped library: a JVM with
   checked JNI, the Recorder's calls and answers through plain JNI, and what
   the JVM printed (checked JNI reports its findings as warnings). */
#ifndef STROVELLE_TESTS_SHIPPED_TEST_HOST_H
#define STROVELLE_TESTS_SHIPPED_TEST_HOST_H

#include <jni.h>
#include <stdio.h>

extern int failures;
extern JNIEnv* env; /* the main thread's */
extern char jvmOutput[1 << 16];

#define CHECK(cond)                                                            \
    do {                                                                       \
        if (!(cond)) {                                                         \
            fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #cond); \
            ++failures;                                                        \
        }                                                                      \
    } while (0)

JavaVM* startJvm(const char* classPath);
/* Java loads the library, so JNI_OnLoad runs and the host's natives bind to it. */
void loadLibraryFromJava(const char* path);

void recorderVoid(const char* method);
void setBooleanAnswer(const char* method, jboolean value);
void setStringAnswer(const char* method, const jchar* value, jsize length);
void callWithFlag(const char* method, jboolean flag);
float callFloat(const char* method);
/* The calls the host recorded since the last take, joined by newlines. */
char* takeCalls(void);
void expectCalls(const char* expected, int line);
#define EXPECT_CALLS(expected) expectCalls(expected, __LINE__)

#endif
