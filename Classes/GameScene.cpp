/*
 * Builds the match screen, moves it from its opening transition through play to its exit, and
 * turns damage into a draining gauge. Once the transition ends, either the tutorial panels or a
 * short delay lead to gameStart, which starts the match layer and enables the pause button. The
 * layer reports back through isWin, setPercent, matchDecided and gameEnd, and is itself looked up
 * by tag on each use. Leaving goes through replaceWithFade, with isGameOver_ keeping gameEnd from
 * choosing a next scene twice.
 */
#include "GameScene.h"

#include <cstdio>

#include "DataHelper.h"
#include "GameKeys.h"
#include "GameLayer.h"
#include "InputLayer.h"
#include "Screens.h"
#include "SoundManager.h"
#include "Utils/GameViewHelper.h"
#include "Utils/MenuItemSpriteFrame.h"
#include "bridge/NativeInterface.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/TransitionScene.h"
#include "engine/io/UserDefault.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ProgressTimer.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Director;
using engine::RefPtr;
using engine::Sequence;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

namespace {
// Shares of the gauge are summed in float: a run of hits that takes exactly
// the pitcher's hit points can leave a residue of a few millionths.
constexpr float kEmptyGauge = 0.001f;

void playButtonSound() { SoundManager::getInstance()->playSound("SE_Button2.mp3", false, 1.0f, 0.0f, 1.0f); }

// May return null after logging; replaceWithFade then does nothing, so callers pass the result on
// unchecked.
RefPtr<engine::Scene> makeTitleScene() {
    RefPtr<engine::Scene> scene = Screens::title(true, true);
    if (!scene) engine::logAt(engine::LogPriority::Error, "GameScene", "no title scene to return to");
    return scene;
}
}  // namespace

RefPtr<GameScene> GameScene::sceneWithGameMode(GameMode mode) { return createWithGameMode(mode); }

// Gives null when any part of the setup fails, so a half-built scene is never handed out.
RefPtr<GameScene> GameScene::createWithGameMode(GameMode mode) {
    RefPtr<GameScene> scene = retained(new GameScene());
    if (!scene->initWithGameMode(mode)) return nullptr;
    return scene;
}

GameScene::~GameScene() = default;

// Children are built from the back of the setup to the match layer, and the pointers kept in
// members are plain ones: the scene's child tree holds the objects. A missing bar, label or layer
// fails the whole setup.
bool GameScene::initWithGameMode(GameMode mode) {
    if (!Scene::init()) return false;
    gameMode_ = mode;
    score_ = 0;
    isGameStart_ = false;
    isGameOver_ = false;

    const Size win = Director::getInstance()->getWinSize();
    const Vec2 ratio = GameViewHelper::scaleRatio();

    auto gaugeFrame = Sprite::createWithSpriteFrameName("main_frame_gauge_empty.png");
    gaugeFrame->setAnchorPoint(Vec2(0, 1));
    gaugeFrame->setPosition(10, win.height - 5);
    addChild(gaugeFrame, kTagGaugeFrame, kTagGaugeFrame);
    const Size frameSize = gaugeFrame->getContentSize();

    auto bar =
        engine::ProgressTimer::create(Sprite::createWithSpriteFrameName("main_frame_gauge_percent.png"));
    if (!bar) return false;
    // With a change rate of 1 across and 0 up, the percentage alters only the bar's width.
    bar->setType(engine::ProgressTimer::Type::BAR);
    bar->setBarChangeRate(Vec2(1, 0));
    // The bar shrinks towards its left end.
    bar->setMidpoint(Vec2(0, 0));
    bar->setPercentage(100);
    bar->setAnchorPoint(Vec2(1, 0.5f));
    bar->setPosition(frameSize.width - 7.5f, frameSize.height * 0.5f);
    gaugeFrame->addChild(bar, kTagGaugeBar, kTagGaugeBar);
    gaugeBar_ = bar.get();
    // Both ends of the drain start at the full 100, so nothing is left to animate until setPercent
    // is called.
    percentNow_ = percentTarget_ = bar->getPercentage();

    char name[64];
    // Picture names count from 1 while the selected stage counts from 0: stage 0 loads
    // main_league_name_1.png.
    snprintf(name, sizeof name, "main_league_name_%d.png", DataHelper::getInstance()->getStageSelected() + 1);
    auto league = Sprite::createWithSpriteFrameName(name);
    league->setAnchorPoint(Vec2(0, 0.5f));
    league->setPosition(5.5f, frameSize.height * 0.5f);
    gaugeFrame->addChild(league, kTagLeagueName, kTagLeagueName);

    const engine::Rect frameBox = gaugeFrame->getBoundingBox();
    auto hitLabel = engine::Label::createWithBMFont("main_font_score_new-export2x.fnt", "",
                                                    engine::TextHAlignment::CENTER);
    if (!hitLabel) return false;
    hitLabel->setAnchorPoint(Vec2(0, 0));
    hitLabel->setPosition(frameBox.getMaxX() + 5, frameBox.getMinY());
    hitLabel->setScale(ratio.y * 0.5f);
    // Blinks without end, 0.15 s shown and 0.15 s hidden; code that reports damage only has to
    // change the text.
    hitLabel->runAction(engine::RepeatForever::create(Sequence::create(
        engine::Show::create(), DelayTime::create(0.15f), engine::Hide::create(), DelayTime::create(0.15f))));
    // The distance label gets this same tag, so a tag lookup cannot tell the two apart. Reach them
    // through hitLabel_ and distanceLabel_.
    addChild(hitLabel, kTagLabels, kTagLabels);
    hitLabel_ = hitLabel.get();

    auto pauseButton = MenuItemSpriteFrame::createGrey("main_frame_pause.png",
                                                       [this](engine::Ref* sender) { pauseTouched(sender); });
    pauseButton->setAnchorPoint(Vec2(1, 1));
    pauseButton->setPosition(win.width - 10, win.height - 5);
    pauseButton->setScale(ratio.y);
    auto pauseMenu = engine::Menu::create(pauseButton);
    pauseMenu->setPosition(0, 0);
    // Stays off through the transition and the opening tutorial panels; gameStart turns it on.
    pauseMenu->setEnabled(false);
    addChild(pauseMenu, kTagPauseMenu, kTagPauseMenu);

    char distance[32];
    snprintf(distance, sizeof distance, "%dm", 0);
    auto distanceLabel = engine::Label::createWithBMFont("main_font_score-export2x.fnt", distance);
    if (!distanceLabel) return false;
    distanceLabel->setAnchorPoint(Vec2(1, 0));
    distanceLabel->setPosition(win.width - 5, 60);
    distanceLabel->setScale(ratio.y);
    addChild(distanceLabel, kTagLabels, kTagLabels);
    distanceLabel_ = distanceLabel.get();

    auto layer = GameLayer::create();
    if (!layer) return false;
    addChild(layer, kTagGameLayer, kTagGameLayer);
    return true;
}

// Null when no child carries the tag or the child is of another type, which is why callers test
// the result.
GameLayer* GameScene::getGameLayer() const { return dynamic_cast<GameLayer*>(getChildByTag(kTagGameLayer)); }

InputLayer* GameScene::getInputLayer() const {
    GameLayer* layer = getGameLayer();
    return layer ? layer->getInputLayer() : nullptr;
}

engine::Menu* GameScene::getPauseMenu() const {
    return dynamic_cast<engine::Menu*>(getChildByTag(kTagPauseMenu));
}

void GameScene::onEnter() {
    Scene::onEnter();
    onSceneEnter(0);
}

void GameScene::onEnterTransitionDidFinish() {
    Scene::onEnterTransitionDidFinish();
    if (DataHelper::getInstance()->getIsShowTutorial()) {
        runAction(CallFunc::create([this] { gameTapStart(); }));
        isTutorial_ = true;
        // The queued action runs later than this line, so gameTapStart still gets to set the flag
        // to false while its panel slides in.
        isTutMove_ = true;
        return;
    }
    isTutorial_ = false;
    SoundManager::getInstance()->playSound("SE_PlayBall1.mp3", false, 1.0f, 0.0f, 1.0f);
    runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] {
                                   SoundManager::getInstance()->playBackgroundMusic("BGM_InGame2.mp3", true);
                                   gameStart();
                               })));
    // Without the tutorial the touch layer does not wait for start taps.
    if (InputLayer* input = getInputLayer()) input->setIsTapStart(true);
    // The match layer ignores taps while this is false, so it has to be set on the path without
    // panels too.
    isTutMove_ = true;
}

// --- tutorial panels -----------------------------------------------------------

void GameScene::addTutorialPanel(const char* textFrame) {
    const Size win = Director::getInstance()->getWinSize();
    auto panel = Sprite::createWithSpriteFrameName("main_tutorial_back.png");
    // Starts centred one and a half screen widths across, which is beyond the right edge, and
    // slides to the middle.
    panel->setPosition(win.width * 1.5f, win.height * 0.65f);
    addChild(panel, kTagTutorialPanel, kTagTutorialPanel);
    auto text = Sprite::createWithSpriteFrameName(textFrame);
    const Size panelSize = panel->getContentSize();
    text->setPosition(panelSize.width * 0.5f, panelSize.height * 0.5f);
    panel->addChild(text);

    // Taps are held off for the 0.375 s slide plus 0.5 s of reading time, 0.875 s in all. The
    // sequence that lifts the block runs on the panel, so removing the panel earlier would leave
    // the flag false.
    isTutMove_ = false;
    panel->runAction(
        Sequence::create(engine::MoveTo::create(0.375f, Vec2(win.width * 0.5f, win.height * 0.65f)),
                         DelayTime::create(0.5f), CallFunc::create([this] { isTutMove_ = true; })));
}

void GameScene::gameTapStart() { addTutorialPanel("main_tutorial_text_1.png"); }

void GameScene::gameTapStart2() {
    // Has to come before the new children are added, since they carry the same tags and would be
    // removed with the old ones.
    removeTutorial();
    auto* frame = getChildByTag(kTagGaugeFrame);
    auto highlight = Sprite::createWithSpriteFrameName("main_frame_gauge_tutorial.png");
    if (frame) {
        const engine::Rect box = frame->getBoundingBox();
        highlight->setPosition(box.getMidX(), box.getMidY());
    }
    highlight->runAction(engine::RepeatForever::create(
        Sequence::create(engine::FadeOut::create(0.25f), engine::FadeIn::create(0.25f))));
    // Order 8 puts the highlight just behind the gauge frame at 9, while the shared tag lets
    // removeTutorial find it.
    addChild(highlight, kZGaugeHighlight, kTagTutorialExtra);
    addTutorialPanel("main_tutorial_text_2.png");
}

// Called by the match layer when it has paused itself and the ball. The panel and finger belong to
// the scene, so they keep moving meanwhile.
void GameScene::gameTapStart3() {
    addTutorialPanel("main_tutorial_text_3.png");
    auto* panel = getChildByTag(kTagTutorialPanel);
    auto finger = Sprite::createWithSpriteFrameName("main_tutorial_finger.png");
    finger->setAnchorPoint(Vec2(0, 1));
    // The panel only slides sideways, so its bottom edge is already final.
    finger->setPosition(panel->getContentSize().width * 0.5f, panel->getBoundingBox().getMinY() - 20);
    finger->runAction(engine::RepeatForever::create(
        Sequence::create(engine::ScaleTo::create(0.5f, 1.35f), engine::ScaleTo::create(0.5f, 1.0f))));
    addChild(finger, kTagTutorialExtra, kTagTutorialExtra);
}

// Loops until the lookup finds nothing, so several children under one tag all go, and a call with
// no panel up does nothing. Passing true also stops their running actions.
void GameScene::removeTutorial() {
    while (Node* panel = getChildByTag(kTagTutorialPanel)) removeChild(panel, true);
    while (Node* extra = getChildByTag(kTagTutorialExtra)) removeChild(extra, true);
}

// --- start and end -------------------------------------------------------------

void GameScene::gameStart() {
    removeTutorial();
    // The path without the tutorial has already played this sound and started the music.
    // isTutorial_ is left set here, because the match layer needs it to bring up the third panel
    // during the first pitch.
    if (DataHelper::getInstance()->getIsShowTutorial()) {
        SoundManager::getInstance()->playSound("SE_PlayBall1.mp3", false, 1.0f, 0.0f, 1.0f);
        runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([] {
                                       SoundManager::getInstance()->playBackgroundMusic("BGM_InGame2.mp3",
                                                                                        true);
                                   })));
        // Stored as play starts, so leaving the match midway does not undo it.
        engine::UserDefault::getInstance()->setBoolForKey(GameKeys::kIsFirstTut, false);
    }
    setPauseMenuEnabled(true);
    // The pause button already works during this wait. The flag is set last, after the layer has
    // started, and opens the gate in update.
    runAction(Sequence::create(DelayTime::create(1.5f), CallFunc::create([this] {
                                   scheduleUpdate();
                                   schedule([this](float dt) { clockUpdate(dt); }, 1.0f / 60.0f,
                                            "clockUpdate");
                                   if (GameLayer* layer = getGameLayer()) layer->gameStart();
                                   isGameStart_ = true;
                               })));
}

void GameScene::update(float dt) {
    if (!isGameStart_ || isGameOver_) return;
    Scene::update(dt);
}

void GameScene::clockUpdate(float) {}

// Only the first call acts. titleTouched sets the same flag when it abandons a match, so a late
// call from the layer cannot replace the scene again.
void GameScene::gameEnd(bool cleared) {
    if (isGameOver_) return;
    isGameOver_ = true;
    setPauseMenuEnabled(false);
    SoundManager::getInstance()->stopBackgroundMusic();
    RefPtr<engine::Scene> next;
    if (cleared) {
        next = Screens::stageClear(gameMode_, score_, true);
        if (!next) engine::logAt(engine::LogPriority::Error, "GameScene", "no result scene to go to");
    } else {
        next = makeTitleScene();
    }
    replaceWithFade(next);
}

void GameScene::matchDecided() { setPauseMenuEnabled(false); }

// Asks the layer each time and keeps no copy, so the two cannot disagree; without a layer the
// answer is false.
bool GameScene::isMatchDecided() const {
    GameLayer* layer = getGameLayer();
    return layer && layer->getIsDecided();
}

// On null the current scene stays up.
void GameScene::replaceWithFade(RefPtr<engine::Scene> next) {
    if (!next) return;
    Director::getInstance()->replaceScene(engine::TransitionFade::create(0.3f, next));
}

// --- pause menu ----------------------------------------------------------------

void GameScene::pauseTouched(engine::Ref*) {
    playButtonSound();
    pauseGame(false);
}

void GameScene::pauseGame(bool loadingMode) {
    onSceneEnter(4);
    // A second call while the menu is open adds no second menu.
    if (!getChildByTag(kTagPauseLayer)) {
        RefPtr<engine::Node> pauseLayer = Screens::pauseMenu(this, loadingMode);
        if (pauseLayer)
            addChild(pauseLayer, kTagPauseLayer, kTagPauseLayer);
        else
            engine::logAt(engine::LogPriority::Error, "GameScene", "no pause menu to show");
    }
    // Both are switched off so that taps meant for the menu reach neither the pause button nor the
    // bat. restartTouched reverses these steps.
    setPauseMenuEnabled(false);
    setTouchLayerEnabled(false);
    Director::getInstance()->pause();
    SoundManager::getInstance()->pauseBackgroundMusic();
}

void GameScene::restartTouched() {
    playButtonSound();
    Director::getInstance()->resume();
    SoundManager::getInstance()->resumeBackgroundMusic();
    // A pause menu opened in the frame the match was decided gives no pause back.
    setPauseMenuEnabled(!isMatchDecided());
    setTouchLayerEnabled(true);
}

void GameScene::titleTouched() {
    playButtonSound();
    if (isMatchDecided()) {
        // Won or lost already: leave as the popup's close would, so a stage
        // clear still reaches the result screen and the next stage's loading.
        Director::getInstance()->resume();
        // Must run while isGameOver_ is still false, or gameEnd would return at once; that is why
        // this branch leaves before the flag is set below.
        GameLayer* layer = getGameLayer();
        gameEnd(layer && layer->getIsStageCleared());
        return;
    }
    // The pitch on its way would still meet the bat during the fade and record
    // a win the player left before seeing.
    if (GameLayer* layer = getGameLayer()) layer->abandonMatch();
    // Drops delayed steps still queued on the scene, such as the start of play or a pending win,
    // along with the gauge's drain.
    stopAllActions();
    unscheduleAllCallbacks();
    isGameOver_ = true;
    // The director was paused by pauseGame, and the fade needs it running to advance.
    Director::getInstance()->resume();
    replaceWithFade(makeTitleScene());
}

void GameScene::moreAppsTouched() {
    playButtonSound();
    launchWebView("appinfo");
    reportFlurryWithEvent("P_HOUSEAD_APPS");
}

void GameScene::setPauseMenuEnabled(bool enabled) {
    if (engine::Menu* menu = getPauseMenu()) menu->setEnabled(enabled);
}

void GameScene::setTouchLayerEnabled(bool enabled) {
    if (InputLayer* input = getInputLayer()) input->setTouchEnabled(enabled);
}

// --- HP gauge --------------------------------------------------------------------

void GameScene::setPercent(float p) {
    // Damage is taken from what the bar shows now, the same figure isWin tests.
    percentNow_ = gaugeBar_ ? gaugeBar_->getPercentage() : 0;
    percentTarget_ = percentNow_ - p;
    // The tiny interval means a step on every frame. The callback runs after this method returns,
    // so it sees the target as corrected to 0 below.
    schedule([this](float dt) { animationPercentSchedule(dt); }, 0.00001f, "animationPercentSchedule");
    if (percentTarget_ <= kEmptyGauge) {
        percentTarget_ = 0;
        GameLayer* layer = getGameLayer();
        if (layer) {
            layer->setIsGameOver(true);
            layer->decideWin();
        }
        // The win is decided at once but played out 0.5 s later, giving the gauge time to empty: a
        // full bar needs 20 steps of 5, about a third of a second at 60 frames a second. The layer
        // is looked up afresh when the delay ends.
        runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] {
                                       if (GameLayer* l = getGameLayer()) l->gameWin();
                                   })));
    }
}

// Takes 5 points off per call, then writes the exact target and unschedules itself. From 100 with
// a hit of 10 the bar shows 95, then 90, and the third call ends the drain.
void GameScene::animationPercentSchedule(float) {
    if (!gaugeBar_) return;
    if (percentNow_ > percentTarget_) {
        percentNow_ -= 5;
        gaugeBar_->setPercentage(percentNow_);
        return;
    }
    gaugeBar_->setPercentage(percentTarget_);
    unschedule("animationPercentSchedule");
}

// Only asks and changes nothing. It shares setPercent's threshold, so a hit judged winning here
// also takes the winning branch there: with the bar at 20, a hit of 20 wins and one of 19 leaves 1
// and does not.
bool GameScene::isWin(float p) const { return gaugeBar_ && gaugeBar_->getPercentage() - p <= kEmptyGauge; }
