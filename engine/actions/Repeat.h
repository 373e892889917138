#pragma once
// Repetition: a fixed number of times, or for ever. Each round restarts the
// inner action with the time left over from the round before, so a blink
// keeps its beat however the frames fall.
#include "engine/actions/Action.h"

namespace engine {

class Repeat : public ActionInterval {
public:
    static RefPtr<Repeat> create(RefPtr<FiniteTimeAction> action, unsigned times);
    bool init(RefPtr<FiniteTimeAction> action, unsigned times);

    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void detachTarget() override;
    bool isDone() const override;
    void update(float t) override;

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }
    unsigned getTimes() const { return times_; }

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned completed_ = 0;
    double total_ = 0;
    bool innerStarted_ = false;
    bool running_ = false;
};

// Never done: runs until stopped, like the node's removal or stopAllActions.
class RepeatForever : public Action {
public:
    static RefPtr<RepeatForever> create(RefPtr<FiniteTimeAction> action);
    bool init(RefPtr<FiniteTimeAction> action);

    RefPtr<Action> clone() const override;
    RefPtr<RepeatForever> reverse() const;
    void startWithTarget(Node* target) override;
    void stop() override;
    void detachTarget() override;
    bool isDone() const override { return false; }
    void step(float dt) override;

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

private:
    RefPtr<FiniteTimeAction> inner_;
    double time_ = 0;  // into the current round; may dip a hair below 0
    bool running_ = false;
};

}  // namespace engine
