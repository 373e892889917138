/*
 * Stores a camera's vectors and, once started on a node, pushes the centre's x and y into it, at
 * the start and again on each setCenter.
 */
#include "engine/actions/ActionCamera.h"

#include "engine/core/Node.h"

namespace engine {

RefPtr<ActionCamera> ActionCamera::create() { return makeInitialized<ActionCamera>(); }

// The bound node is not copied, so a clone moves nothing until it is started.
RefPtr<Action> ActionCamera::clone() const {
    RefPtr<ActionCamera> copy = create();
    copy->center_ = center_;
    copy->eye_ = eye_;
    copy->up_ = up_;
    return copy;
}

void ActionCamera::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    view_ = target;
    apply();
}

void ActionCamera::detachTarget() {
    view_ = nullptr;
    ActionInterval::detachTarget();
}

void ActionCamera::setCenter(const Vec3& center) {
    center_ = center;
    apply();
}

void ActionCamera::apply() {
    if (view_) view_->setCameraCenter(Vec2(center_.x, center_.y));
}

}  // namespace engine
