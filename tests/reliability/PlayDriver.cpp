/*
 * Plays the game one frame at a time without a window. frame() first updates the counters from the
 * running scene, then lets the routine for that scene send at most one tap, then steps the harness
 * so the game sees it. playUntil() repeats frame() under a limit, and playMatches() and
 * backToTitle() are built on it. The current screen is worked out afresh from the scene graph,
 * while framesOnScreen_ and framesSincePress_ carry over between frames and keep the bot from
 * pressing into a moving screen. launch() must come first, because it creates the harness that
 * running() dereferences.
 */
#include "PlayDriver.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "AppDelegate.h"
#include "Autoplay/GameSingletons.h"
#include "BallSprite.h"
#include "ClearLayer.h"
#include "DataHelper.h"
#include "GameLayer.h"
#include "GameScene.h"
#include "LatencyOffset.h"
#include "SelectItemLayer.h"
#include "SelectLayer.h"
#include "SoundManager.h"
#include "TitleLayer.h"
#include "Utils/GameViewHelper.h"
#include "Utils/MenuItemSpriteFrame.h"
#include "engine/actions/ActionCamera.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/TransitionScene.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

// Frames a screen must stay the same before the bot presses anything on it:
// slides, fades and the intro are over by then.
constexpr int kSettleFrames = 45;
// Tutorial panels take a tap every half second; a little more is safe.
constexpr int kTutorialTapFrames = 40;
// A fixed wall clock: the time-away bookkeeping then never fires by chance.
constexpr int32_t kClock = 1700000000;

// Takes half the node's own size in its local space and converts that to world space, so the place
// of its parents is accounted for. A 100 by 40 button gives the local point (50, 20).
engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
}

bool near(float a, float b) { return std::fabs(a - b) < 0.5f; }

// Answers null for a null node, for something that is not a menu item, and for one that is
// disabled or hidden, itself or through a disabled parent menu. press() ignores null, so callers
// can pass the result straight on.
engine::MenuItem* enabledItem(engine::Node* node) {
    auto* item = dynamic_cast<engine::MenuItem*>(node);
    if (!item || !item->isEnabled() || !item->isVisible()) return nullptr;
    auto* menu = dynamic_cast<engine::Menu*>(item->getParent());
    if (menu && !menu->isEnabled()) return nullptr;
    return item;
}

}  // namespace

// The seed is read from the member, not from the moved-from parameter. This relies on options_
// being declared before random_ in the class.
PlayDriver::PlayDriver(Options options) : options_(std::move(options)), random_(options_.seed) {}

// The application goes while the harness it was launched on still exists, and the singletons go
// last, after both users of them.
PlayDriver::~PlayDriver() {
    app_.reset();
    harness_.reset();
    GameSingletons::destroyAll();
}

// The random source, clock, store, resource root and audio backend are all set before the
// application's launch callback, so whatever it reads comes from the chosen places. Setting one of
// them later would let launch use the previous one.
bool PlayDriver::launch() {
    engine::Harness::Options frame;
    frame.frameSize = {640, 1136};
    harness_ = std::make_unique<engine::Harness>(frame);
    // Both callbacks draw from one generator, so a run depends on the seed and on the order of the
    // calls. The mask on the second keeps its value in 0 to 2147483647, never negative even where
    // long has 32 bits.
    harness_->setRandom([this] { return static_cast<uint32_t>(random_()); },
                        [this] { return static_cast<long>(random_() & 0x7fffffff); });
    harness_->setClock([] { return kClock; });
    GameViewHelper::resetCachesForTesting();

    if (!options_.storePath.empty()) {
        // The old instance is dropped before the path changes, so that the next getInstance()
        // builds one on the new path.
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setStoreFilePath(options_.storePath);
    }
    auto* files = engine::FileUtils::getInstance();
    files->setDefaultResourceRootPath(options_.resourceRoot);
    // The last argument of setenv is 0, so a driver name already in the environment is kept.
    if (options_.realAudio) {
        // Without a named driver SDL tries ALSA, which has no device here.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::SdlMixerAudioBackend>());
    } else {
        auto owned = std::make_unique<engine::NullAudioBackend>();
        // The raw pointer has to be taken before the move, which leaves owned null. It does not
        // own the backend, and it stays null when real audio is chosen.
        nullAudio_ = owned.get();
        engine::AudioEngine::getInstance()->setBackend(std::move(owned));
    }
    GameSingletons::resetGameState();
    app_ = std::make_unique<AppDelegate>();
    if (!app_->applicationDidFinishLaunching()) return false;
    // This frame bypasses frame(), so it is not counted in frames_.
    harness_->step();
    return true;
}

engine::Scene* PlayDriver::running() const { return harness_->director()->getRunningScene(); }

// Null while a transition runs, since the transition is then the running scene.
TitleLayer* PlayDriver::title() const { return dynamic_cast<TitleLayer*>(running()); }

GameScene* PlayDriver::match() const { return dynamic_cast<GameScene*>(running()); }

// The order of the checks matters. A transition is ruled out first, then come the scenes with a
// type or child of their own, and last the title scene, which holds the title, stage list, loading
// and detail screens and is split by camera height and panel position.
PlayDriver::Screen PlayDriver::screen() const {
    engine::Scene* scene = running();
    if (!scene) return Screen::None;
    if (dynamic_cast<engine::TransitionScene*>(scene)) return Screen::Transition;
    if (dynamic_cast<GameScene*>(scene)) return Screen::Match;
    if (dynamic_cast<ClearLayer*>(scene->getChildByTag(ClearLayer::kTagBackground))) return Screen::Result;
    TitleLayer* t = title();
    if (!t) return Screen::Other;
    SelectLayer* select = t->getSelectLayer();
    const float winHeight = harness_->director()->getWinSize().height;
    // The camera looks at y 0 for the title and one window height up for the select screens. With
    // a height of 960, a camera at 400 is still panning and gives Other. A missing camera counts
    // as 0, hence as the title.
    const float cameraY = t->getCamera() ? t->getCamera()->getCenter().y : 0;
    if (!select || near(cameraY, 0)) return Screen::Title;
    if (!near(cameraY, winHeight)) return Screen::Other;  // panning
    // Asked before the panels, because one of them may already stand at x 0 while the loading node
    // is up.
    if (select->getChildByTag(SelectLayer::kTagLoading)) return Screen::Loading;
    // The panels slide sideways and the one at x 0 is in view. In the middle of a slide neither
    // is, and the answer is Other.
    if (select->getDetail() && near(select->getDetail()->getPositionX(), 0)) return Screen::Detail;
    if (select->getStageList() && near(select->getStageList()->getPositionX(), 0)) return Screen::StageList;
    return Screen::Other;
}

const char* PlayDriver::screenName(Screen screen) {
    switch (screen) {
        case Screen::None:
            return "none";
        case Screen::Transition:
            return "transition";
        case Screen::Title:
            return "title";
        case Screen::StageList:
            return "stage list";
        case Screen::Loading:
            return "loading";
        case Screen::Detail:
            return "detail";
        case Screen::Match:
            return "match";
        case Screen::Result:
            return "result";
        case Screen::Other:
            return "other";
    }
    // Reached only by a value outside the enum. With no default label, the compiler can warn when
    // a new screen has no case.
    return "?";
}

// "Left" means matches already exited, not matches remaining: "on stage list for 50 frames after
// 900 frames, 1 matches left (1 won)".
std::string PlayDriver::describe() const {
    return std::string("on ") + screenName(screen()) + " for " + std::to_string(framesOnScreen_) +
           " frames after " + std::to_string(frames_) + " frames, " + std::to_string(matchesLeft_) +
           " matches left (" + std::to_string(matchesWon_) + " won)";
}

// Must run once per frame, before any decision. The first frame on a new screen counts as 0, so
// the 45 settle frames are reached on the 46th frame seen there.
void PlayDriver::noteScreen() {
    const Screen now = screen();
    if (now != lastScreen_) {
        lastScreen_ = now;
        framesOnScreen_ = 0;
    } else {
        ++framesOnScreen_;
    }
    // A match counts once its scene is no longer the one running.
    GameScene* scene = match();
    // A transition out of the match does not end it yet. The stored scene may already be
    // destroyed, so its address is only compared, never dereferenced.
    if (currentMatch_ && scene != currentMatch_ && now != Screen::Transition) {
        ++matchesLeft_;
        currentMatchWon_ ? ++matchesWon_ : ++matchesLost_;
        currentMatch_ = nullptr;
    }
    // A new scene starts out as not won, so a match left without a popup counts as lost.
    if (scene && scene != currentMatch_) {
        currentMatch_ = scene;
        currentMatchWon_ = false;
    }
    // Read again each frame while the popup is up, so the last reading decides the result.
    if (scene && scene->getGameLayer() && scene->getGameLayer()->getPopup())
        currentMatchWon_ = scene->getGameLayer()->getIsPopupWin();
}

// The first counter waits for the screen to come to rest, the second for an earlier press on the
// same screen to take effect. framesSincePress_ starts at 1000, so it does not hold back the first
// press.
bool PlayDriver::readyForPress() const {
    return framesOnScreen_ >= kSettleFrames && framesSincePress_ >= kSettleFrames;
}

// A null node leaves the counter alone, so the bot can try again on the very next frame.
void PlayDriver::press(const engine::Node* node) {
    if (!node) return;
    tapAt(centreOf(node));
    framesSincePress_ = 0;
}

void PlayDriver::tapAt(engine::Vec2 point) {
    // The finger came down as the frame just run was shown: the game judges a swing on it.
    const double at = harness_->director()->getFrameClockMs() + LatencyOffset::getMs();
    // Down and up share one stamp. With the frame clock at 5000 ms and an offset of 20, both are
    // sent as 5020.
    harness_->touchDown(point, 0, at);
    harness_->touchUp(point, 0, at);
}

// screen() answers Title when there is no select layer, so the stage list, loading and detail
// branches may use select without a null check.
void PlayDriver::decideOnTitle(TitleLayer* t, Screen now) {
    SelectLayer* select = t->getSelectLayer();
    if (goingBack_) {
        if (!readyForPress()) return;
        if (now == Screen::Detail) return pressOnDetail(select, select->getBackButton());
        if (now == Screen::StageList && !select->getStageList()->getChildren().empty())
            return press(enabledItem(
                select->getStageList()->getChildren().back()->getChildByTag(SelectLayer::kTagListBack)));
        // Elsewhere, such as during a pan or while loading, the way back is to wait.
        return;
    }
    switch (now) {
        case Screen::Title: {
            engine::Node* menu = t->getChildByTag(TitleLayer::kTagStartMenu);
            if (menu && readyForPress()) press(enabledItem(menu->getChildByTag(TitleLayer::kTagStartButton)));
            break;
        }
        case Screen::StageList: {
            if (!readyForPress() || !select->getStageList()) break;
            // The furthest open stage, as a player going for progress picks.
            const int stage = DataHelper::getInstance()->getStageUnlocked();
            // Stage buttons carry the stage number as their tag. If the one for the furthest stage
            // is not enabled, nothing is pressed and the next frame looks again.
            for (const auto& child : select->getStageList()->getChildren()) {
                auto* menu = dynamic_cast<engine::Menu*>(child.get());
                if (!menu) continue;
                for (const auto& item : menu->getChildren())
                    if (item->getTag() == stage && enabledItem(item.get())) return press(item.get());
            }
            break;
        }
        // Frames do not wait for real time, so the frame limit could run out before decoding ends.
        // At the default of 500 microseconds, 100 loading frames give the thread at least 50 ms.
        case Screen::Loading: {
            // The sheets decode on the loader's thread: give it real time.
            std::this_thread::sleep_for(std::chrono::microseconds(options_.loadingSleepMicros));
            engine::Node* loading = select->getChildByTag(SelectLayer::kTagLoading);
            engine::Node* menu = loading ? loading->getChildByTag(9) : nullptr;
            // Only the time since the last press counts here, not how long the loading screen has
            // been up.
            if (menu && framesSincePress_ >= kSettleFrames) press(enabledItem(menu->getChildByTag(10)));
            break;
        }
        case Screen::Detail:
            if (readyForPress()) pressOnDetail(select, select->getPlayButton());
            break;
        default:
            break;
    }
}

void PlayDriver::pressOnDetail(SelectLayer* select, engine::Node* wanted) {
    // The checkpoint question after a first win: no video, thanks.
    engine::Node* popup = select->getPopup();
    // A popup can exist while hidden, so it must also be visible before its answers are pressed.
    engine::Node* answers =
        popup && popup->isVisible() ? popup->getChildByTag(SelectLayer::kTagPopupMenu) : nullptr;
    if (answers && !answers->getChildren().empty()) return press(answers->getChildren().back().get());
    // Hints lock every button but the one they point at.
    for (engine::Node* button : std::initializer_list<engine::Node*>{
             wanted, select->getSaveButton(), select->getPowerButton(), select->getSlowButton()})
        if (engine::MenuItem* item = enabledItem(button)) return press(item);
}

// Handles three phases in order: before the start, with a popup up, and with the ball in play. The
// early returns keep the bot from swinging at a ball while a panel or popup waits.
void PlayDriver::decideInMatch(GameScene* scene) {
    GameLayer* layer = scene->getGameLayer();
    if (!layer) return;
    if (!scene->getIsGameStart()) {
        // The first match opens with tutorial panels that each take a tap.
        if (scene->getChildByTag(GameScene::kTagTutorialPanel) && scene->getIsTutMove() &&
            framesSincePress_ >= kTutorialTapFrames) {
            tapAt(centreOf(scene));
            framesSincePress_ = 0;
        }
        return;
    }
    if (layer->getPopup()) {
        if (framesSincePress_ < kSettleFrames) return;
        if (layer->getIsPanel1Waiting() || layer->getIsPanel2Waiting()) {
            tapAt(centreOf(scene));
            framesSincePress_ = 0;
            return;
        }
        if (SelectItemLayer* chance = layer->getItemChance()) {
            engine::Menu* boxes = chance->getBoxMenu();
            if (boxes && boxes->isEnabled() && !boxes->getChildren().empty())
                press(boxes->getChildren().front().get());
            // Returns even when no box can be pressed, so the popup menu is left alone while the
            // overlay exists.
            return;  // the overlay takes itself away
        }
        engine::Menu* menu = layer->getPopupMenu();
        if (menu && menu->isEnabled() && !menu->getChildren().empty())
            press(menu->getChildren().front().get());
        return;
    }
    BallSprite* ball = layer->getBallSprite();
    const bool tapOpen = ball && layer->getIsTap() && layer->getIsStartSession();
    // Counts a pitch only when the tap window opens: closed, open, open, closed, open makes two
    // pitches.
    if (tapOpen && !tapWasOpen_) ++pitches_;
    tapWasOpen_ = tapOpen;
    if (!tapOpen) return;
    const int n = options_.missEveryNthPitch;
    // With 3, pitches 3, 6 and 9 get no tap. The count runs on across matches.
    if (n > 0 && pitches_ % n == 0) return;
    // The ball comes down through the bands: tap on the first frame it is in
    // the perfect band or below it, still inside the hitting zone.
    const int zone = ball->getTag();
    // Relies on the zone values rising as the ball falls. A range is used because a frame may step
    // past the perfect band. ballTaps_ counts taps sent, whatever the game makes of them.
    if (zone >= GameLayer::kZonePerfect && zone <= GameLayer::kZoneLittleLate) {
        tapAt(engine::Vec2(100, 100));
        ++ballTaps_;
    }
}

void PlayDriver::decideOnResult() {
    if (!readyForPress()) return;
    auto* result = dynamic_cast<ClearLayer*>(running()->getChildByTag(ClearLayer::kTagBackground));
    if (!result) return;
    // The stage-select button leads to the stage list in every presentation.
    if (engine::Menu* menu = result->getMainMenu(); menu && !menu->getChildren().empty())
        return press(menu->getChildren().back().get());
    // Used only when the main menu is absent or empty.
    if (engine::Menu* menu = result->getTitleMenu(); menu && !menu->getChildren().empty())
        press(menu->getChildren().front().get());
}

void PlayDriver::frame() {
    noteScreen();
    const Screen now = screen();
    if (TitleLayer* t = title()) {
        decideOnTitle(t, now);
    } else if (GameScene* scene = match()) {
        decideInMatch(scene);
    } else if (now == Screen::Result) {
        decideOnResult();
    }
    harness_->step();
    ++frames_;
    // Counted after the step, so the frame of a press ends at 1 and the 45th frame after it may
    // press again.
    ++framesSincePress_;
}

// The limit is in game time, not real time. If it comes to 180 frames, done() is asked up to 181
// times, the last after the final frame. When it holds at once, no frame runs.
bool PlayDriver::playUntil(const std::function<bool()>& done, float maxSeconds) {
    const int64_t frames = engine::Harness::framesFor(maxSeconds);
    for (int64_t i = 0; i < frames; ++i) {
        if (done()) return true;
        frame();
    }
    return done();
}

// Only decideOnTitle() looks at goingBack_, so in a match or on the result screen the bot still
// plays forward. The flag is cleared on failure too, or later play would keep going back.
bool PlayDriver::backToTitle(float maxSeconds) {
    goingBack_ = true;
    const bool reached = playUntil([this] { return screen() == Screen::Title; }, maxSeconds);
    goingBack_ = false;
    return reached;
}

// Each match has its own time limit, which includes the menus on the way to it. With 3 left and a
// count of 2 the target is 5, and the loop waits for the 4th and then the 5th. A count of 0
// succeeds at once.
bool PlayDriver::playMatches(int count, float maxSecondsPerMatch) {
    const int target = matchesLeft_ + count;
    for (int n = matchesLeft_; n < target; n = matchesLeft_) {
        if (!playUntil([&] { return matchesLeft_ > n; }, maxSecondsPerMatch)) return false;
    }
    return true;
}
