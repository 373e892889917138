/*
 * Runs a tap-timing test and stores its result as the latency offset. Delayed actions start one
 * drop per beat, while update watches for the ball crossing the line and the touch handler
 * collects time stamps. A tap that follows its landing is matched at once; an early one waits in
 * taps_ until update finds the landing. After the last beat, finish turns the collected lateness
 * into the offset, and the next tap closes the layer.
 */
#include "CalibrationLayer.h"

#include <cmath>
#include <cstdio>

#include "LatencyOffset.h"
#include "SoundManager.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/LayerColor.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Label.h"

using engine::RefPtr;
using engine::Vec2;

namespace {
engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

RefPtr<engine::Label> text(const std::string& s, float size) {
    RefPtr<engine::Label> label = engine::Label::createWithTTF(s, "Basic.ttf", size);
    if (label) label->setColor(engine::Color3B::white());
    return label;
}
}  // namespace

RefPtr<CalibrationLayer> CalibrationLayer::create() { return engine::makeInitialized<CalibrationLayer>(); }

bool CalibrationLayer::init() {
    if (!ModalLayer::init()) return false;
    const engine::Size win = winSize();
    addChild(engine::LayerColor::create(engine::Color4B(16, 24, 48, 220), win.width, win.height), 0);

    auto line = engine::LayerColor::create(engine::Color4B(251, 2, 7, 255), win.width * 0.7f, 3);
    line->setPosition(Vec2(win.width * 0.15f, win.height * kLineHeight - 1.5f));
    addChild(line, 1);

    if (RefPtr<engine::Label> title = text("タイミング調整", 22)) {
        title->setPosition(Vec2(win.width / 2, win.height * 0.88f));
        addChild(title, 2);
    }
    if (RefPtr<engine::Label> status = text("ボールが赤い線に届く瞬間にタップ", 13)) {
        status->setPosition(Vec2(win.width / 2, win.height * 0.2f));
        status_ = status.get();
        addChild(status, 2);
    }
    RefPtr<engine::Sprite> ball = engine::Sprite::createWithSpriteFrameName("main_ball.png");
    // An empty sprite stands in for a missing frame, because startBeat, update and finish use
    // ball_ without a null check.
    if (!ball) ball = engine::Sprite::create();
    ball->setPosition(Vec2(win.width / 2, win.height * 0.8f));
    ball->setVisible(false);
    ball_ = ball.get();
    addChild(ball, 3);
    return true;
}

void CalibrationLayer::onEnter() {
    // Its own listener claims every touch (as the modal base's would) and reads each one's time.
    Layer::onEnter();  // NOLINT(bugprone-parent-virtual-call)
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event*) { return onTouchBegan(t); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
    scheduleUpdate();
    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                       engine::CallFunc::create([this] { startBeat(); })));
}

void CalibrationLayer::startBeat() {
    if (beat_ >= kBeats) {
        // The call after the last drop starts no ball. It waits one more match window, then ends
        // the test.
        runAction(engine::Sequence::create(engine::DelayTime::create(kMatchWindowMs / 1000.0f),
                                           engine::CallFunc::create([this] { finish(); })));
        return;
    }
    ++beat_;
    const engine::Size win = winSize();
    ball_->stopAllActions();
    ball_->setPosition(Vec2(win.width / 2, win.height * 0.8f));
    ball_->setVisible(true);
    // A steady fall that reaches the line at kDropSeconds and goes on below it.
    const float fall = win.height * (0.8f - kLineHeight);
    // Distance and time are both stretched by 1.5, so the speed is unchanged: the ball goes from
    // 0.8 of the height to 0.35 in 0.6 s and on to 0.125 by 0.9 s, before the next beat at 1 s.
    ball_->runAction(engine::MoveBy::create(kDropSeconds * 1.5f, Vec2(0, -fall * 1.5f)));
    // Starting the crossing test from the top means that even a first frame long enough to carry
    // the ball past the line counts as a landing.
    lastY_ = ball_->getPositionY();
    lastMs_ = engine::Director::getInstance()->getFrameClockMs();
    runAction(engine::Sequence::create(engine::DelayTime::create(kBeatSeconds),
                                       engine::CallFunc::create([this] { startBeat(); })));
}

void CalibrationLayer::update(float) {
    if (!ball_->isVisible() || finished_) return;
    const double now = engine::Director::getInstance()->getFrameClockMs();
    const float y = ball_->getPositionY(), line = winSize().height * kLineHeight;
    // True on one frame per drop, since lastY_ is at or below the line afterwards. With the line
    // at 300, a step from 310 at 1000 ms to 290 at 1016 ms gives a landing at 1008 ms.
    if (lastY_ > line && y <= line) {
        // The frame the ball reached the line on, to the millisecond between the two frames.
        landings_.push_back(lastMs_ + (now - lastMs_) * (lastY_ - line) / (lastY_ - y));
        // Taps made before the landing they answer.
        for (double stamp : taps_)
            if (std::abs(stamp - landings_.back()) <= kMatchWindowMs)
                lateness_.push_back(stamp - landings_.back());
        // Unmatched taps are dropped too, so they are not tried against a later landing.
        taps_.clear();
    }
    lastY_ = y;
    lastMs_ = now;
}

bool CalibrationLayer::onTouchBegan(engine::Touch* touch) {
    if (finished_) {
        SoundManager::getInstance()->playSound("SE_Button2.mp3", false, 1.0f, 0.0f, 1.0f);
        menuCloseCallBack(this);
        return true;
    }
    // Stamps are subtracted from landing times, so both must come from the same clock.
    const double stamp = touch->getTimeMs();
    // A late tap counts while there are fewer lateness values than landings. Beyond that it waits
    // in taps_ for the next landing, where the window decides.
    if (!landings_.empty() && std::abs(stamp - landings_.back()) <= kMatchWindowMs &&
        lateness_.size() < landings_.size()) {
        lateness_.push_back(stamp - landings_.back());
    } else {
        taps_.push_back(stamp);
    }
    return true;
}

void CalibrationLayer::finish() {
    finished_ = true;
    ball_->setVisible(false);
    // The message shows what setMs returned, not the value passed to it.
    const int offset =
        LatencyOffset::setMs(LatencyOffset::fromCalibration(lateness_, LatencyOffset::getMs()));
    if (!status_) return;
    char line[96];
    if (lateness_.empty()) {
        std::snprintf(line, sizeof line, "タップがありません: %d ms のまま (タップで閉じる)", offset);
    } else {
        std::snprintf(line, sizeof line, "調整値 %d ms (タップで閉じる)", offset);
    }
    status_->setString(line);
}
