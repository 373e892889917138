#pragma once
// Removes the node it runs on from its parent, with clean-up, at once.
// Safe as the step of a sequence on that very node: clean-up stops the
// sequence, which then takes no further step.
#include "engine/actions/Action.h"

namespace engine {

class RemoveSelf : public ActionInstant {
public:
    static RefPtr<RemoveSelf> create();
    bool init() { return true; }
    RefPtr<Action> clone() const override;
    void update(float t) override;
};

}  // namespace engine
