/*
 * Sets up, launches and tears down one headless run of the game. The constructor points the
 * settings store and file layer at the given paths before it builds the harness, then silences
 * audio, drops old game state and seeds the random source. Launching creates the application and
 * steps one frame; stage sheets and new seeds can follow between matches.
 */
#include "Autoplay/HeadlessGame.h"

#include <memory>

#include "AppDelegate.h"
#include "Autoplay/GameSingletons.h"
#include "DataHelper.h"
#include "SoundManager.h"
#include "Utils/GameViewHelper.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/testing/Harness.h"

namespace {
// The loading overlay's sheet groups, by stage.
int groupOf(int stage) {
    // Stages 0 and 1 share group 0, 2 and 3 share group 1, 4 has group 2, and any higher stage
    // falls into group 3.
    if (stage <= 1) return 0;
    if (stage <= 3) return 1;
    return stage == 4 ? 2 : 3;
}
}  // namespace

HeadlessGame::HeadlessGame(const Options& options) {
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setStoreFilePath(options.storePath);
    auto* files = engine::FileUtils::getInstance();
    std::string root = options.resourcesDir;
    if (!root.empty() && root.back() != '/') root += '/';
    files->setDefaultResourceRootPath(root);
    if (!options.writableDir.empty()) files->setWritablePath(options.writableDir + "/");
    engine::Harness::Options screen;
    // A stage's sheets arrive on the same frame on any machine: replays match.
    screen.finishLoadsBetweenFrames = true;
    screen.frameSize =
        engine::Size(static_cast<float>(options.frameWidth), static_cast<float>(options.frameHeight));
    harness_ = std::make_unique<engine::Harness>(screen);
    GameViewHelper::resetCachesForTesting();
    engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::NullAudioBackend>());
    GameSingletons::resetGameState();
    seedRandom(1);
}

HeadlessGame::~HeadlessGame() {
    // The application goes before the harness it runs on, and the singletons last, as their
    // teardown expects the director to be gone.
    app_.reset();
    harness_.reset();
    GameSingletons::destroyAll();
}

bool HeadlessGame::launch() {
    app_ = std::make_unique<AppDelegate>();
    if (!app_->applicationDidFinishLaunching()) return false;
    harness_->step();
    return true;
}

void HeadlessGame::loadStageSheets(int stage) {
    static const int firstSheet[] = {1, 4, 7, 10};
    static const int sheetCount[] = {3, 3, 3, 2};
    const int group = groupOf(stage);
    // The group starts at -1, so the first call loads; going from stage 2 to 3 stays in group 1
    // and reloads nothing.
    if (group == sheetGroup_) return;
    sheetGroup_ = group;
    auto* frames = engine::SpriteFrameCache::getInstance();
    // As the loading overlay does: one group in memory at a time.
    for (int k = 1; k <= 11; ++k)
        frames->removeSpriteFramesFromFile("main_gameimage_" + std::to_string(k) + ".plist");
    // Stage 5 is group 3: first sheet 10, count 2, so sheets 10 and 11 are added.
    for (int k = 0; k < sheetCount[group]; ++k)
        frames->addSpriteFramesWithFile("main_gameimage_" + std::to_string(firstSheet[group] + k) + ".plist");
}

void HeadlessGame::seedRandom(uint32_t seed) {
    random_.seed(seed);
    // Both callbacks draw from the one generator, so their call order is part of the replay. The
    // mask keeps 31 bits, so the long is never negative even where it is 32 bits wide.
    harness_->setRandom([this] { return static_cast<uint32_t>(random_()); },
                        [this] { return static_cast<long>(random_() & 0x7fffffffu); });
}
