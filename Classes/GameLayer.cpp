// Match layer: building the ball park and the figures, the per-frame step
// and the pitch cycle.
#include "GameLayer.h"

#include <cstdio>

#include "BallSprite.h"
#include "DataHelper.h"
#include "EnemySprite.h"
#include "GameScene.h"
#include "InputLayer.h"
#include "PitchPath.h"
#include "PlayerSprite.h"
#include "SoundManager.h"
#include "Utils/GameViewHelper.h"
#include "Utils/RandomHelper.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Label.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Director;
using engine::RefPtr;
using engine::Sequence;
using engine::Size;
using engine::Vec2;

namespace {
Size winSize() { return Director::getInstance()->getWinSize(); }

// The pattern must hold exactly one int conversion, such as "%dm". Text past 127 characters is
// cut, and the result is still terminated.
std::string format(const char* pattern, int n) {
    char text[128];
    snprintf(text, sizeof text, pattern, n);
    return text;
}

// How long after the throw the batter swings, relative to the flight time.
float swingDelayFactor(PitchPath path) {
    // The result multiplies speedBall_ in startSession: at speedBall_ 1.7 a SwingRight pitch gives
    // 2.04 s and a straight one 1.275 s, before the fixed delays added there. A path without a
    // case of its own takes the 0.75 of the default.
    switch (path) {
        case PitchPath::SwingRight:
        case PitchPath::Rise:
            return 1.2f;
        case PitchPath::SwingLeft:
            return 1.1f;
        case PitchPath::Hop:
        case PitchPath::Giant:
            return 0.9f;
        case PitchPath::Snake:
            return 1.165f;
        case PitchPath::Zigzag:
            return 1.0f;
        case PitchPath::Pause:
            return 1.15f;
        case PitchPath::Swell:
            return 0.85f;
        case PitchPath::Grow:
            return 1.05f;
        default:  // straight, fast then slow, vanish, decoys, the two crossings
            return 0.75f;
    }
}
}  // namespace

RefPtr<GameLayer> GameLayer::create() { return engine::makeInitialized<GameLayer>(); }

GameLayer::~GameLayer() = default;

// A false return means the layer is unusable, so the later methods use the three figure pointers
// without testing them. The order matters: the overhang from the park's build is needed by the
// outfield and the camera, and the catcher step also needs the batter's bounding box.
bool GameLayer::init() {
    if (!Node::init()) return false;
    const Size win = winSize();
    const Vec2 c(win.width / 2, win.height / 2);
    const float s = GameViewHelper::scaleRatio().y;
    const float b = GameViewHelper::getBGScaleRate().y;

    setContentSize(win);

    DataHelper* data = DataHelper::getInstance();
    const int stage = data->getStageSelected();
    // The level table is flat, five records to a stage: stage 2 with three matches behind it gives
    // 2 * 5 + 3 = 13.
    const int matchIndex = stage * DataHelper::kMatchesPerStage + data->getMatchByStage(stage);
    // level_ is this layer's own copy, so raising its hit points below leaves the shared table as
    // it was.
    level_ = data->getLevelModelAt(matchIndex);
    if (level_.getHP() <= 0) {
        // Broken data: a pitcher without hit points would make every share of the gauge infinite.
        engine::logAt(engine::LogPriority::Warning, "GameLayer", "level %d has %d hit points, using 1",
                      matchIndex, level_.getHP());
        level_.setHP(1);
    }
    data->setCurrentMatch(matchIndex);
    data->setIsMove(false);

    auto input = InputLayer::create();
    if (!input) return false;
    addChild(input, 1, kTagInputLayer);
    input->setTouchEnabled(true);
    input->setTouchDelegate(this);

    const float fieldOverhang = park_.build(*this, stage);

    auto player = PlayerSprite::create();
    if (!player) {
        engine::logAt(engine::LogPriority::Error, "GameLayer", "the batter could not be built");
        return false;
    }
    player->setAnchorPoint(Vec2(0.5f, 0));
    player->setPosition(c.x - 25 * b, 100 * s);
    player->setScale(s);
    addChild(player, kTagPlayer, kTagPlayer);
    playerSprite_ = player.get();

    auto enemy = EnemySprite::create(data->getEnemyId());
    if (!enemy) {
        engine::logAt(engine::LogPriority::Error, "GameLayer", "pitcher %d could not be built",
                      data->getEnemyId());
        return false;
    }
    enemy->setAnchorPoint(Vec2(0.5f, 0));
    enemy->setPosition(c.x, 455 * s);
    // Set from level_ after the correction above; damagePercent later reads the hit points back
    // from the pitcher, not from level_.
    enemy->setHP(level_.getHP());
    enemy->setScale(s);
    addChild(enemy, kTagEnemy, kTagEnemy);
    enemySprite_ = enemy.get();

    auto ball = BallSprite::createWithModel(level_);
    if (!ball) {
        engine::logAt(engine::LogPriority::Error, "GameLayer", "the ball could not be built");
        return false;
    }
    ball->setAnchorPoint(Vec2(0.5f, 0.5f));
    ball->setPosition(c.x, enemy->getPositionY());
    ball->setVisible(false);
    ball->setBallDelegate(this);
    ball->setScale(s);
    addChild(ball, kTagBall, kTagBall);
    ballSprite_ = ball.get();

    // Built only now because the lower edge of the batter's box is an input, which is known once
    // the batter has been scaled and placed.
    park_.buildCatcherAndOutfield(*this, stage, fieldOverhang, playerSprite_->getBoundingBox().getMinY());

    camera_.setPark(fieldOverhang, park_.getTopStand());
    camera_.attachTo(*this);

    runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] { playItemEffect(); })));
    return true;
}

// Null while the layer has no parent or its parent is some other kind of node, so callers test the
// result before using it.
GameScene* GameLayer::getGameScene() const { return dynamic_cast<GameScene*>(getParent()); }

InputLayer* GameLayer::getInputLayer() const {
    return dynamic_cast<InputLayer*>(getChildByTag(kTagInputLayer));
}

// Clearing isGameStart_ makes the next update open a fresh first pitch instead of carrying on with
// the cycle.
void GameLayer::onEnter() {
    Node::onEnter();
    isGameStart_ = false;
    isGameOver_ = false;
}

// The two items are tested independently: with both active, both effects start and the sound is
// requested twice.
void GameLayer::playItemEffect() {
    DataHelper* data = DataHelper::getInstance();
    if (data->getIsPower()) {
        playerSprite_->playEffect();
        SoundManager::getInstance()->playSound("SE_ITEMef.mp3", false, 1.0f, 0.0f, 1.0f);
    }
    if (data->getIsSlow()) {
        enemySprite_->playEffect();
        SoundManager::getInstance()->playSound("SE_ITEMef.mp3", false, 1.0f, 0.0f, 1.0f);
    }
}

// Only starts the per-frame step. The first pitch is thrown by the first update, which finds
// isGameStart_ still false.
void GameLayer::gameStart() { scheduleUpdate(); }

void GameLayer::gameEnd() {
    unscheduleUpdate();
    if (GameScene* scene = getGameScene()) scene->gameEnd(false);
}

// --- per-frame step ------------------------------------------------------------

void GameLayer::update(float dt) {
    // The opening frame only sets up the pitch and returns, so its dt is not added to the total
    // timer.
    if (!isGameStart_) {
        isGameStart_ = true;
        prepareSession();
        startSession();
        return;
    }
    DataHelper* data = DataHelper::getInstance();
    data->setTotalTimer(data->getTotalTimer() + dt);

    catchBall();

    // Heights are stored as a fraction of the pitch height together with the frame clock, so a tap
    // can be judged by its time. This runs before tagBall, and only while the thrown ball has not
    // been returned.
    if (!isReturn_ && isStartSession_)
        swing_.recordBall(engine::Director::getInstance()->getFrameClockMs(),
                          ballSprite_->getPositionY() / GameViewHelper::pitchHeight());
    if (!isReturn_ && swing_.isOpen()) {
        tagBall();
        // Decoys are released once per pitch, when the ball drops below half the pitch height plus
        // 50 scaled units; createEffectBalls clears the flag that this test reads.
        if (pathType_ == PitchPath::Decoys && ballSprite_->getIsEffectBalls() &&
            ballSprite_->getPositionY() <
                0.5f * GameViewHelper::pitchHeight() + 50 * GameViewHelper::scaleRatio().y)
            createEffectBalls();
    }
    // Once the game is over the camera no longer follows the ball, though the timer and the
    // catcher's step above still run.
    if (isGameOver_) return;
    followBall();
}

void GameLayer::catchBall() { park_.catchBall(*ballSprite_); }

void GameLayer::followBall() {
    if (!isStartSession_ || !isReturn_) return;
    camera_.follow(ballSprite_->getPosition(), swing_.getDirection());
}

// --- pitch cycle -----------------------------------------------------------------

int GameLayer::getPathType() {
    DataHelper* data = DataHelper::getInstance();
    // The choice depends on speedBall_, so the speed of the pitch must be drawn before this is
    // called.
    return choosePathType(level_, speedBall_, data->getSpeeds(), data->getStageSelected(), data->getIsSlow());
}

void GameLayer::createEffectBalls() {
    releaseDecoyBalls(this, ballSprite_->getPositionY(), speedBall_);
    ballSprite_->setIsEffectBalls(false);
}

void GameLayer::prepareSession() {
    if (isGameOver_) return;
    const Size win = winSize();
    DataHelper* data = DataHelper::getInstance();

    // Weighted draw: the first class whose running sum reaches r wins. With weights 20, 30, 50 and
    // r = 45 the sums are 20, then 50, so class 1 is taken. A leading weight of zero is never
    // chosen, since r is at least 1. If no sum reaches r, class 0 stays.
    const int r = RandomHelper::getRandInt(1, 99);
    const std::vector<int> weights = level_.getSpeedRate();
    int speedClass = 0;
    long long sum = 0;  // wide: the weights' sum is checked when the table is read, setters are not
    for (size_t k = 0; k < weights.size() && k < LevelModel::kSpeedCount; ++k) {
        sum += weights[k];
        if (sum >= r) {
            speedClass = static_cast<int>(k);
            break;
        }
    }
    speedBall_ = data->getSpeedAt(speedClass);

    playerSprite_->playAnimationStay();
    enemySprite_->playAnimationStay();
    pathType_ = pitchPathFromNumber(getPathType());

    ballSprite_->setPosition(win.width / 2, enemySprite_->getPositionY());
    ballSprite_->setScale(1.0f);
    // The open window and the cleared isReturn_ together let update record and tag the ball again
    // for this pitch.
    swing_.openWindow();
    isReturn_ = false;
    park_.getCatcher()->setPositionX(win.width / 2);
}

// Call prepareSession first: the throw uses the speedBall_ and pathType_ it chose. isGameOver_ is
// not tested here, so returnDone tests it before calling.
void GameLayer::startSession() {
    const Size win = winSize();
    setDistanceText(0);
    clearHitText();
    park_.setStandsPaused(true);
    isStartSession_ = true;

    enemySprite_->playAnimationThrow();
    ballSprite_->playAnimationGo(speedBall_, static_cast<int>(pathType_));
    ballSprite_->setColorBall(engine::Color3B::white());

    const float f = swingDelayFactor(pathType_);
    // Clears whatever sequence the layer still runs, so that two pitches never overlap. It has to
    // come before the runAction below, which it would otherwise cancel.
    stopAllActions();
    moveCamera(Vec2(win.width / 2, win.height / 2));
    // For a straight pitch at speedBall_ 1.7: 1.275 + 0.15 puts the swing at 1.425 s, the tap
    // window closes at 1.475 s and the outcome is decided at 1.5 s. The window must close before
    // the outcome reads the judge's result.
    runAction(Sequence::create(DelayTime::create(speedBall_ * f), DelayTime::create(0.15f),
                               CallFunc::create([this] { playerSprite_->playAnimationSwing(); }),
                               DelayTime::create(0.05f), CallFunc::create([this] { closeTapWindow(); }),
                               DelayTime::create(0.025f), CallFunc::create([this] { outcome(); })));
}

void GameLayer::setDistanceText(int metres) {
    GameScene* scene = getGameScene();
    if (scene && scene->getDistanceLabel()) scene->getDistanceLabel()->setString(format("%dm", metres));
}

void GameLayer::clearHitText() {
    GameScene* scene = getGameScene();
    if (scene && scene->getHitLabel()) scene->getHitLabel()->setString("");
}

void GameLayer::animationDistanceSchedule(float) {
    const int distance = swing_.getDistance();
    // Counts up by 2 per call. The closing call writes the exact distance, so an odd one also ends
    // right: for 5 the label shows 2, 4, 6 and then 5.
    if (distanceCount_ < distance) {
        distanceCount_ += 2;
        setDistanceText(distanceCount_);
        return;
    }
    setDistanceText(distance);
    unschedule("animationDistanceSchedule");
}

float GameLayer::damagePercent(int damage) const {
    // A missing pitcher or non-positive hit points count as 1, which avoids a division by zero.
    // The casts keep the fraction: 30 damage against 120 hit points gives 25.0.
    int hp = enemySprite_ ? enemySprite_->getHP() : 0;
    if (hp <= 0) hp = 1;
    return static_cast<float>(damage) / static_cast<float>(hp) * 100.0f;
}

// Closes one pitch and queues the next: after 2 s the view, labels and poses are reset, and 1 s
// later a new pitch begins.
void GameLayer::returnDone() {
    GameScene* scene = getGameScene();
    // A hit that emptied the gauge was applied at the outcome and the win is
    // already under way; reporting it again would restart the win sequence.
    if (scene && !gaugeTookHit_) scene->setPercent(damagePercent(swing_.getDamage()));
    park_.setStandsPaused(false);
    if (scene && scene->getHitLabel()) scene->getHitLabel()->setString(format("-%d", swing_.getReadout()));

    const Size win = winSize();
    runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([this, win] {
                                   moveCamera(Vec2(win.width / 2, win.height / 2));
                                   // Tested here and again a second later, because the match can
                                   // end during either wait; the camera has returned to the centre
                                   // by then in any case.
                                   if (isGameOver_) return;
                                   setDistanceText(0);
                                   clearHitText();
                                   enemySprite_->playAnimationStay();
                                   playerSprite_->playAnimationStay();
                               }),
                               DelayTime::create(1.0f), CallFunc::create([this] {
                                   if (isGameOver_) return;
                                   prepareSession();
                                   startSession();
                               })));
}

// --- match end -------------------------------------------------------------------

void GameLayer::abandonMatch() {
    // A decided match is left alone, so its recorded result and the popup still to come are not
    // cut off.
    if (result_.isDecided()) return;
    result_.abandon();
    // The layer and its figures: the pitch sequence, the ball's flight, the per-frame step.
    cleanup();
}

void GameLayer::gameWin() {
    // Comes first, so the result stands before any sound, pose or delay.
    decideWin();
    SoundManager::getInstance()->stopBackgroundMusic();
    SoundManager::getInstance()->playSound("SE_Crowds2.mp3", false, 1.0f, 0.0f, 1.0f);
    playerSprite_->playAnimationWin();
    // The pitcher falls over.
    enemySprite_->setAnchorPoint(Vec2(0.25f, 0.5f));
    enemySprite_->setRotation(-90);
    // Drops pending pitch steps, including the restart queued by returnDone. Run after the next
    // line, it would cancel the popup too.
    stopAllActions();
    runAction(Sequence::create(DelayTime::create(2.5f), CallFunc::create([this] { showPopup(true); })));
}

void GameLayer::gameLose() {
    // The loss is decided at once; only the popup waits the 2.5 s.
    result_.decideLoss();
    runAction(Sequence::create(DelayTime::create(2.5f), CallFunc::create([this] { showPopup(false); })));
}
