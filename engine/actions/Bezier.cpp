#include "engine/actions/Bezier.h"

#include "engine/core/Node.h"

namespace engine {

namespace {

float cubic(float a, float b, float c, float d, float t) {
    float u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}

}  // namespace

RefPtr<BezierBy> BezierBy::create(float duration, const BezierConfig& config) {
    return makeInitialized<BezierBy>(duration, config);
}

bool BezierBy::init(float duration, const BezierConfig& config) {
    config_ = config;
    return initWithDuration(duration);
}

RefPtr<Action> BezierBy::clone() const { return create(duration_, config_); }

RefPtr<FiniteTimeAction> BezierBy::reverse() const {
    // The same curve walked from its end back to the start, relative to the end.
    BezierConfig r;
    r.controlPoint_1 = config_.controlPoint_2 - config_.endPosition;
    r.controlPoint_2 = config_.controlPoint_1 - config_.endPosition;
    r.endPosition = -config_.endPosition;
    return create(duration_, r);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    p0_ = target->getPosition();
    p1_ = p0_ + config_.controlPoint_1;
    p2_ = p0_ + config_.controlPoint_2;
    p3_ = p0_ + config_.endPosition;
}

void BezierBy::update(float t) {
    if (!target_) return;
    target_->setPosition(Vec2(cubic(p0_.x, p1_.x, p2_.x, p3_.x, t), cubic(p0_.y, p1_.y, p2_.y, p3_.y, t)));
}

RefPtr<BezierTo> BezierTo::create(float duration, const BezierConfig& config) {
    return makeInitialized<BezierTo>(duration, config);
}

RefPtr<Action> BezierTo::clone() const { return create(duration_, config_); }

// A move to a place has no way back: skip BezierBy's reverse, which has.
RefPtr<FiniteTimeAction> BezierTo::reverse() const {
    return FiniteTimeAction::reverse();  // NOLINT(bugprone-parent-virtual-call)
}

void BezierTo::startWithTarget(Node* target) {
    // Not BezierBy's: that one would take the stored destination as a delta.
    ActionInterval::startWithTarget(target);  // NOLINT(bugprone-parent-virtual-call)
    p0_ = target->getPosition();
    p1_ = config_.controlPoint_1;
    p2_ = config_.controlPoint_2;
    p3_ = config_.endPosition;
}

}  // namespace engine
