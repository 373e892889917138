#pragma once
// Does nothing for a while: the wait between steps of a sequence.
#include "engine/actions/Action.h"

namespace engine {

class DelayTime : public ActionInterval {
public:
    static RefPtr<DelayTime> create(float duration);
    bool init(float duration) { return initWithDuration(duration); }

    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
    void update(float) override {}
};

}  // namespace engine
