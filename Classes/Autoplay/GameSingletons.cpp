/*
 * Lets go of singletons in a fixed order; the full teardown begins with the same two-step reset
 * that the start of a headless game uses alone.
 */
#include "Autoplay/GameSingletons.h"

#include "DataHelper.h"
#include "SoundManager.h"
#include "Utils/GameViewHelper.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"

void GameSingletons::resetGameState() {
    SoundManager::destroyInstance();
    DataHelper::destroyInstance();
}

void GameSingletons::destroyAll() {
    resetGameState();
    engine::AudioEngine::destroyInstance();
    engine::UserDefault::destroyInstance();
    engine::FileUtils::destroyInstance();
    GameViewHelper::resetCachesForTesting();
}
