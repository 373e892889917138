#include "engine/actions/Jump.h"

#include <cmath>

#include "engine/actions/ActionTiming.h"
#include "engine/base/Log.h"
#include "engine/core/Node.h"

namespace engine {

RefPtr<JumpBy> JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return makeInitialized<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
    if (jumps < 1) {
        logWarning("JumpBy: %d jumps, need at least one", jumps);
        return false;
    }
    delta_ = delta;
    height_ = height;
    jumps_ = jumps;
    return initWithDuration(duration);
}

RefPtr<Action> JumpBy::clone() const { return create(duration_, delta_, height_, jumps_); }

RefPtr<FiniteTimeAction> JumpBy::reverse() const { return create(duration_, -delta_, height_, jumps_); }

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    end_ = start_ + delta_;
}

Vec2 JumpBy::jumpPosition(float t) const {
    Vec2 p = actiontime::lerp(start_, end_, t);
    // fmod of the whole number of jumps at t = 1 is 0, so the hop lands exactly.
    float frac = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    p.y += height_ * 4.0f * frac * (1.0f - frac);
    return p;
}

void JumpBy::update(float t) {
    if (target_) target_->setPosition(jumpPosition(t));
}

RefPtr<JumpTo> JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    // The stored delta holds the destination; startWithTarget turns it into the real path.
    return makeInitialized<JumpTo>(duration, position, height, jumps);
}

RefPtr<Action> JumpTo::clone() const { return create(duration_, delta_, height_, jumps_); }

// A move to a place has no way back: skip JumpBy's reverse, which has.
RefPtr<FiniteTimeAction> JumpTo::reverse() const {
    return FiniteTimeAction::reverse();  // NOLINT(bugprone-parent-virtual-call)
}

void JumpTo::startWithTarget(Node* target) {
    // Not JumpBy's: that one would take the stored destination as a delta.
    ActionInterval::startWithTarget(target);  // NOLINT(bugprone-parent-virtual-call)
    start_ = target->getPosition();
    end_ = delta_;
}

}  // namespace engine
