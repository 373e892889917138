#pragma once
// Base classes of actions: something that changes a node over time.
// Actions are run through Node::runAction and stepped by the ActionManager.
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // A fresh copy that can run on another node.
    virtual RefPtr<Action> clone() const = 0;
    virtual void startWithTarget(Node* target);
    // Called when the action finishes or is stopped; the target is dropped.
    virtual void stop();
    virtual bool isDone() const;
    // dt in seconds since the last step.
    virtual void step(float dt);
    // t in [0, 1]: the action's progress.
    virtual void update(float t);

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Action() = default;

    Node* target_ = nullptr;          // not owned: the node owns its actions
    Node* originalTarget_ = nullptr;  // not owned
    int tag_ = INVALID_TAG;
};

// An action with a duration (0 for instant ones).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    // A fresh action that undoes this one; null (and a log line) when there is none.
    virtual RefPtr<FiniteTimeAction> reverse() const {
        log("reverse: this action has no reverse");
        return nullptr;
    }

protected:
    float duration_ = 0;
};

// Runs over a duration: elapsed time accumulates and update() gets elapsed / duration.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getElapsed() const { return elapsed_; }

protected:
    float elapsed_ = 0;
    bool firstTick_ = true;
};

// Happens at once on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void step(float dt) override;
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;

protected:
    bool done_ = false;
};

}  // namespace engine
