#include "AppDelegate.h"

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "DataHelper.h"
#include "DialogStyle.h"
#include "GameKeys.h"
#include "GameScene.h"
#include "PauseLayer.h"
#include "Screens.h"
#include "SoundManager.h"
#include "Utils/TimerHelper.h"
#include "bridge/AppEntry.h"
#include "bridge/NativeInterface.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/GLView.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"
#include "engine/ui/BMFontConfiguration.h"

namespace {
const char* const kMusic[] = {"BGM_Result.mp3", "BGM_InGame2.mp3", "BGM_Title.mp3"};
const char* const kEffects[] = {
    "SE_Enter.mp3",
    "SE_Jump.mp3",
    "SE_Coin.mp3",
    "SE_Bat_Metal.mp3",
    "SE_Crowds1.mp3",
    "SE_Crowds2.mp3",
    "SE_PlayBall1.mp3",
    "SE_StrikeGameSet1.mp3",
    "SE_StrikeGameSet2.mp3",
    "SE_StrikeGameSet3.mp3",
    "SE_Swing.mp3",
    "SE_Throw.mp3",
    "SE_Hit.mp3",
    "SE_Button2.mp3",
    "SE_countup.mp3",
    "SE_ITEMef.mp3",
    "SE_ITEMget.mp3",
    "SE_popup.mp3",
    "SE_sc_chance.mp3",
    "SE_sc1.mp3",
    "SE_sc2.mp3",
};
const char* const kSearchPaths[] = {"particle", "images", "data", "fonts", "sounds"};

// Each list's picture is beside it under the same name.
std::string pictureOf(const std::string& list) { return list.substr(0, list.rfind('.')) + ".png"; }

// A match that has started and is not yet decided is the one state that stays
// frozen; a decided one has nothing left to pause and goes on to its popup.
GameScene* runningMatch() {
    // The cast gives null when no scene runs and also when another kind of scene does, so neither
    // counts as a match.
    auto* scene = dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
    if (scene && scene->getIsGameStart() && !scene->getIsGameOver() && !scene->isMatchDecided()) return scene;
    return nullptr;
}

// The host's glue creates the application through the bridge's entry point.
const bool registered = [] {
    // Runs during static initialisation, so the factory is in place before the host asks for an
    // application. The shared_ptr<void> still destroys a real AppDelegate, because make_shared
    // fixed the deleter.
    bridge::setApplicationFactory([] { return std::shared_ptr<void>(std::make_shared<AppDelegate>()); });
    return true;
}();
}  // namespace

void AppDelegate::prefetchStartupPictures() {
    std::vector<std::string> pictures;
    for (const char* sheet : kTitleSheets) pictures.push_back(pictureOf(sheet));
    engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();
    textures->prefetchImages(pictures);
    // The rest only on cores the title's first frame leaves idle. Not waited
    // for at launch: the overlay's joins the cache a few frames in, before
    // anyone can open the overlay, whose constructor then only reads its list.
    pictures.clear();
    for (const char* sheet : kLaterSheets) pictures.push_back(pictureOf(sheet));
    pictures.push_back(pictureOf(PauseLayer::kLoadingSheet));
    for (const char* font : kLaterFonts) {
        // A font that does not read is reported by the label that uses it.
        if (auto config = engine::BMFontConfiguration::getOrLoad(font))
            for (const std::string& page : config->pageFiles)
                if (!page.empty()) pictures.push_back(page);
    }
    textures->prefetchImages(pictures, true);
}

void AppDelegate::addStartupSheets() {
    // Prefetched pictures still decoding are waited for here, not decoded again.
    if (engine::SpriteFrameCache* frames = engine::Director::getInstance()->getSpriteFrameCache()) {
        frames->addSpriteFramesWithFiles(
            std::vector<std::string>(std::begin(kTitleSheets), std::end(kTitleSheets)));
        frames->addSpriteFramesWithFilesLater(
            std::vector<std::string>(std::begin(kLaterSheets), std::end(kLaterSheets)));
    }
    engine::Director::getInstance()->getTextureCache()->makeStorageAheadFor(
        std::vector<std::string>(std::begin(kFirstStageSheets), std::end(kFirstStageSheets)));
}

void AppDelegate::applicationWillLaunch() {
    engine::FileUtils::getInstance()->setSearchPaths(
        std::vector<std::string>(std::begin(kSearchPaths), std::end(kSearchPaths)));
    prefetchStartupPictures();
}

bool AppDelegate::applicationDidFinishLaunching() {
    (void)registered;
    engine::Director* director = engine::Director::getInstance();
    if (!director->getOpenGLView()) director->setOpenGLView(std::make_unique<engine::GLView>("Game"));
    engine::GLView* view = director->getOpenGLView();
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);

    const engine::Size frame = view->getFrameSize();
    if (frame.width < frame.height) {
        view->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::FixedWidth);
        director->setContentScaleFactor(960.0f / 480.0f);
    } else {
        view->setDesignResolutionSize(480, 320, engine::ResolutionPolicy::FixedWidth);
        director->setContentScaleFactor(640.0f / 320.0f);
    }

    engine::FileUtils::getInstance()->setSearchPaths(
        std::vector<std::string>(std::begin(kSearchPaths), std::end(kSearchPaths)));

    const engine::Size win = director->getWinSize();
    engine::log("windowSize %f x %f", win.width, win.height);
    setWindowSize(win.width, win.height);

    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    if (audio && audio->isAvailable()) {
        for (const char* music : kMusic) audio->preloadBackgroundMusic(music);
        for (const char* effect : kEffects) audio->preloadEffect(effect);
    }

    addStartupSheets();
    DialogStyle::install();

    if (engine::RefPtr<engine::Scene> title = Screens::title(false, true)) director->runWithScene(title);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director* director = engine::Director::getInstance();
    // The match is paused first, while runningMatch can still find it in play; the director and
    // the sounds stop after it.
    if (GameScene* match = runningMatch()) match->pauseGame(false);
    director->pause();
    director->stopAnimation();
    SoundManager::getInstance()->pauseAll();

    engine::UserDefault* store = engine::UserDefault::getInstance();
    // The timer and the moment of leaving are stored as a pair, and applicationWillEnterForeground
    // needs both.
    store->setFloatForKey(GameKeys::kTotalTimer, DataHelper::getInstance()->getTotalTimer());
    store->setIntegerForKey(GameKeys::kTimeOff, TimerHelper::getTimeInSecond());
    // The process may be killed while away.
    store->flush();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director* director = engine::Director::getInstance();
    // In a frozen match the sounds stay paused too; only the other branch resumes them.
    if (runningMatch()) {
        // The player resumes a started match from its pause menu.
        director->pause();
    } else {
        director->resume();
        SoundManager::getInstance()->resumeAll();
    }
    // Undoes stopAnimation in both cases, so frames are driven again even while the director is
    // paused.
    director->startAnimation();

    const int32_t now = TimerHelper::getTimeInSecond();
    engine::log("---- ON TIME %d", now);
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // Widened to 64 bits so the subtraction cannot overflow. With no stored time the default 0
    // makes the absence as long as the clock value itself.
    const int64_t away = static_cast<int64_t>(now) - store->getIntegerForKey(GameKeys::kTimeOff, 0);
    // An absence of 10799 seconds keeps the saved timer, one of 10800 fills it. A clock set back
    // gives a negative absence and also keeps it.
    if (away > kLongAbsenceSeconds) store->setFloatForKey(GameKeys::kTotalTimer, kFullTimer);
    DataHelper::getInstance()->setTotalTimer(store->getFloatForKey(GameKeys::kTotalTimer, 0.0f));
}
