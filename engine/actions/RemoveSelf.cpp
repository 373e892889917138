#include "engine/actions/RemoveSelf.h"

#include "engine/core/Node.h"

namespace engine {

RefPtr<RemoveSelf> RemoveSelf::create() { return makeInitialized<RemoveSelf>(); }

RefPtr<Action> RemoveSelf::clone() const { return create(); }

void RemoveSelf::update(float) {
    // The node may be freed by its removal; nothing here touches it afterwards.
    if (target_ && target_->getParent()) target_->removeFromParentAndCleanup(true);
}

}  // namespace engine
