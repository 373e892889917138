/* A C host of the shipped library: it opens libstrovelle.so with dlopen,
   starts a JVM with checked JNI and the recording test host, has Java load
   the library (so JNI_OnLoad runs and the host's native methods bind to it),
   and calls every export through the C signatures of its headers, null
   strings included. Each call must reach the host with exactly these
   arguments, the answers must be the host's, and the JVM must not warn. */
#include <dlfcn.h>
#include <jni.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "bridge/HostEntry.h"
#include "bridge/NativeInterface.h"

static int failures = 0;

#define CHECK(cond)                                                    \
    do {                                                               \
        if (!(cond)) {                                                 \
            fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #cond); \
            ++failures;                                                \
        }                                                              \
    } while (0)

/* --- what the JVM printed: checked JNI reports its findings as warnings --- */

static char jvmOutput[1 << 16];
static size_t jvmOutputLength = 0;

static jint JNICALL captureJvmOutput(FILE* stream, const char* format, va_list args) {
    (void)stream;
    const size_t room = sizeof jvmOutput - jvmOutputLength;
    const int n = vsnprintf(jvmOutput + jvmOutputLength, room, format, args);
    if (n > 0) jvmOutputLength += (size_t)n < room ? (size_t)n : room - 1;
    return n;
}

/* --- the recording host, reached with plain JNI --- */

static JNIEnv* env = NULL;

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

static void noPendingException(const char* what) {
    if ((*env)->ExceptionCheck(env)) {
        (*env)->ExceptionDescribe(env);
        (*env)->ExceptionClear(env);
        fprintf(stderr, "the host threw during %s\n", what);
        ++failures;
    }
}

static void recorderVoid(const char* method) {
    jclass cls = recorder();
    jmethodID m = (*env)->GetStaticMethodID(env, cls, method, "()V");
    if (m) (*env)->CallStaticVoidMethod(env, cls, m);
    noPendingException(method);
    (*env)->DeleteLocalRef(env, cls);
}

static void setBooleanAnswer(const char* method, jboolean value) {
    jclass cls = recorder();
    jmethodID m = (*env)->GetStaticMethodID(env, cls, "setBooleanAnswer", "(Ljava/lang/String;Z)V");
    jstring name = (*env)->NewStringUTF(env, method);
    if (m && name) (*env)->CallStaticVoidMethod(env, cls, m, name, value);
    noPendingException("setBooleanAnswer");
    (*env)->DeleteLocalRef(env, name);
    (*env)->DeleteLocalRef(env, cls);
}

/* The answer is given as UTF-16 so the test does not lean on the bridge's decoder. */
static void setStringAnswer(const char* method, const jchar* value, jsize length) {
    jclass cls = recorder();
    jmethodID m =
        (*env)->GetStaticMethodID(env, cls, "setStringAnswer", "(Ljava/lang/String;Ljava/lang/String;)V");
    jstring name = (*env)->NewStringUTF(env, method);
    jstring answer = (*env)->NewString(env, value, length);
    if (m && name && answer) (*env)->CallStaticVoidMethod(env, cls, m, name, answer);
    noPendingException("setStringAnswer");
    (*env)->DeleteLocalRef(env, answer);
    (*env)->DeleteLocalRef(env, name);
    (*env)->DeleteLocalRef(env, cls);
}

/* Recorder methods that make the host's call-backs into the library. */
static void callWithFlag(const char* method, jboolean flag) {
    jclass cls = recorder();
    jmethodID m = (*env)->GetStaticMethodID(env, cls, method, "(Z)V");
    if (m) (*env)->CallStaticVoidMethod(env, cls, m, flag);
    noPendingException(method);
    (*env)->DeleteLocalRef(env, cls);
}

static float callFloat(const char* method) {
    jclass cls = recorder();
    jmethodID m = (*env)->GetStaticMethodID(env, cls, method, "()F");
    float value = m ? (*env)->CallStaticFloatMethod(env, cls, m) : -1.0f;
    noPendingException(method);
    (*env)->DeleteLocalRef(env, cls);
    return value;
}

/* The calls the host recorded since the last take, joined by newlines. */
static char* takeCalls(void) {
    static char joined[1 << 14];
    joined[0] = '\0';
    jclass cls = recorder();
    jmethodID m = (*env)->GetStaticMethodID(env, cls, "takeCalls", "()[Ljava/lang/String;");
    jobjectArray calls = m ? (jobjectArray)(*env)->CallStaticObjectMethod(env, cls, m) : NULL;
    noPendingException("takeCalls");
    for (jsize i = 0; calls && i < (*env)->GetArrayLength(env, calls); ++i) {
        jstring call = (jstring)(*env)->GetObjectArrayElement(env, calls, i);
        const char* chars = (*env)->GetStringUTFChars(env, call, NULL);
        if (i > 0) strncat(joined, "\n", sizeof joined - strlen(joined) - 1);
        strncat(joined, chars, sizeof joined - strlen(joined) - 1);
        (*env)->ReleaseStringUTFChars(env, call, chars);
        (*env)->DeleteLocalRef(env, call);
    }
    (*env)->DeleteLocalRef(env, calls);
    (*env)->DeleteLocalRef(env, cls);
    return joined;
}

static void expectCalls(const char* expected, int line) {
    const char* seen = takeCalls();
    if (strcmp(seen, expected) != 0) {
        fprintf(stderr, "%s:%d: the host saw\n%s\ninstead of\n%s\n", __FILE__, line, seen, expected);
        ++failures;
    }
}
#define EXPECT_CALLS(expected) expectCalls(expected, __LINE__)

/* --- the library, through the header's own signatures --- */

static void* library = NULL;

static void* need(const char* name) {
    void* symbol = dlsym(library, name);
    if (!symbol) {
        fprintf(stderr, "the library does not export %s\n", name);
        exit(2);
    }
    return symbol;
}

/* A pointer typed exactly as the header declares the function. */
#define EXPORT(name) __typeof__(&name) name##_ = (__typeof__(&name))need(#name)

static void loadLibraryFromJava(const char* path) {
    jclass loader = (*env)->FindClass(env, "strovelle/host/LibraryLoader");
    jmethodID load = loader ? (*env)->GetStaticMethodID(env, loader, "load", "(Ljava/lang/String;)V") : NULL;
    jstring jpath = (*env)->NewStringUTF(env, path);
    if (load && jpath) (*env)->CallStaticVoidMethod(env, loader, load, jpath);
    noPendingException("LibraryLoader.load");
    (*env)->DeleteLocalRef(env, jpath);
    (*env)->DeleteLocalRef(env, loader);
}

static JavaVM* startJvm(const char* classPath) {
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
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = NULL;
    if (JNI_CreateJavaVM(&vm, (void**)&env, &args) != JNI_OK) {
        fprintf(stderr, "could not start a JVM\n");
        exit(2);
    }
    return vm;
}

int main(void) {
    library = dlopen(STROVELLE_SHIPPED_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "dlopen: %s\n", dlerror());
        return 2;
    }
    EXPORT(setWindowSize);
    EXPORT(onSceneEnter);
    EXPORT(rankingShowLeaderBoard);
    EXPORT(rankingReportScore);
    EXPORT(launchWebView);
    EXPORT(addWebViewJNI);
    EXPORT(closeWebViewJNI);
    EXPORT(launchTwitterWithMessage);
    EXPORT(launchTwitterWithImage);
    EXPORT(oauthLaunchTwitterWithMessage);
    EXPORT(oauthLaunchTwitterWithImage);
    EXPORT(showReviewPopup);
    EXPORT(reportFlurryWithGameCount);
    EXPORT(reportFlurryWithEvent);
    EXPORT(showInterstitialAdWithCount);
    EXPORT(showInterstitialAdEveryTime);
    EXPORT(showIndicator);
    EXPORT(hideIndicator);
    EXPORT(showHintAlert);
    EXPORT(showPopAdInterstitialWithTag);
    EXPORT(showPopAdReviewRequestWithTag);
    EXPORT(getIsConnected);
    EXPORT(permissionCheckExternalStorage);
    EXPORT(requestPermissionExternalStorage);
    EXPORT(showVideoAdStir);
    EXPORT(isEnableShowVideoAdStir);
    EXPORT(getIncentiveVideoAdType);
    EXPORT(getIsNeedToDisplay);
    EXPORT(dispatchVideoCompleted);
    EXPORT(strovelleAppInit);

    /* Before any JVM: neutral answers, nothing else. */
    const char* noHost = getIncentiveVideoAdType_();
    CHECK(noHost != NULL && noHost[0] == '\0');
    CHECK(!getIsConnected_());
    CHECK(!showVideoAdStir_());
    CHECK(getIsNeedToDisplay_());
    launchWebView_(NULL);
    launchTwitterWithImage_(NULL, NULL);

    JavaVM* vm = startJvm(STROVELLE_TEST_HOST_JAR);
    loadLibraryFromJava(STROVELLE_SHIPPED_LIBRARY);
    recorderVoid("reset");

    setWindowSize_(320.5f, 568.0f);
    onSceneEnter_(5);
    rankingShowLeaderBoard_(-1);
    rankingReportScore_(INT64_C(9007199254740993), 2);
    EXPECT_CALLS("setWindowSize(320.5, 568.0)\nonSceneEnter(5)\nrankingShowLeaderBoard(-1)\n"
                 "rankingReportScore(9007199254740993, 2)");

    launchWebView_("appinfo");
    launchWebView_(NULL);
    addWebViewJNI_(NULL);
    closeWebViewJNI_();
    EXPECT_CALLS("launchWebView(\"appinfo\")\nlaunchWebView(\"\")\naddWebView(\"\")\ncloseWebView()");

    launchTwitterWithMessage_("\xE3\x83\x9B\xE3\x83\xBC\xE3\x83\xA0\xE3\x83\xA9\xE3\x83\xB3");
    launchTwitterWithMessage_(NULL);
    launchTwitterWithImage_("text", "/tmp/ending_cutin_1.png");
    launchTwitterWithImage_(NULL, "/tmp/p.png");
    launchTwitterWithImage_("text", NULL);
    oauthLaunchTwitterWithMessage_(NULL);
    oauthLaunchTwitterWithImage_(NULL, NULL);
    EXPECT_CALLS("launchTwitterWithMessage(\"\\u30db\\u30fc\\u30e0\\u30e9\\u30f3\")\n"
                 "launchTwitterWithMessage(\"\")\n"
                 "launchTwitterWithImage(\"text\", \"/tmp/ending_cutin_1.png\")\n"
                 "launchTwitterWithImage(\"\", \"/tmp/p.png\")\n"
                 "launchTwitterWithImage(\"text\", \"\")\n"
                 "oauthLaunchTwitterWithMessage(\"\")\n"
                 "oauthLaunchTwitterWithImage(\"\", \"\")");

    showReviewPopup_();
    reportFlurryWithGameCount_(12);
    reportFlurryWithEvent_("T_GAME_START");
    reportFlurryWithEvent_(NULL);
    showInterstitialAdWithCount_(3);
    showInterstitialAdEveryTime_();
    showIndicator_();
    hideIndicator_();
    showHintAlert_(NULL, -3);
    showPopAdInterstitialWithTag_(NULL);
    EXPECT_CALLS("showReviewPopup()\nreportFlurryWithGameCount(12)\nreportFlurryWithEvent(\"T_GAME_START\")\n"
                 "reportFlurryWithEvent(\"\")\nshowOptionalAd(3)\nshowOptionalAdRank()\nshowIndicator()\n"
                 "hideIndicator()\nshowHintAlert(\"\", -3)\nshowPopAdInterstitialWithTag(\"\")");

    /* Boolean answers are the host's, both ways. */
    CHECK(!showPopAdReviewRequestWithTag_(NULL));
    CHECK(!getIsConnected_());
    setBooleanAnswer("showPopAdReviewRequestWithTag", JNI_TRUE);
    setBooleanAnswer("getIsConnected", JNI_TRUE);
    setBooleanAnswer("permissionCheckExternalStorage", JNI_TRUE);
    setBooleanAnswer("requestPermissionExternalStorage", JNI_TRUE);
    setBooleanAnswer("showVideoAdStir", JNI_TRUE);
    setBooleanAnswer("isEnableShowVideoAdStir", JNI_TRUE);
    CHECK(showPopAdReviewRequestWithTag_("tag"));
    CHECK(getIsConnected_());
    CHECK(permissionCheckExternalStorage_());
    CHECK(requestPermissionExternalStorage_());
    CHECK(showVideoAdStir_());
    CHECK(isEnableShowVideoAdStir_());
    setBooleanAnswer("getIsNeedToDisplay", JNI_FALSE);
    CHECK(getIsNeedToDisplay_());
    EXPECT_CALLS("showPopAdReviewRequestWithTag(\"\")\ngetIsConnected()\nshowPopAdReviewRequestWithTag(\"tag\")\n"
                 "getIsConnected()\npermissionCheckExternalStorage()\nrequestPermissionExternalStorage()\n"
                 "showVideoAdStir()\nisEnableShowVideoAdStir()");

    /* The string answer: the host's text as UTF-8, owned by the library and
       left intact until the next call. */
    CHECK(strcmp(getIncentiveVideoAdType_(), "") == 0);
    static const jchar network[] = {'S'};
    setStringAnswer("getIncentiveVideoAdType", network, 1);
    const char* first = getIncentiveVideoAdType_();
    char copy[16];
    snprintf(copy, sizeof copy, "%s", first);
    launchWebView_("between");
    CHECK(strcmp(first, "S") == 0 && strcmp(copy, "S") == 0);
    static const jchar japanese[] = {0x52D5, 0x753B, 0xD83C, 0xDFAC};
    setStringAnswer("getIncentiveVideoAdType", japanese, 4);
    CHECK(strcmp(getIncentiveVideoAdType_(), "\xE5\x8B\x95\xE7\x94\xBB\xF0\x9F\x8E\xAC") == 0);
    EXPECT_CALLS("getIncentiveVideoAdType()\ngetIncentiveVideoAdType()\nlaunchWebView(\"between\")\n"
                 "getIncentiveVideoAdType()");

    /* The host's call-backs bind to this library: the window is 0 x 0 with
       no view, and news with no running scene is dropped without a fault. */
    CHECK(callFloat("windowSizeX") == 0.0f);
    CHECK(callFloat("windowSizeY") == 0.0f);
    callWithFlag("videoAdCompleted", JNI_TRUE);
    callWithFlag("permissionResult", JNI_FALSE);
    callWithFlag("hintNormCompleted", JNI_TRUE);
    callWithFlag("tweetCompleted", JNI_TRUE);
    dispatchVideoCompleted_(true);

    /* The game's application object is in the shipped library. */
    CHECK(strovelleAppInit_());
    CHECK(strovelleAppInit_());
    EXPECT_CALLS("");

    if (strstr(jvmOutput, "WARNING") || strstr(jvmOutput, "FATAL")) {
        fprintf(stderr, "the JVM warned:\n%s\n", jvmOutput);
        ++failures;
    }
    (void)vm; /* A JVM is never torn down inside the process; exit ends it. */
    if (failures) fprintf(stderr, "%d check(s) failed\n", failures);
    else printf("every export answered as its header says\n");
    return failures ? 1 : 0;
}
