// Match layer: hitting zones, the swing on a tap, and the outcome of a pitch.
#include <algorithm>
#include <cstdio>

#include "BallSprite.h"
#include "DataHelper.h"
#include "EnemySprite.h"
#include "GameLayer.h"
#include "GameScene.h"
#include "LatencyOffset.h"
#include "PlayRecords.h"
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
using engine::Color3B;
using engine::DelayTime;
using engine::Sequence;
using engine::Size;
using engine::Vec2;

namespace {
Size winSize() { return engine::Director::getInstance()->getWinSize(); }

void playSound(const char* file) { SoundManager::getInstance()->playSound(file, false, 1.0f, 0.0f, 1.0f); }

constexpr float kBounds[] = {0.275f, 0.325f, 0.375f, 0.4f, 0.45f, 0.5f};

struct ZoneRow {
    int zone;
    int lowBound;  // index into kBounds of the band's lower edge
    GameLayer::HitValues fallback;
    GameLayer::HitValues quarters[4];  // from the band's lower edge up
};

// The values rise towards the perfect zone from both sides.
constexpr ZoneRow kHitTable[] = {
    {GameLayer::kZoneLate,
     0,
     {115, 43, 1, 3},
     {{115, 43, 1, 3}, {120, 48, 1, 3}, {125, 75, 2, 3}, {130, 78, 2, 3}}},
    {GameLayer::kZoneLittleLate,
     1,
     {135, 81, 2, 3},
     {{135, 81, 2, 3}, {140, 105, 3, 3}, {145, 109, 3, 3}, {150, 113, 3, 3}}},
    {GameLayer::kZonePerfect,
     2,
     {170, 204, 4, 2},
     {{165, 198, 4, 2}, {170, 204, 4, 2}, {170, 204, 4, 2}, {165, 198, 4, 2}}},
    {GameLayer::kZoneLittleEarly,
     3,
     {145, 109, 3, 1},
     {{150, 113, 3, 1}, {145, 109, 3, 1}, {140, 105, 3, 1}, {135, 81, 2, 1}}},
    {GameLayer::kZoneEarly,
     4,
     {115, 43, 1, 1},
     {{130, 78, 2, 1}, {125, 75, 2, 1}, {120, 48, 1, 1}, {115, 43, 1, 1}}},
};
}  // namespace

int GameLayer::zoneForHeight(float y, float h) {
    if (y > kBounds[5] * h) return kZoneTooEarly;
    if (y >= kBounds[4] * h) return kZoneEarly;
    if (y >= kBounds[3] * h) return kZoneLittleEarly;
    if (y >= kBounds[2] * h) return kZonePerfect;
    if (y >= kBounds[1] * h) return kZoneLittleLate;
    if (y >= kBounds[0] * h) return kZoneLate;
    return kZoneTooLate;
}

Color3B GameLayer::colorForZone(int zone) {
    switch (zone) {
        case kZoneEarly:
        case kZoneLate:
            return Color3B(254, 209, 100);
        case kZoneLittleEarly:
        case kZoneLittleLate:
            return Color3B(253, 128, 8);
        case kZonePerfect:
            return Color3B(251, 2, 7);
        default:
            return Color3B::white();
    }
}

GameLayer::HitValues GameLayer::hitValuesFor(int zone, float y, float h) {
    for (const ZoneRow& row : kHitTable) {
        if (row.zone != zone) continue;
        const float low = kBounds[row.lowBound] * h;
        const float quarter = (kBounds[row.lowBound + 1] * h - low) / 4;
        for (int q = 0; q < 4; ++q) {
            if (y >= low + quarter * q && y <= low + quarter * (q + 1)) return row.quarters[q];
        }
        // The ball has moved on since it was tagged.
        return row.fallback;
    }
    return HitValues{};
}

void GameLayer::tagBall() {
    const int zone = zoneForHeight(ballSprite_->getPositionY(), GameViewHelper::pitchHeight());
    ballSprite_->setColorBall(Color3B::white());
    ballSprite_->setTag(zone);
    if (zone >= kZoneEarly && zone <= kZoneLittleLate) ballSprite_->setColorBall(colorForZone(zone));

    GameScene* scene = getGameScene();
    if (zone == kZonePerfect && scene && scene->getIsTutorial() && !isShowTutorial_) {
        // The first match's tutorial holds the ball in the red zone until the player taps.
        pause();
        ballSprite_->pause();
        scene->gameTapStart3();
        isShowTutorial_ = true;
    }
}

void GameLayer::changeTouchStatus(InputLayer::TouchStatus status) {
    engine::logDebug("%s status:%d", __PRETTY_FUNCTION__, static_cast<int>(status));
}

void GameLayer::changeTouchMoved(const Vec2& movement) {
    engine::logDebug("%s position:%f, %f", __PRETTY_FUNCTION__, movement.x, movement.y);
}

void GameLayer::touchMoved(const Vec2& point) {
    engine::logDebug("%s position:%f, %f", "GameLayer::touchMoved", point.x, point.y);
}

void GameLayer::touchEnded(const Vec2& point) {
    engine::logDebug("%s position:%f, %f", "GameLayer::touchEnded", point.x, point.y);
}

void GameLayer::touchBegan(const Vec2& point) {
    swingAt(point, ballTrack_.empty() ? engine::Director::getInstance()->getFrameClockMs()
                                      : ballTrack_.newestTimeMs());
}

void GameLayer::touchBeganAt(const Vec2& point, double timeMs) {
    swingAt(point, timeMs - LatencyOffset::getMs());
}

void GameLayer::closeTapWindow() {
    if (isTap_) {
        lateTouchOpen_ = true;
        windowClosedAtMs_ = engine::Director::getInstance()->getFrameClockMs();
    }
    isTap_ = false;
}

void GameLayer::swingAt(const Vec2& point, double judgeMs) {
    engine::logDebug("%s position:%f, %f", "GameLayer::touchBegan", point.x, point.y);
    if (isGameOver_) driveDiamondTutorial();

    GameScene* scene = getGameScene();
    const bool tutMove = scene ? scene->getIsTutMove() : true;
    // A touch handled after the window closed counts when the finger came down before it did.
    const bool inWindow = isTap_ || (lateTouchOpen_ && judgeMs <= windowClosedAtMs_);
    if (!inWindow || !tutMove) return;
    if (scene && scene->getIsTutorial()) {
        resume();
        ballSprite_->resume();
        scene->removeTutorial();
        scene->setIsTutorial(false);
    }

    isTap_ = false;
    lateTouchOpen_ = false;
    // A ball the catcher already took shows again.
    ballSprite_->setVisible(true);

    // Judged in fractions of the height the paths are laid out for, so every screen shape judges a tap alike.
    const float height = ballTrack_.empty() ? ballSprite_->getPositionY() / GameViewHelper::pitchHeight()
                                            : ballTrack_.heightAt(judgeMs);
    const int zone = zoneForHeight(height, 1.0f);
    ballSprite_->setTag(zone);
    const bool hit = zone >= kZoneEarly && zone <= kZoneLittleLate;
    if (hit) {
        isSwing_ = true;
        ballSprite_->setIsSuper(zone == kZonePerfect);
        const HitValues values = hitValuesFor(zone, height, 1.0f);
        distance_ = values.distance;
        hit_ = values.readout;
        damage_ = values.damage;
        hitDirection_ = static_cast<HitDirection>(values.direction);
        if (zone == kZonePerfect) {
            crowdCheer_ = true;
            ++perfectHitCount_;
        }
    }
    if (DataHelper::getInstance()->getIsPower()) {
        damage_ *= 2;
        hit_ *= 2;
    }
    if (hit) {
        ++hitCount_;
        PlayRecords::addHit(zone == kZonePerfect);
        PlayRecords::recordDistance(DataHelper::getInstance()->getStageSelected(), distance_);
        if (outcomeWaiting_) {
            // The window had closed with no touch in; this one was on its way.
            stopActionByTag(kTagLateTouchWait);
            outcomeWaiting_ = false;
            outcome();
        }
        return;
    }
    outcomeWaiting_ = false;

    stopAllActions();
    playerSprite_->playAnimationSwing();
    loseOnPitch(zone != kZoneTooLate);
}

// The pitch was not hit: the match is lost on it.
void GameLayer::loseOnPitch(bool early) {
    runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] {
                                   playerSprite_->playAnimationLose();
                                   SoundManager::getInstance()->stopBackgroundMusic();
                               }),
                               DelayTime::create(0.1f), CallFunc::create([this] { playStrikeSound(); })));
    isGameOver_ = true;
    showRating(early ? "main_ef_fast.png" : "main_ef_slow.png", 2.25f, this);
    // The stage falls back to its checkpoint.
    DataHelper::getInstance()->loseMatch();
    gameLose();
}

void GameLayer::playStrikeSound() {
    const int r = RandomHelper::getRandInt(1, 99);
    const int n = r <= 30 ? 1 : (r > 65 ? 3 : 2);
    engine::log("=========== Over: %d", n);
    char file[64];
    snprintf(file, sizeof file, "SE_StrikeGameSet%d.mp3", n);
    playSound(file);
}

void GameLayer::showRating(const char* frame, float scale, engine::Node* parent) {
    const Size win = winSize();
    auto picture = engine::Sprite::createWithSpriteFrameName(frame);
    picture->setPosition(win.width / 2, 0.85f * win.height / 2);
    picture->setScale(scale);
    parent->addChild(picture, kZMissPicture);
    picture->runAction(Sequence::create(engine::FadeOut::create(0.75f), engine::RemoveSelf::create()));
}

void GameLayer::outcome() {
    if (!isSwing_ && lateTouchOpen_ && !outcomeWaiting_) {
        // A touch counts up to the outcome, not only up to the swing: at the
        // fastest speeds the swing comes before the ball has left the late band.
        windowClosedAtMs_ = std::max(windowClosedAtMs_, engine::Director::getInstance()->getFrameClockMs());
        // A touch made in the window may still be on its way from the screen.
        outcomeWaiting_ = true;
        auto wait = Sequence::create(DelayTime::create(kLateTouchGrace), CallFunc::create([this] {
                                         lateTouchOpen_ = false;
                                         outcomeWaiting_ = false;
                                         outcome();
                                     }));
        wait->setTag(kTagLateTouchWait);
        runAction(wait);
        return;
    }
    lateTouchOpen_ = false;
    if (!isSwing_) {
        stopAllActions();
        loseOnPitch(false);
        return;
    }
    isSwing_ = false;
    playSound("SE_Bat_Metal.mp3");
    if (crowdCheer_)
        runAction(
            Sequence::create(DelayTime::create(0.1f), CallFunc::create([] { playSound("SE_Crowds1.mp3"); })));

    GameScene* scene = getGameScene();
    engine::Node* ratingParent = scene ? static_cast<engine::Node*>(scene) : this;
    switch (ballSprite_->getTag()) {
        case kZonePerfect:
            showRating("main_ef_perfect.png", 3.0f, ratingParent);
            break;
        case kZoneLittleEarly:
        case kZoneLittleLate:
            showRating("main_ef_nice.png", 3.0f, ratingParent);
            break;
        case kZoneLate:
            showRating("main_ef_slow.png", 2.25f, ratingParent);
            break;
        case kZoneEarly:
            showRating("main_ef_fast.png", 2.25f, ratingParent);
            break;
        default:
            break;
    }

    const Size win = winSize();
    ballSprite_->setPosition(win.width / 2, playerSprite_->getBoundingBox().getMidY());
    ballSprite_->playAnimationReturn(speedBall_ * 0.65f, distance_, static_cast<int>(hitDirection_));

    auto spark = engine::Sprite::createWithSpriteFrameName("main_effect_hit.png");
    spark->setPosition(ballSprite_->getPosition());
    addChild(spark, kZEffects);
    spark->runAction(Sequence::create(engine::FadeOut::create(0.5f), engine::RemoveSelf::create()));

    const float p = damagePercent(damage_);
    if (scene && scene->isWin(p)) {
        char text[32];
        snprintf(text, sizeof text, "-%d", hit_);
        if (scene->getHitLabel()) scene->getHitLabel()->setString(text);
        gaugeTookHit_ = true;
        scene->setPercent(p);
    }

    distanceCount_ = 0;
    schedule([this](float dt) { animationDistanceSchedule(dt); }, 0, "animationDistanceSchedule");
    isReturn_ = true;
}
