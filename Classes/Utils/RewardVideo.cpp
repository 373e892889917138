/*
 * Starts a rewarded video through the substitute player if one is set, otherwise through the
 * native bridge, pausing the music just before the attempt. A failed attempt leaves the music
 * paused until explainFailure resumes it.
 */
#include "Utils/RewardVideo.h"

#include "SoundManager.h"
#include "bridge/NativeInterfaceCpp.h"
#include "engine/platform/MessageBox.h"

namespace {
// A static inside the function is built on first use, so it is ready however early setHostPlayer
// runs.
RewardVideo::HostPlayer& hostPlayer() {
    static RewardVideo::HostPlayer player;
    return player;
}
}  // namespace

void RewardVideo::setHostPlayer(HostPlayer player) { hostPlayer() = std::move(player); }

bool RewardVideo::show() {
    if (hostPlayer()) {
        SoundManager::getInstance()->pauseBackgroundMusic();
        return hostPlayer()();
    }
    if (!getIsConnected()) return false;
    if (bridge::incentiveVideoAdType() == "S" && isEnableShowVideoAdStir()) {
        SoundManager::getInstance()->pauseBackgroundMusic();
        return showVideoAdStir();
    }
    return false;
}

void RewardVideo::explainFailure() {
    SoundManager::getInstance()->resumeBackgroundMusic();
    if (!getIsConnected())
        engine::messageBox("インターネットに接続できませんでした。", "接続を確認してお試しください。");
    else
        engine::messageBox("動画を表示できませんでした。", "時間を置いて再度お試しください。");
}

bool RewardVideo::Offer::ask(const std::function<bool()>& show) {
    if (asked_) return false;
    // Storing the result itself means a failed start leaves the offer open for another try.
    asked_ = show();
    return asked_;
}
