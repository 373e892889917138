// Match layer: building the ball park and the figures, the per-frame step
// and the pitch cycle.
#include "GameLayer.h"

#include <algorithm>
#include <cstdio>

#include "BallSprite.h"
#include "DataHelper.h"
#include "EnemySprite.h"
#include "GameScene.h"
#include "InputLayer.h"
#include "OutfieldSprite.h"
#include "PitchPath.h"
#include "PlayerSprite.h"
#include "SoundManager.h"
#include "Utils/AnimateCreator.h"
#include "Utils/GameViewHelper.h"
#include "Utils/RandomHelper.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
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
using engine::Sprite;
using engine::Vec2;

namespace {
constexpr int kCatcherIdFromLastStage = 22;
constexpr int kLastStageIndex = 5;

Size winSize() { return Director::getInstance()->getWinSize(); }

std::string format(const char* pattern, int n) {
    char text[128];
    snprintf(text, sizeof text, pattern, n);
    return text;
}

RefPtr<Sprite> frameSprite(const std::string& name) { return Sprite::createWithSpriteFrameName(name); }

// How long after the throw the batter swings, relative to the flight time.
float swingDelayFactor(PitchPath path) {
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

bool GameLayer::init() {
    if (!Node::init()) return false;
    const Size win = winSize();
    const Vec2 c(win.width / 2, win.height / 2);
    const float s = GameViewHelper::scaleRatio().y;
    const float b = GameViewHelper::getBGScaleRate().y;

    setContentSize(win);

    DataHelper* data = DataHelper::getInstance();
    const int stage = data->getStageSelected();
    const int matchIndex = stage * DataHelper::kMatchesPerStage + data->getMatchByStage(stage);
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

    const float fieldOverhang = buildBallPark(stage);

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

    buildCatcherAndOutfield(stage, fieldOverhang);

    camera_.setPark(fieldOverhang, centreStand_);
    camera_.attachTo(*this);

    runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] { playItemEffect(); })));
    return true;
}

float GameLayer::buildBallPark(int stage) {
    const Size win = winSize();
    const Vec2 c(win.width / 2, win.height / 2);
    const float s = GameViewHelper::scaleRatio().y;
    int set = 1;
    if (stage == 2 || stage == 3)
        set = 2;
    else if (stage == 4)
        set = 3;
    else if (stage == 5)
        set = 4;

    auto place = [&](const std::string& frame, Vec2 anchor, Vec2 position) {
        auto piece = frameSprite(frame);
        piece->setScale(s);
        piece->setAnchorPoint(anchor);
        piece->setPosition(position);
        addChild(piece, kZField, kZField);
        return piece.get();
    };

    Sprite* field = place(format("main_back_%d_2.png", set), Vec2(0.5f, 0), Vec2(c.x, 0));
    const engine::Rect fieldBox = field->getBoundingBox();
    const float fieldOverhang = win.width - fieldBox.size.width;
    // On windows taller than 568 points the scaled field is shorter than the
    // window: the stands and side pieces meet the field itself, or a dark seam
    // shows whenever the camera follows a hit.
    const float fieldTop = fieldBox.getMaxY() - 1;
    place(format("main_back_%d_1.png", set), Vec2(1, 0.5f), Vec2(fieldBox.getMinX() + 1, fieldBox.getMidY()));
    place(format("main_back_%d_3.png", set), Vec2(0, 0), Vec2(fieldBox.getMaxX() - 1, 0));

    const bool still = set == 4;
    const char* left = still ? "main_back_%d_4.png" : "main_back_%d_4_1.png";
    const char* centre = still ? "main_back_%d_5.png" : "main_back_%d_5_1.png";
    const char* right = still ? "main_back_%d_6.png" : "main_back_%d_6_1.png";
    leftStand_ = place(format(left, set), Vec2(1, 0), Vec2(fieldBox.getMinX() + 1, fieldTop));
    centreStand_ = place(format(centre, set), Vec2(0.5f, 0), Vec2(c.x, fieldTop));
    rightStand_ = place(format(right, set), Vec2(0, 0), Vec2(fieldBox.getMaxX() - 1, fieldTop));

    if (!still) {
        const struct {
            Sprite* stand;
            int piece;
        } stands[] = {{leftStand_, 4}, {centreStand_, 5}, {rightStand_, 6}};
        for (const auto& st : stands) {
            char pattern[64];
            snprintf(pattern, sizeof pattern, "main_back_%d_%d_%%d.png", set, st.piece);
            auto animation = AnimateCreator::createAnimation(pattern, 1, 2, 0.2f);
            if (animation)
                st.stand->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
        }
        return fieldOverhang;
    }
    for (int k = 0; k < 2; ++k) {
        auto cloud = frameSprite("main_back_4_cloud.png");
        const Vec2 start(RandomHelper::getRandomFloat(1.35f * win.width, 1.75f * win.width),
                         win.height + 150.0f * k);
        cloud->setPosition(start);
        const float seconds = static_cast<float>(RandomHelper::getRandInt(8, 12));
        cloud->runAction(engine::RepeatForever::create(Sequence::create(
            engine::MoveBy::create(seconds, Vec2(-2.1f * win.width, 0)), engine::Place::create(start))));
        addChild(cloud, kZClouds);
    }
    return fieldOverhang;
}

void GameLayer::buildCatcherAndOutfield(int stage, float fieldOverhang) {
    const Size win = winSize();
    const Vec2 c(win.width / 2, win.height / 2);
    const float s = GameViewHelper::scaleRatio().y;
    const int id =
        stage >= kLastStageIndex ? kCatcherIdFromLastStage : DataHelper::getInstance()->getEnemyId();

    auto catcher = frameSprite(format("main_enemy_%d_catcher.png", id));
    catcher->setAnchorPoint(Vec2(0.5f, 0.75f));
    catcher->setPosition(c.x, playerSprite_->getBoundingBox().getMinY());
    catcher->setScale(s);
    addChild(catcher, kZCatcher);
    catcher_ = catcher.get();

    const float o = fieldOverhang;
    // The fielders stand on the park's grass, which does not grow with a window taller than 9:16.
    const float w = win.width, h = GameViewHelper::layoutHeight();
    for (int k = 1; k <= 7; ++k) {
        auto fielder = OutfieldSprite::createWithType(id);
        if (!fielder) continue;
        const float fw = fielder->getContentSize().width;
        Vec2 position;
        switch (k) {
            case 1:
                position = Vec2(o - c.x + 0.035f * fw, 0.71f * h);
                break;
            case 2:
                position = Vec2(1.5f * w - o - 0.035f * fw, 0.71f * h);
                break;
            case 3:
                position = Vec2(o - c.x + 0.035f * fw, 1.2f * h);
                break;
            case 4:
                position = Vec2(1.5f * w - o, 1.2f * h);
                break;
            case 5:
                position = Vec2(0.15f * w, 1.05f * h);
                break;
            case 6:
                position = Vec2(0.85f * w, 1.05f * h);
                break;
            default:
                position = Vec2(0.55f * w, 1.425f * h);
                break;
        }
        fielder->setAnchorPoint(Vec2(0.5f, 0));
        fielder->setScale(s);
        fielder->setPosition(position);
        addChild(fielder, kZOutfield);
    }
}

GameScene* GameLayer::getGameScene() const { return dynamic_cast<GameScene*>(getParent()); }

InputLayer* GameLayer::getInputLayer() const {
    return dynamic_cast<InputLayer*>(getChildByTag(kTagInputLayer));
}

void GameLayer::onEnter() {
    Node::onEnter();
    isGameStart_ = false;
    isGameOver_ = false;
}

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

void GameLayer::gameStart() { scheduleUpdate(); }

void GameLayer::gameEnd() {
    unscheduleUpdate();
    if (GameScene* scene = getGameScene()) scene->gameEnd(false);
}

// --- per-frame step ------------------------------------------------------------

void GameLayer::update(float dt) {
    if (!isGameStart_) {
        isGameStart_ = true;
        prepareSession();
        startSession();
        return;
    }
    DataHelper* data = DataHelper::getInstance();
    data->setTotalTimer(data->getTotalTimer() + dt);

    catchBall();

    if (!isReturn_ && isStartSession_)
        swing_.recordBall(engine::Director::getInstance()->getFrameClockMs(),
                          ballSprite_->getPositionY() / GameViewHelper::pitchHeight());
    if (!isReturn_ && swing_.isOpen()) {
        tagBall();
        if (pathType_ == PitchPath::Decoys && ballSprite_->getIsEffectBalls() &&
            ballSprite_->getPositionY() <
                0.5f * GameViewHelper::pitchHeight() + 50 * GameViewHelper::scaleRatio().y)
            createEffectBalls();
    }
    if (isGameOver_) return;
    followBall();
}

void GameLayer::catchBall() {
    const engine::Rect box = catcher_->getBoundingBox();
    const engine::Rect mitt(box.origin, Size(box.size.width * 0.5f, box.size.height * 0.25f));
    if (!ballSprite_->isVisible() || !ballSprite_->getBoundingBox().intersectsRect(mitt)) return;
    ballSprite_->setVisible(false);
    ballSprite_->stopAllActions();
    // The mitt gives a little.
    const int give = RandomHelper::getRandInt(4, 8);
    catcher_->runAction(engine::MoveBy::create(0.15f, Vec2(0, static_cast<float>(-give))));
}

void GameLayer::followBall() {
    if (!isStartSession_ || !isReturn_) return;
    camera_.follow(ballSprite_->getPosition(), swing_.getDirection());
}

// --- pitch cycle -----------------------------------------------------------------

int GameLayer::getPathType() {
    DataHelper* data = DataHelper::getInstance();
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
    swing_.openWindow();
    isReturn_ = false;
    catcher_->setPositionX(win.width / 2);
}

void GameLayer::startSession() {
    const Size win = winSize();
    setDistanceText(0);
    clearHitText();
    setStandsPaused(true);
    isStartSession_ = true;

    enemySprite_->playAnimationThrow();
    ballSprite_->playAnimationGo(speedBall_, static_cast<int>(pathType_));
    ballSprite_->setColorBall(engine::Color3B::white());

    const float f = swingDelayFactor(pathType_);
    stopAllActions();
    moveCamera(Vec2(win.width / 2, win.height / 2));
    runAction(Sequence::create(DelayTime::create(speedBall_ * f), DelayTime::create(0.15f),
                               CallFunc::create([this] { playerSprite_->playAnimationSwing(); }),
                               DelayTime::create(0.05f), CallFunc::create([this] { closeTapWindow(); }),
                               DelayTime::create(0.025f), CallFunc::create([this] { outcome(); })));
}

void GameLayer::setStandsPaused(bool paused) {
    for (Sprite* stand : {leftStand_, centreStand_, rightStand_}) {
        if (!stand) continue;
        if (paused)
            stand->pause();
        else
            stand->resume();
    }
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
    if (distanceCount_ < distance) {
        distanceCount_ += 2;
        setDistanceText(distanceCount_);
        return;
    }
    setDistanceText(distance);
    unschedule("animationDistanceSchedule");
}

float GameLayer::damagePercent(int damage) const {
    int hp = enemySprite_ ? enemySprite_->getHP() : 0;
    if (hp <= 0) hp = 1;
    return static_cast<float>(damage) / static_cast<float>(hp) * 100.0f;
}

void GameLayer::returnDone() {
    GameScene* scene = getGameScene();
    // A hit that emptied the gauge was applied at the outcome and the win is
    // already under way; reporting it again would restart the win sequence.
    if (scene && !gaugeTookHit_) scene->setPercent(damagePercent(swing_.getDamage()));
    setStandsPaused(false);
    if (scene && scene->getHitLabel()) scene->getHitLabel()->setString(format("-%d", swing_.getReadout()));

    const Size win = winSize();
    runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([this, win] {
                                   moveCamera(Vec2(win.width / 2, win.height / 2));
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
    if (result_.isDecided()) return;
    result_.abandon();
    // The layer and its figures: the pitch sequence, the ball's flight, the per-frame step.
    cleanup();
}

void GameLayer::gameWin() {
    decideWin();
    SoundManager::getInstance()->stopBackgroundMusic();
    SoundManager::getInstance()->playSound("SE_Crowds2.mp3", false, 1.0f, 0.0f, 1.0f);
    playerSprite_->playAnimationWin();
    // The pitcher falls over.
    enemySprite_->setAnchorPoint(Vec2(0.25f, 0.5f));
    enemySprite_->setRotation(-90);
    stopAllActions();
    runAction(Sequence::create(DelayTime::create(2.5f), CallFunc::create([this] { showPopup(true); })));
}

void GameLayer::gameLose() {
    result_.decideLoss();
    runAction(Sequence::create(DelayTime::create(2.5f), CallFunc::create([this] { showPopup(false); })));
}
