/*
 * Blends a node's colour from the one it has at start to a fixed end colour.
 */
#include "engine/actions/Tint.h"

#include "engine/actions/ActionTiming.h"
#include "engine/core/Node.h"

namespace engine {

RefPtr<TintTo> TintTo::create(float duration, const Color3B& color) {
    return makeInitialized<TintTo>(duration, color);
}

RefPtr<TintTo> TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return create(duration, Color3B(r, g, b));
}

bool TintTo::init(float duration, const Color3B& color) {
    end_ = color;
    return initWithDuration(duration);
}

RefPtr<Action> TintTo::clone() const { return create(duration_, end_); }

// The start colour is read anew on each start, so a repeated run begins from whatever colour the
// node has by then.
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    if (target_) target_->setColor(actiontime::lerp(start_, end_, t));
}

}  // namespace engine
