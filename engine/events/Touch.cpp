/*
 * Starts a touch with its three locations equal, so the delta is zero until moveTo turns the
 * current location into the previous.
 */
#include "engine/events/Touch.h"

namespace engine {

RefPtr<Touch> Touch::create(int id, const Vec2& location, double timeMs) {
    RefPtr<Touch> touch = retained(new Touch());
    touch->id_ = id;
    touch->location_ = touch->previous_ = touch->start_ = location;
    touch->timeMs_ = timeMs;
    return touch;
}

void Touch::moveTo(const Vec2& location, double timeMs) {
    previous_ = location_;
    location_ = location;
    timeMs_ = timeMs;
}

}  // namespace engine
