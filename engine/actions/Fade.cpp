/*
 * Reads the node's opacity when a fade starts and blends from there to a fixed end level on
 * update; FadeIn and FadeOut fix that level at 255 and 0.
 */
#include "engine/actions/Fade.h"

#include "engine/actions/ActionTiming.h"
#include "engine/core/Node.h"

namespace engine {

RefPtr<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
    return makeInitialized<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    end_ = opacity;
    return initWithDuration(duration);
}

RefPtr<Action> FadeTo::clone() const { return create(duration_, end_); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    // Rounds to the nearest level: from 255 to 0, t = 0.5 gives 127.5 and so 128.
    if (target_) target_->setOpacity(actiontime::lerpByte(start_, end_, t));
}

RefPtr<FadeIn> FadeIn::create(float duration) { return makeInitialized<FadeIn>(duration, uint8_t{255}); }

// Overrides FadeTo's clone so that the copy stays a FadeIn and keeps its reverse.
RefPtr<Action> FadeIn::clone() const { return create(duration_); }

// The reverse ends at 0, not at the opacity the node had before fading in.
RefPtr<FiniteTimeAction> FadeIn::reverse() const { return FadeOut::create(duration_); }

RefPtr<FadeOut> FadeOut::create(float duration) { return makeInitialized<FadeOut>(duration, uint8_t{0}); }

RefPtr<Action> FadeOut::clone() const { return create(duration_); }

RefPtr<FiniteTimeAction> FadeOut::reverse() const { return FadeIn::create(duration_); }

}  // namespace engine
