/*
 * Supplies only copies of the same length, since a wait reads the same backwards.
 */
#include "engine/actions/DelayTime.h"

namespace engine {

RefPtr<DelayTime> DelayTime::create(float duration) { return makeInitialized<DelayTime>(duration); }

RefPtr<Action> DelayTime::clone() const { return create(duration_); }

RefPtr<FiniteTimeAction> DelayTime::reverse() const { return create(duration_); }

}  // namespace engine
