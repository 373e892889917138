#pragma once
// The plain host calls for the game's own C++ code: std::string arguments
// and the video network type as a string the caller owns. Text is cut at an
// embedded NUL, as the C calls see it.
#include <string>

#include "bridge/NativeInterface.h"

inline void launchWebView(const std::string& pageKey) { launchWebView(pageKey.c_str()); }
inline void addWebViewJNI(const std::string& pageKey) { addWebViewJNI(pageKey.c_str()); }
inline void launchTwitterWithMessage(const std::string& text) { launchTwitterWithMessage(text.c_str()); }
inline void launchTwitterWithImage(const std::string& text, const std::string& imagePath) {
    launchTwitterWithImage(text.c_str(), imagePath.c_str());
}
inline void oauthLaunchTwitterWithMessage(const std::string& text) {
    oauthLaunchTwitterWithMessage(text.c_str());
}
inline void oauthLaunchTwitterWithImage(const std::string& text, const std::string& imagePath) {
    oauthLaunchTwitterWithImage(text.c_str(), imagePath.c_str());
}
inline void reportFlurryWithEvent(const std::string& eventName) { reportFlurryWithEvent(eventName.c_str()); }
inline void showHintAlert(const std::string& text, int number) { showHintAlert(text.c_str(), number); }
inline void showPopAdInterstitialWithTag(const std::string& tag) {
    showPopAdInterstitialWithTag(tag.c_str());
}
inline bool showPopAdReviewRequestWithTag(const std::string& tag) {
    return showPopAdReviewRequestWithTag(tag.c_str());
}

namespace bridge {

// A copy of getIncentiveVideoAdType's answer, so no caller compares pointers
// or keeps the library's buffer past the next call.
inline std::string incentiveVideoAdType() { return getIncentiveVideoAdType(); }

}  // namespace bridge
