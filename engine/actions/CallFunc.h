#pragma once
// Instant call-backs: the delayed steps of sequences. An empty function is
// allowed and does nothing, so callers may pass an optional call-back through.
#include <functional>

#include "engine/actions/Action.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    static RefPtr<CallFunc> create(const std::function<void()>& function);
    bool init(const std::function<void()>& function);
    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
    void update(float t) override;

private:
    std::function<void()> function_;
};

// Like CallFunc, handing the function the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static RefPtr<CallFuncN> create(const std::function<void(Node*)>& function);
    bool init(const std::function<void(Node*)>& function);
    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
    void update(float t) override;

private:
    std::function<void(Node*)> function_;
};

}  // namespace engine
