#pragma once
// Calls from the game to the host application (ads, rewarded videos,
// analytics, Twitter, web view, window size). Each is exported under its
// plain name. Without the host, or without a JVM, they do nothing and the
// queries answer false or an empty string. Text is UTF-8 on this side; the
// host receives it as UTF-16, with bytes that are not UTF-8 as U+FFFD.
#include <cstdint>
#include <string>

// The outgoing calls and the host's call-backs keep their names in the
// library's symbol table whatever visibility the build defaults to.
#define STROVELLE_EXPORT __attribute__((visibility("default")))

extern "C" {

STROVELLE_EXPORT void setWindowSize(float width, float height);
// Tells the host which screen is showing (0 match, 1 title, 2 result, 3 help,
// 4 paused or loading, 5 match detail).
STROVELLE_EXPORT void onSceneEnter(int sceneCode);
STROVELLE_EXPORT void rankingShowLeaderBoard(int board);
STROVELLE_EXPORT void rankingReportScore(int64_t score, int board);
STROVELLE_EXPORT void launchWebView(const std::string& pageKey);
STROVELLE_EXPORT void addWebViewJNI(const std::string& pageKey);
STROVELLE_EXPORT void closeWebViewJNI();
STROVELLE_EXPORT void launchTwitterWithMessage(const std::string& text);
STROVELLE_EXPORT void launchTwitterWithImage(const std::string& text, const std::string& imagePath);
STROVELLE_EXPORT void oauthLaunchTwitterWithMessage(const std::string& text);
STROVELLE_EXPORT void oauthLaunchTwitterWithImage(const std::string& text, const std::string& imagePath);
STROVELLE_EXPORT void showReviewPopup();
STROVELLE_EXPORT void reportFlurryWithGameCount(int gameCount);
STROVELLE_EXPORT void reportFlurryWithEvent(const std::string& eventName);
STROVELLE_EXPORT void showInterstitialAdWithCount(int gameCount);
STROVELLE_EXPORT void showInterstitialAdEveryTime();
STROVELLE_EXPORT void showIndicator();
STROVELLE_EXPORT void hideIndicator();
STROVELLE_EXPORT void showHintAlert(const std::string& text, int number);
STROVELLE_EXPORT void showPopAdInterstitialWithTag(const std::string& tag);
STROVELLE_EXPORT bool showPopAdReviewRequestWithTag(const std::string& tag);
STROVELLE_EXPORT bool getIsConnected();
STROVELLE_EXPORT bool permissionCheckExternalStorage();
STROVELLE_EXPORT bool requestPermissionExternalStorage();
// True when a rewarded video started; its end arrives as "Video_Completed".
STROVELLE_EXPORT bool showVideoAdStir();
STROVELLE_EXPORT bool isEnableShowVideoAdStir();
// C++ callers only, like the other calls with std::string in them.
STROVELLE_EXPORT std::string getIncentiveVideoAdType();  // NOLINT(clang-diagnostic-return-type-c-linkage)
// Always true, whatever the host says.
STROVELLE_EXPORT bool getIsNeedToDisplay();

// Posts "Video_Completed" carrying `completed` on the running scene 0.1 s later.
STROVELLE_EXPORT void dispatchVideoCompleted(bool completed);

}  // extern "C"
