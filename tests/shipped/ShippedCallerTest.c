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

#include "TestHost.h"
#include "bridge/HostEntry.h"
#include "bridge/NativeInterface.h"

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
    EXPECT_CALLS(
        "setWindowSize(320.5, 568.0)\nonSceneEnter(5)\nrankingShowLeaderBoard(-1)\n"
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
    EXPECT_CALLS(
        "launchTwitterWithMessage(\"\\u30db\\u30fc\\u30e0\\u30e9\\u30f3\")\n"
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
    EXPECT_CALLS(
        "showReviewPopup()\nreportFlurryWithGameCount(12)\nreportFlurryWithEvent(\"T_GAME_START\")\n"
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
    EXPECT_CALLS(
        "showPopAdReviewRequestWithTag(\"\")\ngetIsConnected()\nshowPopAdReviewRequestWithTag(\"tag\")\n"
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
    EXPECT_CALLS(
        "getIncentiveVideoAdType()\ngetIncentiveVideoAdType()\nlaunchWebView(\"between\")\n"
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
    if (failures)
        fprintf(stderr, "%d check(s) failed\n", failures);
    else
        printf("every export answered as its header says\n");
    return failures ? 1 : 0;
}
