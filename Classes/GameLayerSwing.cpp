// Match layer: the ball tagged by its zone, the swing on a tap, and the
// outcome of a pitch as the swing judge decided it.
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
}  // namespace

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
    swingAt(point, swing_.judgeTimeFor(engine::Director::getInstance()->getFrameClockMs()));
}

void GameLayer::touchBeganAt(const Vec2& point, double timeMs) {
    swingAt(point, timeMs - LatencyOffset::getMs());
}

void GameLayer::closeTapWindow() { swing_.closeWindow(engine::Director::getInstance()->getFrameClockMs()); }

void GameLayer::swingAt(const Vec2& point, double judgeMs) {
    engine::logDebug("%s position:%f, %f", "GameLayer::touchBegan", point.x, point.y);
    if (isGameOver_) result_.tapAfterDecision();

    GameScene* scene = getGameScene();
    const bool tutMove = scene ? scene->getIsTutMove() : true;
    // A touch handled after the window closed counts when the finger came down before it did.
    if (!swing_.accepts(judgeMs) || !tutMove) return;
    if (scene && scene->getIsTutorial()) {
        resume();
        ballSprite_->resume();
        scene->removeTutorial();
        scene->setIsTutorial(false);
    }

    // A ball the catcher already took shows again.
    ballSprite_->setVisible(true);

    // Judged in fractions of the height the paths are laid out for, so every screen shape judges a tap alike.
    const float height =
        swing_.heightAt(judgeMs, ballSprite_->getPositionY() / GameViewHelper::pitchHeight());
    const int zone = swing_.judge(height, DataHelper::getInstance()->getIsPower());
    ballSprite_->setTag(zone);
    if (HitZones::isHit(zone)) {
        ballSprite_->setIsSuper(zone == kZonePerfect);
        if (swing_.endWait()) {
            // The window had closed with no touch in; this one was on its way.
            stopActionByTag(kTagLateTouchWait);
            outcome();
        }
        return;
    }
    swing_.endWait();

    stopAllActions();
    playerSprite_->playAnimationSwing();
    loseOnPitch(zone != kZoneTooLate);
}

// The pitch was not hit: the match is lost on it.
void GameLayer::loseOnPitch(bool early) {
    // The animation and the end of the music come after 0.5 s and the strike sound at 0.6 s, while
    // the lines below take effect at once.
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
    // Up to 30 picks file 1, 31 to 65 file 2, and 66 upwards file 3.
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
    // The centre sits at 0.425 of the window height, just below the middle.
    picture->setPosition(win.width / 2, 0.85f * win.height / 2);
    picture->setScale(scale);
    parent->addChild(picture, kZMissPicture);
    picture->runAction(Sequence::create(engine::FadeOut::create(0.75f), engine::RemoveSelf::create()));
}

void GameLayer::outcome() {
    if (swing_.shouldWaitForLateTouch()) {
        // A touch made in the window may still be on its way from the screen.
        swing_.waitForLateTouch(engine::Director::getInstance()->getFrameClockMs());
        auto wait = Sequence::create(DelayTime::create(kLateTouchGrace), CallFunc::create([this] {
                                         swing_.endWait();
                                         outcome();
                                     }));
        wait->setTag(kTagLateTouchWait);
        runAction(wait);
        return;
    }
    if (!swing_.takeSwing()) {
        stopAllActions();
        loseOnPitch(false);
        return;
    }
    playSound("SE_Bat_Metal.mp3");
    // Counted at contact, when the player sees the hit: leaving before it records nothing.
    PlayRecords::addHit(ballSprite_->getTag() == kZonePerfect);
    PlayRecords::recordDistance(DataHelper::getInstance()->getStageSelected(), swing_.getDistance());
    if (swing_.isPerfectHit())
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
    ballSprite_->playAnimationReturn(speedBall_ * 0.65f, swing_.getDistance(), getHitDirection());

    auto spark = engine::Sprite::createWithSpriteFrameName("main_effect_hit.png");
    spark->setPosition(ballSprite_->getPosition());
    addChild(spark, kZEffects);
    spark->runAction(Sequence::create(engine::FadeOut::create(0.5f), engine::RemoveSelf::create()));

    const float p = damagePercent(swing_.getDamage());
    if (scene && scene->isWin(p)) {
        char text[32];
        snprintf(text, sizeof text, "-%d", swing_.getReadout());
        if (scene->getHitLabel()) scene->getHitLabel()->setString(text);
        gaugeTookHit_ = true;
        scene->setPercent(p);
    }

    distanceCount_ = 0;
    schedule([this](float dt) { animationDistanceSchedule(dt); }, 0, "animationDistanceSchedule");
    isReturn_ = true;
}
