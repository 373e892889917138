/*
 * Two independent actions that differ in what is fixed at creation: MoveBy keeps an offset and
 * finds its end at start, while MoveTo keeps the end itself.
 */
#pragma once
// Straight-line moves of a node's position: by an offset or to a point.
#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

class MoveBy : public ActionInterval {
public:
    static RefPtr<MoveBy> create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);

    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 delta_;
    // Set by startWithTarget, so they mean nothing before a run.
    Vec2 start_, end_;
};

// Declares no reverse of its own, unlike MoveBy, and leaves that to the base class.
class MoveTo : public ActionInterval {
public:
    static RefPtr<MoveTo> create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);

    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 end_;
    Vec2 start_;
};

}  // namespace engine
