/*
 * Stores a position at creation and writes it to the target on update, ignoring the progress value
 * and doing nothing without a target.
 */
#include "engine/actions/Place.h"

#include "engine/core/Node.h"

namespace engine {

RefPtr<Place> Place::create(const Vec2& position) { return makeInitialized<Place>(position); }

bool Place::init(const Vec2& position) {
    position_ = position;
    return true;
}

RefPtr<Action> Place::clone() const { return create(position_); }

void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

}  // namespace engine
