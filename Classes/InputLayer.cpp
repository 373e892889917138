/*
 * Routes touches by one test, isInGame(): while it holds, begin, move and end go to the delegate
 * together with a status from setTouchStatus() and, for moves, a distance from setTouchMoved().
 * Until then only releases count, and onTouchEnded() passes them to the GameScene found two levels
 * up the scene graph. isTapStart_ separates the two phases and tapCount_ decides when it flips.
 * The delegate is optional, so calls to it are guarded.
 */
#include "InputLayer.h"

#include "GameScene.h"
#include "TouchDelegate.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"

using engine::Vec2;

engine::RefPtr<InputLayer> InputLayer::create() { return engine::makeInitialized<InputLayer>(); }

InputLayer::~InputLayer() = default;

bool InputLayer::init() {
    if (!Layer::init()) return false;
    isTapStart_ = false;
    tapCount_ = 0;
    touchStatus_ = TouchStatus::None;
    lastMovePosition_ = Vec2::zero();
    touchDelegate_ = nullptr;

    listener_ = engine::EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_,
                                                                                                  this);
    return true;
}

void InputLayer::setTouchEnabled(bool enabled) {
    if (listener_) listener_->setEnabled(enabled);
}

bool InputLayer::isTouchEnabled() const { return listener_ && listener_->isEnabled(); }

// Null while detached, directly under a scene, or under another kind of scene; the callers here
// treat these cases as not in play.
GameScene* InputLayer::getGameScene() const {
    engine::Node* parent = getParent();
    if (!parent) return nullptr;
    return dynamic_cast<GameScene*>(parent->getParent());
}

bool InputLayer::isInGame() const {
    if (!isTapStart_) return false;
    GameScene* scene = getGameScene();
    return scene && scene->getIsGameStart() && !scene->getIsGameOver();
}

bool InputLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    Vec2 location = touch->getLocation();
    if (isInGame()) {
        if (touchDelegate_) touchDelegate_->touchBeganAt(location, touch->getTimeMs());
        setTouchStatus(location, true);
    }
    // Claimed even before play, so the release reaches the tutorial steps.
    return true;
}

void InputLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    Vec2 location = touch->getLocation();
    if (!isInGame()) return;
    if (touchDelegate_) touchDelegate_->touchMoved(location);
    setTouchStatus(location, true);
    setTouchMoved(location);
}

void InputLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    Vec2 location = touch->getLocation();
    if (isInGame()) {
        if (touchDelegate_) touchDelegate_->touchEnded(location);
        setTouchStatus(location, false);
        return;
    }
    // Play was started but is not running, as after game over: such a release must not count as a
    // start tap.
    if (isTapStart_) return;
    GameScene* scene = getGameScene();
    if (!scene) return;
    // Releases outside this stage are not counted. Two counted ones take tapCount_ from 0 to 2,
    // and 2 > 1 starts play.
    if (scene->getIsTutMove()) {
        ++tapCount_;
        scene->gameTapStart2();
    }
    // The second counted tap both shows the next panel and starts play.
    if (tapCount_ > 1) {
        isTapStart_ = true;
        scene->gameStart();
    }
}

void InputLayer::setTouchStatus(const Vec2& point, bool down) {
    TouchStatus status = TouchStatus::None;
    if (down) {
        float half = engine::Director::getInstance()->getWinSize().width * 0.5f;
        // The middle belongs to the left: in a window 640 wide, x = 320 is Left and 321 is Right.
        status = point.x <= half ? TouchStatus::Left : TouchStatus::Right;
    }
    if (touchDelegate_) touchDelegate_->setTouchStatus(status);
    // The delegate's setTouchStatus has already run for this event; changeTouchStatus runs only on
    // a change. A finger sliding from x = 300 to 310 in that window sends none, and going on to
    // 330 sends Right.
    if (status == touchStatus_) return;
    touchStatus_ = status;
    if (touchDelegate_) touchDelegate_->changeTouchStatus(status);
}

void InputLayer::setTouchMoved(const Vec2& point) {
    // Zero stands for no earlier move, so the first one reports no distance. After that, (100, 50)
    // followed by (104, 47) gives (4, -3).
    Vec2 movement = lastMovePosition_ == Vec2::zero() ? Vec2::zero() : point - lastMovePosition_;
    lastMovePosition_ = point;
    if (touchDelegate_) touchDelegate_->changeTouchMoved(movement);
}
