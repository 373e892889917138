/*
 * Asks the host for a rewarded video, silencing the music just before the request.
 * explainFailure() undoes that pause and picks its message by whether there is a connection at
 * that moment.
 */
#include "Utils/RewardVideo.h"

#include "SoundManager.h"
#include "bridge/NativeInterfaceCpp.h"
#include "engine/platform/MessageBox.h"

bool RewardVideo::show() {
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
