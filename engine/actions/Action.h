#pragma once
// Base classes of actions: something that changes a node over time.
// Actions are run through Node::runAction and stepped by the ActionManager.
//
// Timing: an action run between frames (from a touch) makes its first step in
// the coming frame; one run during a frame (a task, a schedule, another
// action's call-back) makes it in the next frame. That first step already
// counts its dt. So a 1 s wait run in frame 0 finishes in frame
// 60 at 60 fps, and waits chained one after another add up without losing a
// frame each. Containers (sequences) should hand their children the same
// elapsed-time arithmetic through update(t) rather than re-stepping them.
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
    // The target is being destroyed: forget it, and containers their inner
    // actions' too, so nothing steps it again. Unlike stop(), never touches it.
    virtual void detachTarget();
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
    friend class ActionManager;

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
        logWarning("reverse: this action has no reverse");
        return nullptr;
    }

protected:
    float duration_ = 0;
};

// Runs over a duration: each step adds dt to the elapsed time and update()
// gets elapsed / duration, clamped to 1. A zero duration finishes on its first
// step with update(1). Done once the elapsed time reaches the duration (with
// a hair of slack for summed float frame times).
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

// Happens on its first step: update(1), then done.
class ActionInstant : public FiniteTimeAction {
public:
    void step(float dt) override;
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;

protected:
    bool done_ = false;
};

}  // namespace engine
