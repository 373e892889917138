/*
 * Runs a timed change between two scenes while itself being the director's scene. Creation pairs
 * the incoming scene with the one then running; onEnter starts the clock, and each update turns
 * the elapsed time into a fraction for progress, the hook that the fade overrides to set
 * visibility and cover. At 1, finish hands the incoming scene to the director. The finished_ flag
 * tells onExit and cleanup whether the incoming scene lives on or has to be taken down too.
 */
#include "engine/core/TransitionScene.h"

#include <climits>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/LayerColor.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"

namespace engine {

RefPtr<TransitionScene> TransitionScene::create(float duration, RefPtr<Scene> scene) {
    RefPtr<TransitionScene> t = retained(new TransitionScene());
    return t->initWithDuration(duration, scene) ? t : nullptr;
}

TransitionScene::~TransitionScene() = default;

bool TransitionScene::initWithDuration(float duration, RefPtr<Scene> scene) {
    if (!scene) {
        logWarning("TransitionScene: no incoming scene");
        return false;
    }
    if (!Scene::init()) return false;
    duration_ = duration > 0 ? duration : 0;
    inScene_ = scene;
    // Taken at creation, not on entering, so the transition has to be created while the outgoing
    // scene is still the running one. With none running, an empty scene takes its place and
    // outScene_ needs no null checks later.
    outScene_ = retained(Director::getInstance()->getRunningScene());
    if (!outScene_) outScene_ = Scene::create();
    if (inScene_ == outScene_) {
        logWarning("TransitionScene: incoming and outgoing scene are the same");
        return false;
    }
    return true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    // Nothing on either scene may be touched while they change places.
    touchBlocker_ = EventListenerTouchOneByOne::create();
    touchBlocker_->setSwallowTouches(true);
    touchBlocker_->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(touchBlocker_, INT_MIN);
    outScene_->onExitTransitionDidStart();
    inScene_->onEnter();
    elapsed_ = 0;
    scheduleUpdate();
    progress(0);
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (touchBlocker_)
        Director::getInstance()->getEventDispatcher()->removeEventListener(touchBlocker_.get());
    touchBlocker_ = nullptr;
    outScene_->onExit();
    // onEnter already ran on the incoming scene, so after a finished change it is owed only this
    // last call.
    if (finished_) {
        inScene_->onEnterTransitionDidFinish();
    } else {
        // Replaced before it finished: the incoming scene never becomes the running one.
        inScene_->onExitTransitionDidStart();
        inScene_->onExit();
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    outScene_->cleanup();
    // After a finished change the incoming scene stays in use, so its cleanup is left out.
    if (!finished_) inScene_->cleanup();
}

void TransitionScene::update(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    // A zero duration completes on the first update. With a duration of 0.5 s and 0.6 s elapsed
    // the fraction is 1.2, and progress is given exactly 1 instead.
    float t = duration_ > 0 ? elapsed_ / duration_ : 1.0f;
    if (t >= 1.0f) {
        progress(1.0f);
        finish();
    } else {
        progress(t);
    }
}

void TransitionScene::progress(float) {}

void TransitionScene::finish() {
    if (finished_) return;
    finished_ = true;
    unscheduleUpdate();
    inScene_->setVisible(true);
    outScene_->setVisible(false);
    Director* director = Director::getInstance();
    // Only the running transition hands over; a nested one just stops.
    if (director->getRunningScene() == this) director->replaceScene(inScene_);
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!visible_) return;
    if (inSceneOnTop_) {
        outScene_->visit(renderer, parentTransform);
        inScene_->visit(renderer, parentTransform);
    } else {
        inScene_->visit(renderer, parentTransform);
        outScene_->visit(renderer, parentTransform);
    }
    // The transition's own children, such as the fade's layer, come last and so cover both scenes.
    Scene::visit(renderer, parentTransform);
}

RefPtr<TransitionFade> TransitionFade::create(float duration, RefPtr<Scene> scene) {
    return create(duration, scene, Color3B::black());
}

RefPtr<TransitionFade> TransitionFade::create(float duration, RefPtr<Scene> scene, const Color3B& color) {
    RefPtr<TransitionFade> t = retained(new TransitionFade());
    return t->initWithDuration(duration, scene, color) ? t : nullptr;
}

bool TransitionFade::initWithDuration(float duration, RefPtr<Scene> scene, const Color3B& color) {
    if (!TransitionScene::initWithDuration(duration, scene)) return false;
    color_ = color;
    return true;
}

void TransitionFade::onEnter() {
    // The layer has to exist before the base onEnter, which calls progress(0) and so sets its
    // opacity.
    layer_ = LayerColor::create(Color4B(color_, 0));
    addChild(layer_, 2);
    inScene_->setVisible(false);
    TransitionScene::onEnter();
}

void TransitionFade::onExit() {
    TransitionScene::onExit();
    if (layer_) removeChild(layer_.get());
    layer_ = nullptr;
}

void TransitionFade::progress(float t) {
    // First half covers the old scene, second half uncovers the new one.
    bool secondHalf = t >= 0.5f;
    outScene_->setVisible(!secondHalf);
    inScene_->setVisible(secondHalf);
    // At t = 0.25 and t = 0.75 the cover is 0.5, opacity 128; it peaks at 1, opacity 255, at t =
    // 0.5, where the scenes swap visibility.
    float cover = secondHalf ? (1.0f - t) * 2.0f : t * 2.0f;
    if (layer_) layer_->setOpacity(static_cast<uint8_t>(std::lround(cover * 255.0f)));
}

}  // namespace engine
