/*
 * Sets or flips a node's visible flag in update, ignoring the progress value and doing nothing
 * without a target.
 */
#include "engine/actions/Visibility.h"

#include "engine/core/Node.h"

namespace engine {

RefPtr<Show> Show::create() { return makeInitialized<Show>(); }
RefPtr<Action> Show::clone() const { return create(); }
// Hides the node whatever its state was before Show ran.
RefPtr<FiniteTimeAction> Show::reverse() const { return Hide::create(); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

RefPtr<Hide> Hide::create() { return makeInitialized<Hide>(); }
RefPtr<Action> Hide::clone() const { return create(); }
RefPtr<FiniteTimeAction> Hide::reverse() const { return Show::create(); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

RefPtr<ToggleVisibility> ToggleVisibility::create() { return makeInitialized<ToggleVisibility>(); }
RefPtr<Action> ToggleVisibility::clone() const { return create(); }
// A second flip undoes the first, so the toggle is its own inverse.
RefPtr<FiniteTimeAction> ToggleVisibility::reverse() const { return create(); }
// Each call flips again, so one run must update it exactly once.
void ToggleVisibility::update(float) {
    if (target_) target_->setVisible(!target_->isVisible());
}

}  // namespace engine
