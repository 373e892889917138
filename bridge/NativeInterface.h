/* Calls from the game to the host application (ads, rewarded videos,
   analytics, Twitter, web view, window size), exported under their plain
   names with C types so any host, C included, can call them. Without the
   host, or without a JVM, they do nothing and the queries answer false or an
   empty string. Text is UTF-8 on this side, and a null string is taken as
   empty; the host receives it as UTF-16, with bytes that are not UTF-8 as
   U+FFFD. C++ callers may prefer NativeInterfaceCpp.h (std::string). */
#ifndef STROVELLE_BRIDGE_NATIVE_INTERFACE_H
#define STROVELLE_BRIDGE_NATIVE_INTERFACE_H

#include <stdbool.h>
#include <stdint.h>

/* What a host sees: the version script lists the same names, and a build
   with hidden visibility exports only what this marks. */
#define STROVELLE_EXPORT __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

STROVELLE_EXPORT void setWindowSize(float width, float height);
/* Tells the host which screen is showing (0 match, 1 title, 2 result, 3 help,
   4 paused or loading, 5 match detail). */
STROVELLE_EXPORT void onSceneEnter(int sceneCode);
STROVELLE_EXPORT void rankingShowLeaderBoard(int board);
STROVELLE_EXPORT void rankingReportScore(int64_t score, int board);
STROVELLE_EXPORT void launchWebView(const char* pageKey);
STROVELLE_EXPORT void addWebViewJNI(const char* pageKey);
STROVELLE_EXPORT void closeWebViewJNI(void);
STROVELLE_EXPORT void launchTwitterWithMessage(const char* text);
STROVELLE_EXPORT void launchTwitterWithImage(const char* text, const char* imagePath);
STROVELLE_EXPORT void oauthLaunchTwitterWithMessage(const char* text);
STROVELLE_EXPORT void oauthLaunchTwitterWithImage(const char* text, const char* imagePath);
STROVELLE_EXPORT void showReviewPopup(void);
STROVELLE_EXPORT void reportFlurryWithGameCount(int gameCount);
STROVELLE_EXPORT void reportFlurryWithEvent(const char* eventName);
STROVELLE_EXPORT void showInterstitialAdWithCount(int gameCount);
STROVELLE_EXPORT void showInterstitialAdEveryTime(void);
STROVELLE_EXPORT void showIndicator(void);
STROVELLE_EXPORT void hideIndicator(void);
STROVELLE_EXPORT void showHintAlert(const char* text, int number);
STROVELLE_EXPORT void showPopAdInterstitialWithTag(const char* tag);
STROVELLE_EXPORT bool showPopAdReviewRequestWithTag(const char* tag);
STROVELLE_EXPORT bool getIsConnected(void);
STROVELLE_EXPORT bool permissionCheckExternalStorage(void);
STROVELLE_EXPORT bool requestPermissionExternalStorage(void);
/* True when a rewarded video started; its end arrives as "Video_Completed". */
STROVELLE_EXPORT bool showVideoAdStir(void);
STROVELLE_EXPORT bool isEnableShowVideoAdStir(void);
/* The host's video network type as UTF-8, "" when it has none; never null.
   The text belongs to the library and stays valid until the next call of
   this function on the same thread: copy it to keep it. */
STROVELLE_EXPORT const char* getIncentiveVideoAdType(void);
/* Always true, whatever the host says. */
STROVELLE_EXPORT bool getIsNeedToDisplay(void);

/* Posts "Video_Completed" carrying `completed` on the running scene 0.1 s later. */
STROVELLE_EXPORT void dispatchVideoCompleted(bool completed);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* STROVELLE_BRIDGE_NATIVE_INTERFACE_H */
