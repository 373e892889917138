/*
 * Turns a node either to an absolute angle or by a relative amount. Both actions read the node's
 * rotation in startWithTarget and compute each frame from that and t, so no rounding error builds
 * up.
 */
#include "engine/actions/Rotate.h"

#include <cmath>

#include "engine/actions/ActionTiming.h"
#include "engine/core/Node.h"

namespace engine {

RefPtr<RotateTo> RotateTo::create(float duration, float angle) {
    return makeInitialized<RotateTo>(duration, angle);
}

bool RotateTo::init(float duration, float angle) {
    end_ = angle;
    return initWithDuration(duration);
}

RefPtr<Action> RotateTo::clone() const { return create(duration_, end_); }

// Turning from 350 to 10 gives fmod -340, then +360 makes it 20. An exact half turn comes out as
// +180 in both directions.
float RotateTo::shortestTurn(float from, float to) {
    float d = std::fmod(to - from, 360.0f);  // (-360, 360)
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    turn_ = shortestTurn(target->getRotation(), end_);
}

// Counts back from end_, so t = 1 leaves no remainder. From 350 to 10 the first frame sets -10,
// the same direction as 350.
void RotateTo::update(float t) {
    if (target_) target_->setRotation(end_ - turn_ * (1 - t));
}

RefPtr<RotateBy> RotateBy::create(float duration, float deltaAngle) {
    return makeInitialized<RotateBy>(duration, deltaAngle);
}

bool RotateBy::init(float duration, float deltaAngle) {
    delta_ = deltaAngle;
    return initWithDuration(duration);
}

RefPtr<Action> RotateBy::clone() const { return create(duration_, delta_); }

RefPtr<FiniteTimeAction> RotateBy::reverse() const { return create(duration_, -delta_); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

}  // namespace engine
