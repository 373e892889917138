#include "Autoplay/MatchBot.h"

#include <vector>

#include "BallSprite.h"
#include "DataHelper.h"
#include "GameLayer.h"
#include "GameScene.h"
#include "LatencyOffset.h"
#include "Utils/GameViewHelper.h"
#include "engine/core/Director.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"

namespace {
// How long a panel must stand still before the player has read it and taps.
constexpr int kReadingFrames = 36;

const char* const kPanelFrame = "main_tutorial_back.png";

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

// A visible panel among the children of `parent`, on screen.
engine::Sprite* visiblePanel(engine::Node* parent) {
    if (!parent) return nullptr;
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kPanelFrame);
    if (!frame) return nullptr;
    const engine::Size win = winSize();
    for (const auto& child : parent->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
        if (!sprite || !sprite->isVisible() || sprite->getSpriteFrame() != frame) continue;
        const engine::Size size = sprite->getContentSize();
        const engine::Vec2 centre =
            sprite->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        if (centre.x >= 0 && centre.x <= win.width && centre.y >= 0 && centre.y <= win.height) return sprite;
    }
    return nullptr;
}
}  // namespace

MatchBot::MatchBot(TapOutput taps, PlayerModel& model, EventLog& log)
    : taps_(std::move(taps)), model_(&model), log_(log) {}

MatchBot::MatchBot(TapOutput taps, PersonModel& person, EventLog& log)
    : taps_(std::move(taps)), person_(&person), log_(log) {}

bool MatchBot::tracking() const { return model_ ? model_->tracking() : person_->tracking(); }

void MatchBot::begin(GameScene* scene) {
    scene_ = scene;
    decided_ = won_ = false;
    pitches_ = hits_ = perfects_ = frames_ = 0;
    wasTracking_ = sawTutorial_ = swingPending_ = false;
    panel_ = nullptr;
    panelStill_ = 0;
    planned_.reset();
    if (model_) model_->reset();
    if (person_) person_->reset();
}

engine::Vec2 MatchBot::tapPoint() const {
    // Low in the middle: clear of the pause button and of the popup's buttons.
    const engine::Size win = winSize();
    return engine::Vec2(win.width * 0.5f, win.height * 0.2f);
}

void MatchBot::afterFrame() {
    if (!scene_ || !scene_->isRunning()) return;
    GameLayer* layer = scene_->getGameLayer();
    if (!layer) return;
    ++frames_;
    if (swingPending_) {
        swingPending_ = false;
        if (layer->getIsSwing()) countHit(layer->getBallSprite()->getTag());
    }
    if (!decided_ && layer->getIsGameOver()) {
        decided_ = true;
        // The gauge's target is set to exactly 0 by the hit that empties it.
        won_ = scene_->getPercentTarget() <= 0;
    }
    tapTutorialPanels();
    if (decided_) return;
    if (person_) {
        watchAsPerson();
    } else {
        watchPitch();
    }
}

void MatchBot::watchPitch() {
    GameLayer* layer = scene_->getGameLayer();
    BallSprite* ball = layer->getBallSprite();
    if (!ball) return;
    // The first pitch of the tutorial stops in the red zone by itself; the
    // panels said to wait for that.
    model_->setHolding(sawTutorial_ && hits_ == 0);
    const bool tap = model_->observe(ball->isVisible(), ball->getPosition(), GameViewHelper::pitchHeight());
    if (model_->tracking() && !wasTracking_) logPitch();
    wasTracking_ = model_->tracking();
    if (!tap) return;
    // Stamped with the moment aimed at, so the game judges it there.
    const double frameMs = engine::Director::getInstance()->getFrameClockMs();
    const double aimedMs =
        frameMs + (model_->tapFrame() - static_cast<float>(model_->framesSeen())) * PlayerModel::kFrameMs;
    swing(aimedMs + LatencyOffset::getMs(), model_->currentErrorMs());
}

void MatchBot::watchAsPerson() {
    GameLayer* layer = scene_->getGameLayer();
    BallSprite* ball = layer->getBallSprite();
    if (!ball) return;
    person_->setHolding(sawTutorial_ && hits_ == 0);
    const float h = GameViewHelper::pitchHeight();
    PersonModel::Sight sight;
    sight.frameMs = engine::Director::getInstance()->getFrameClockMs();
    sight.ballVisible = ball->isVisible();
    sight.ball = ball->getPosition() / h;
    // The decoys are plain ball pictures on the layer; the real ball is its own node.
    engine::SpriteFrame* ballFrame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("main_ball.png");
    for (const auto& child : layer->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
        if (!sprite || sprite == ball || !sprite->isVisible() || sprite->getSpriteFrame() != ballFrame)
            continue;
        sight.decoys.push_back(sprite->getPosition() / h);
    }
    if (auto touch = person_->observe(sight)) planned_ = touch;
    if (person_->tracking() && !wasTracking_) logPitch();
    wasTracking_ = person_->tracking() || planned_.has_value();
    deliverPlannedTouch();
}

void MatchBot::deliverPlannedTouch() {
    if (!planned_) return;
    // Handled before the next frame: deliver once it has arrived by then.
    const double nextFrameMs = engine::Director::getInstance()->getFrameClockMs() + PlayerModel::kFrameMs;
    if (planned_->arriveMs > nextFrameMs) return;
    const PersonModel::PlannedTouch touch = *planned_;
    planned_.reset();
    swing(person_->profile().stampsTouches ? touch.stampMs : -1.0, touch.errorMs);
}

void MatchBot::tapTutorialPanels() {
    engine::Sprite* panel = visiblePanel(scene_);
    if (!panel) panel = visiblePanel(scene_->getGameLayer());
    if (!panel) {
        panel_ = nullptr;
        panelStill_ = 0;
        return;
    }
    if (!decided_ && pitches_ == 0) sawTutorial_ = true;
    const engine::Vec2 at = panel->getPosition();
    if (panel != panel_ || at != panelAt_) {
        panel_ = panel;
        panelAt_ = at;
        panelStill_ = 0;
        return;
    }
    if (++panelStill_ < kReadingFrames) return;
    panelStill_ = 0;
    // The stop panel in the middle of a pitch: this tap is the swing.
    const bool swingsNow = !decided_ && tracking();
    if (swingsNow) {
        if (model_) model_->noteTapped();
        if (person_) person_->noteTapped();
        wasTracking_ = false;
        swing(-1, 0);
        return;
    }
    taps_(tapPoint(), -1);
}

void MatchBot::swing(double timeMs, float errorMs) {
    GameLayer* layer = scene_->getGameLayer();
    const float height = layer->getBallSprite()->getPositionY() / GameViewHelper::pitchHeight();
    taps_(tapPoint(), timeMs);
    // Read back after the fact, for the log only.
    const int zone = layer->getBallSprite()->getTag();
    const bool hit = layer->getIsSwing();
    if (log_.enabled()) {
        log_.write(EventLog::Record("tap")
                       .add("frame", frames_)
                       .add("pitch", pitches_)
                       .add("height", static_cast<double>(height))
                       .add("zone", zone)
                       .add("errorMs", static_cast<double>(errorMs)));
    }
    // A phone host delivers the tap itself, before the next frame: the swing is read back then.
    if (!hit) {
        swingPending_ = true;
        return;
    }
    countHit(zone);
}

void MatchBot::countHit(int zone) {
    GameLayer* layer = scene_->getGameLayer();
    ++hits_;
    if (zone == GameLayer::kZonePerfect) ++perfects_;
    if (log_.enabled()) {
        log_.write(EventLog::Record("hit")
                       .add("pitch", pitches_)
                       .add("distance", layer->getDistance())
                       .add("readout", layer->getHit())
                       .add("damage", layer->getDamage())
                       .add("direction", layer->getHitDirection())
                       .add("perfect", zone == GameLayer::kZonePerfect));
    }
}

void MatchBot::logPitch() {
    ++pitches_;
    if (!log_.enabled()) return;
    GameLayer* layer = scene_->getGameLayer();
    const float flight = layer->getSpeedBall();
    EventLog::Record record("pitch");
    record.add("pitch", pitches_).add("path", layer->getPathTypeNow());
    // The class whose time the ball flies; a path may have raised it to another's.
    const std::vector<float> speeds = DataHelper::getInstance()->getSpeeds();
    int flightClass = -1;
    for (size_t k = 0; k < speeds.size(); ++k)
        if (speeds[k] == flight) {
            flightClass = static_cast<int>(k);
            break;
        }
    if (flightClass >= 0) {
        record.add("speedClass", flightClass);
    } else {
        record.addNull("speedClass");
    }
    record.add("flightTime", static_cast<double>(flight));
    log_.write(record);
}
