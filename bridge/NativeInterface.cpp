/*
 * Forwards the exported C calls to static Java methods of two host classes, the activity and the
 * incentive manager. Callers' arguments go straight to callStaticHost with the class path, the
 * Java method name and its JNI signature; the template argument is the C++ side of the signature's
 * return type, so the two must change together. One query, getIsNeedToDisplay, is answered here
 * without asking the host. The only state is a per-thread string that keeps a returned text alive.
 */
#include "bridge/NativeInterface.h"

#include <string>

#include "bridge/HostCall.h"

namespace {
// JNI class paths use slashes instead of dots. They are plain text to the compiler, so a class
// renamed or moved on the Java side still builds here and fails only when called.
constexpr const char* kActivity = "jp/velmorat/Strovelle/Strovelle";
constexpr const char* kIncentive = "jp/velmorat/Incentive/IncentiveManager";
}  // namespace

using bridge::callStaticHost;

extern "C" {

// The signature lists the parameter types in order, then the return type: (FF)V is two floats and
// no result.
void setWindowSize(float width, float height) {
    callStaticHost<void>(kActivity, "setWindowSize", "(FF)V", width, height);
}

void onSceneEnter(int sceneCode) { callStaticHost<void>(kActivity, "onSceneEnter", "(I)V", sceneCode); }

void rankingShowLeaderBoard(int board) {
    callStaticHost<void>(kActivity, "rankingShowLeaderBoard", "(I)V", board);
}

// J is Java's 64-bit long and matches int64_t; a score of 3000000000 would not fit in I, the
// 32-bit int.
void rankingReportScore(int64_t score, int board) {
    callStaticHost<void>(kActivity, "rankingReportScore", "(JI)V", score, board);
}

void launchWebView(const char* pageKey) {
    callStaticHost<void>(kActivity, "launchWebView", "(Ljava/lang/String;)V", pageKey);
}

void addWebViewJNI(const char* pageKey) {
    callStaticHost<void>(kActivity, "addWebView", "(Ljava/lang/String;)V", pageKey);
}

void closeWebViewJNI() { callStaticHost<void>(kActivity, "closeWebView", "()V"); }

void launchTwitterWithMessage(const char* text) {
    callStaticHost<void>(kActivity, "launchTwitterWithMessage", "(Ljava/lang/String;)V", text);
}

// Both parameters have the same type, so the signature cannot catch a swap: text goes first, then
// the path.
void launchTwitterWithImage(const char* text, const char* imagePath) {
    callStaticHost<void>(kActivity, "launchTwitterWithImage", "(Ljava/lang/String;Ljava/lang/String;)V", text,
                         imagePath);
}

void oauthLaunchTwitterWithMessage(const char* text) {
    callStaticHost<void>(kActivity, "oauthLaunchTwitterWithMessage", "(Ljava/lang/String;)V", text);
}

void oauthLaunchTwitterWithImage(const char* text, const char* imagePath) {
    callStaticHost<void>(kActivity, "oauthLaunchTwitterWithImage", "(Ljava/lang/String;Ljava/lang/String;)V",
                         text, imagePath);
}

void showReviewPopup() { callStaticHost<void>(kActivity, "showReviewPopup", "()V"); }

void reportFlurryWithGameCount(int gameCount) {
    callStaticHost<void>(kActivity, "reportFlurryWithGameCount", "(I)V", gameCount);
}

void reportFlurryWithEvent(const char* eventName) {
    callStaticHost<void>(kActivity, "reportFlurryWithEvent", "(Ljava/lang/String;)V", eventName);
}

// The Java method has a different name here, showOptionalAd, and so has the one behind
// showInterstitialAdEveryTime; search the host for those names.
void showInterstitialAdWithCount(int gameCount) {
    callStaticHost<void>(kActivity, "showOptionalAd", "(I)V", gameCount);
}

void showInterstitialAdEveryTime() { callStaticHost<void>(kActivity, "showOptionalAdRank", "()V"); }

void showIndicator() { callStaticHost<void>(kActivity, "showIndicator", "()V"); }

void hideIndicator() { callStaticHost<void>(kActivity, "hideIndicator", "()V"); }

void showHintAlert(const char* text, int number) {
    callStaticHost<void>(kActivity, "showHintAlert", "(Ljava/lang/String;I)V", text, number);
}

void showPopAdInterstitialWithTag(const char* tag) {
    callStaticHost<void>(kActivity, "showPopAdInterstitialWithTag", "(Ljava/lang/String;)V", tag);
}

// Z is Java's boolean. False can be the host's answer or mean that no host was reached.
bool showPopAdReviewRequestWithTag(const char* tag) {
    return callStaticHost<bool>(kActivity, "showPopAdReviewRequestWithTag", "(Ljava/lang/String;)Z", tag);
}

bool getIsConnected() { return callStaticHost<bool>(kActivity, "getIsConnected", "()Z"); }

bool permissionCheckExternalStorage() {
    return callStaticHost<bool>(kActivity, "permissionCheckExternalStorage", "()Z");
}

bool requestPermissionExternalStorage() {
    return callStaticHost<bool>(kActivity, "requestPermissionExternalStorage", "()Z");
}

bool showVideoAdStir() { return callStaticHost<bool>(kIncentive, "showVideoAdStir", "()Z"); }

bool isEnableShowVideoAdStir() { return callStaticHost<bool>(kIncentive, "isEnableShowVideoAdStir", "()Z"); }

const char* getIncentiveVideoAdType() {
    // Kept per thread, so a caller on another thread cannot overwrite the text
    // one caller is still reading.
    thread_local std::string answer;
    // Storing the result first keeps its characters alive after the return; a pointer into the
    // temporary would dangle. The assignment may also move the buffer, which ends the life of the
    // pointer given out before.
    answer = callStaticHost<std::string>(kIncentive, "getIncentiveVideoAdType", "()Ljava/lang/String;");
    return answer.c_str();
}

bool getIsNeedToDisplay() { return true; }

}  // extern "C"
