/*
 * Scales a node by interpolating each axis between a start read from the node and an end. ScaleTo
 * is given its end, whereas ScaleBy computes it on starting and then relies on ScaleTo's update.
 */
#include "engine/actions/Scale.h"

#include "engine/actions/ActionTiming.h"
#include "engine/base/Log.h"
#include "engine/core/Node.h"

namespace engine {

RefPtr<ScaleTo> ScaleTo::create(float duration, float scale) {
    return makeInitialized<ScaleTo>(duration, scale, scale);
}

RefPtr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
    return makeInitialized<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    endX_ = scaleX;
    endY_ = scaleY;
    return initWithDuration(duration);
}

RefPtr<Action> ScaleTo::clone() const { return create(duration_, endX_, endY_); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(actiontime::lerp(startX_, endX_, t));
    target_->setScaleY(actiontime::lerp(startY_, endY_, t));
}

RefPtr<ScaleBy> ScaleBy::create(float duration, float factor) {
    return makeInitialized<ScaleBy>(duration, factor, factor);
}

RefPtr<ScaleBy> ScaleBy::create(float duration, float factorX, float factorY) {
    return makeInitialized<ScaleBy>(duration, factorX, factorY);
}

bool ScaleBy::init(float duration, float factorX, float factorY) {
    factorX_ = factorX;
    factorY_ = factorY;
    return initWithDuration(duration);
}

// Copies the factors, since the end scales depend on the node and are worked out at each start.
RefPtr<Action> ScaleBy::clone() const { return create(duration_, factorX_, factorY_); }

RefPtr<FiniteTimeAction> ScaleBy::reverse() const {
    if (factorX_ == 0 || factorY_ == 0) {
        logWarning("ScaleBy: a factor of 0 cannot be reversed");
        return nullptr;
    }
    // Factors of 2 and 0.5 become 0.5 and 2, which undoes the change when run from the scaled
    // state.
    return create(duration_, 1 / factorX_, 1 / factorY_);
}

void ScaleBy::startWithTarget(Node* target) {
    // Must come first, as it reads the start scales used below. From a scale of 1.5 a factor of 2
    // ends at 3; started again from there, it ends at 6.
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

}  // namespace engine
