/*
 * Both moves read the node's position at start and then set a blend of start and end on update.
 * Because an absolute position is written, changes made to it by others during the move are
 * overwritten.
 */
#include "engine/actions/Move.h"

#include "engine/actions/ActionTiming.h"
#include "engine/core/Node.h"

namespace engine {

RefPtr<MoveBy> MoveBy::create(float duration, const Vec2& delta) {
    return makeInitialized<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
    delta_ = delta;
    return initWithDuration(duration);
}

RefPtr<Action> MoveBy::clone() const { return create(duration_, delta_); }

RefPtr<FiniteTimeAction> MoveBy::reverse() const { return create(duration_, -delta_); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    // Worked out anew for each run, so repeats add up: from x = 10 with an offset of 5, the first
    // run ends at 15 and the second at 20.
    end_ = start_ + delta_;
}

void MoveBy::update(float t) {
    if (target_) target_->setPosition(actiontime::lerp(start_, end_, t));
}

RefPtr<MoveTo> MoveTo::create(float duration, const Vec2& position) {
    return makeInitialized<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    end_ = position;
    return initWithDuration(duration);
}

RefPtr<Action> MoveTo::clone() const { return create(duration_, end_); }

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

// Progress 1 gives end_ exactly, wherever the node started.
void MoveTo::update(float t) {
    if (target_) target_->setPosition(actiontime::lerp(start_, end_, t));
}

}  // namespace engine
