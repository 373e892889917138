/*
 * Three actions without settings of their own, whose whole effect happens in update; a clone is
 * therefore just a new instance.
 */
#pragma once
// Instant visibility switches of a node.
#include "engine/actions/Action.h"

namespace engine {

// Repeating it is harmless, and its reverse is Hide.
class Show : public ActionInstant {
public:
    static RefPtr<Show> create();
    bool init() { return true; }
    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
    void update(float t) override;
};

// The mirror of Show, which is its reverse.
class Hide : public ActionInstant {
public:
    static RefPtr<Hide> create();
    bool init() { return true; }
    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
    void update(float t) override;
};

// Depends on the node's current state, so unlike Show and Hide the number of updates matters.
class ToggleVisibility : public ActionInstant {
public:
    static RefPtr<ToggleVisibility> create();
    bool init() { return true; }
    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
    void update(float t) override;
};

}  // namespace engine
