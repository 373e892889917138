/*
 * Turns a point in the park into an offset from the window's middle and moves the layer's camera
 * by it. setPark() and attachTo() come before the first lookAt() or follow(), which rely on the
 * edges and the camera they set.
 */
#include "MatchCamera.h"

#include <algorithm>

#include "engine/actions/ActionCamera.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/sprites/Sprite.h"

using engine::Size;
using engine::Vec2;

MatchCamera::MatchCamera() = default;
MatchCamera::~MatchCamera() = default;

void MatchCamera::setPark(float fieldOverhang, const engine::Sprite* topStand) {
    fieldOverhang_ = fieldOverhang;
    topStand_ = topStand;
}

void MatchCamera::attachTo(engine::Node& layer) {
    camera_ = engine::ActionCamera::create();
    layer.runAction(camera_);
}

void MatchCamera::lookAt(const Vec2& point) {
    const Size win = engine::Director::getInstance()->getWinSize();
    const double dx = static_cast<double>(point.x) - win.width / 2.0;
    const float dy = point.y - win.height / 2;
    // With a window 640 wide and an overhang of 100 the limit is 490 either way. A point beyond it
    // is refused, not clamped.
    const double limit = win.width - 1.5 * fieldOverhang_;
    // Never above the stands' top edge, where nothing is drawn.
    const float top = topStand_ ? topStand_->getBoundingBox().getMaxY() - win.height : win.height;
    if (dy > std::min(win.height, top) || dx < -limit || dx > limit) return;
    camera_->setCenter(engine::Vec3(static_cast<float>(dx), dy, 0));
    camera_->setEye(static_cast<float>(dx), dy, 1);
}

void MatchCamera::follow(const Vec2& ball, HitDirection direction) {
    const float half = engine::Director::getInstance()->getWinSize().height / 2;
    if (direction == HitDirection::Centre) {
        if (ball.y >= half) lookAt(ball);
    } else if (direction == HitDirection::Left || direction == HitDirection::Right) {
        // A low side hit is raised to the middle, giving dy = 0: the view pans sideways without
        // dropping below its resting height.
        lookAt(ball.y < half ? Vec2(ball.x, half) : ball);
    }
}
