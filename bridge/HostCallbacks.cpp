// The host's native methods: it calls these on the engine's thread when
// something it runs has finished, and the library answers window metrics.
#include <jni.h>

#include "bridge/HostEventPoster.h"
#include "bridge/HostEvents.h"
#include "bridge/NativeInterface.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace {
constexpr const char* kTag = "NativeInterface";
constexpr float kVideoDelay = 0.1f;
constexpr float kPermissionDelay = 0.016666668f;
constexpr float kTweetDelay = 0.1f;
}  // namespace

extern "C" {

// Takes a plain bool and no JNI types, so it needs no JNIEnv; the JNI method for the video ad ends
// here too.
void dispatchVideoCompleted(bool completed) {
    bridge::HostEventPoster::postAfter(HostEvents::kVideoCompleted, kVideoDelay, completed);
}

STROVELLE_EXPORT jfloat Java_jp_velmorat_Strovelle_Strovelle_windowSizeX(JNIEnv*, jclass) {
    engine::logAt(engine::LogPriority::Debug, kTag, "windowSizeX");
    // Asked of the Director on each call and not kept here, so the host gets the size as it is
    // now.
    const float width = engine::Director::getInstance()->getWinSize().width;
    engine::logAt(engine::LogPriority::Debug, kTag, "windowSizeX %f", width);
    return width;
}

STROVELLE_EXPORT jfloat Java_jp_velmorat_Strovelle_Strovelle_windowSizeY(JNIEnv*, jclass) {
    engine::logAt(engine::LogPriority::Debug, kTag, "windowSizeY");
    const float height = engine::Director::getInstance()->getWinSize().height;
    engine::logAt(engine::LogPriority::Debug, kTag, "windowSizeY %f", height);
    return height;
}

STROVELLE_EXPORT void Java_jp_velmorat_Incentive_IncentiveManager_videoAdCompleted(JNIEnv*, jclass,
                                                                                   jboolean completed) {
    // JNI_TRUE is 1, so only that value posts true; any other posts false. The event is posted in
    // both cases.
    dispatchVideoCompleted(completed == 1);
}

STROVELLE_EXPORT void Java_jp_velmorat_Strovelle_Strovelle_requestPermissionsResultExternalStorage(
    JNIEnv*, jclass, jboolean granted) {
    // A refusal is posted as well, with the flag false, so listeners hear either answer.
    bridge::HostEventPoster::postAfter(HostEvents::kPermissionsResultExternalStorage, kPermissionDelay,
                                       granted != JNI_FALSE);
}

STROVELLE_EXPORT void Java_jp_velmorat_GameUtils_Rewards_HintHelper_hintNormCompleted(JNIEnv*, jclass,
                                                                                      jboolean done) {
    // A false result ends here with a log line: no event is posted, so listeners can't wait for
    // one.
    if (!done) {
        engine::logAt(engine::LogPriority::Debug, kTag, "ヒントを得るためのノルマをこなしていない");
        return;
    }
    engine::logAt(engine::LogPriority::Debug, kTag, "ヒントを得るためのノルマ達成");
    // Dispatched before this method returns, so listeners run inside the host's call; the other
    // news goes through a delayed action on the scene.
    bridge::HostEventPoster::postNow(HostEvents::kShareDeHint, std::nullopt);
}

STROVELLE_EXPORT void Java_jp_velmorat_GameUtils_Rewards_TwitterRewardHelper_tweetCompleted(JNIEnv*, jclass,
                                                                                            jboolean done) {
    if (!done) {
        engine::logAt(engine::LogPriority::Debug, kTag, "ツイートのノルマをこなしていない");
        return;
    }
    engine::logAt(engine::LogPriority::Debug, kTag, "ツイート完了");
    // Needs no flag, as reaching this line already means the tweet was completed.
    bridge::HostEventPoster::postAfter(HostEvents::kTweetCompleted, kTweetDelay, std::nullopt);
}

}  // extern "C"
