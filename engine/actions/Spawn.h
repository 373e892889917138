#pragma once
// Runs actions side by side; it lasts as long as the longest of them, and
// each one finishes at its own end.
#include <concepts>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class Spawn : public ActionInterval {
public:
    // A null entry (say, from a failed create) fails the whole spawn.
    static RefPtr<Spawn> create(const std::vector<RefPtr<FiniteTimeAction>>& actions);
    static RefPtr<Spawn> create(std::initializer_list<RefPtr<FiniteTimeAction>> actions);
    static RefPtr<Spawn> createWithTwoActions(RefPtr<FiniteTimeAction> first,
                                              RefPtr<FiniteTimeAction> second);
    template <std::convertible_to<RefPtr<FiniteTimeAction>>... Ts>
    static RefPtr<Spawn> create(const Ts&... actions) {
        return create(std::vector<RefPtr<FiniteTimeAction>>{RefPtr<FiniteTimeAction>(actions)...});
    }
    bool init(const std::vector<RefPtr<FiniteTimeAction>>& actions);

    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void detachTarget() override;
    bool isDone() const override;
    void update(float t) override;

    const std::vector<RefPtr<FiniteTimeAction>>& getActions() const { return actions_; }

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<bool> finished_;
    size_t unfinished_ = 0;
    double total_ = 0;
    bool running_ = false;
};

}  // namespace engine
