#pragma once
// Runs actions one after another. Time that overshoots a step carries into
// the next one, and instant steps fire on the frame their moment is reached,
// several in one frame when several are due.
#include <concepts>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class Sequence : public ActionInterval {
public:
    // A null entry (say, from a failed create) fails the whole sequence.
    static RefPtr<Sequence> create(const std::vector<RefPtr<FiniteTimeAction>>& actions);
    static RefPtr<Sequence> create(std::initializer_list<RefPtr<FiniteTimeAction>> actions);
    static RefPtr<Sequence> createWithTwoActions(RefPtr<FiniteTimeAction> first,
                                                 RefPtr<FiniteTimeAction> second);
    template <std::convertible_to<RefPtr<FiniteTimeAction>>... Ts>
    static RefPtr<Sequence> create(const Ts&... actions) {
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
    std::vector<double> ends_;  // when each step ends, from the start of the sequence
    double total_ = 0;
    size_t next_ = 0;  // first step not yet finished
    bool nextStarted_ = false;
    bool running_ = false;
};

}  // namespace engine
