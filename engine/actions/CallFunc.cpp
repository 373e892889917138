/*
 * Wraps a function as an action: the function is stored at creation and called from update, with
 * CallFuncN passing its target along. Copies and reverses carry the same function.
 */
#include "engine/actions/CallFunc.h"

#include "engine/core/Node.h"

namespace engine {

RefPtr<CallFunc> CallFunc::create(const std::function<void()>& function) {
    return makeInitialized<CallFunc>(function);
}

bool CallFunc::init(const std::function<void()>& function) {
    function_ = function;
    return true;
}

RefPtr<Action> CallFunc::clone() const { return create(function_); }

// A call has no opposite, so a reversed sequence makes the same call at its new place.
RefPtr<FiniteTimeAction> CallFunc::reverse() const { return create(function_); }

void CallFunc::update(float) {
    if (function_) function_();
}

RefPtr<CallFuncN> CallFuncN::create(const std::function<void(Node*)>& function) {
    return makeInitialized<CallFuncN>(function);
}

bool CallFuncN::init(const std::function<void(Node*)>& function) {
    function_ = function;
    return true;
}

RefPtr<Action> CallFuncN::clone() const { return create(function_); }

RefPtr<FiniteTimeAction> CallFuncN::reverse() const { return create(function_); }

void CallFuncN::update(float) {
    // The target is passed on unchecked, so the function receives null when the action has none.
    if (function_) function_(target_);
}

}  // namespace engine
