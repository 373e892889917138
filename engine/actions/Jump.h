#pragma once
// Parabolic hops: the node travels a straight line while rising `height`
// above it (below for a negative height) and back, once per jump.
#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

class JumpBy : public ActionInterval {
public:
    static RefPtr<JumpBy> create(float duration, const Vec2& delta, float height, int jumps);
    bool init(float duration, const Vec2& delta, float height, int jumps);

    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // Position at progress t on the hop from start_ to end_.
    Vec2 jumpPosition(float t) const;

    Vec2 delta_;
    float height_ = 0;
    int jumps_ = 1;
    Vec2 start_, end_;
};

class JumpTo : public JumpBy {
public:
    static RefPtr<JumpTo> create(float duration, const Vec2& position, float height, int jumps);

    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
    void startWithTarget(Node* target) override;
};

}  // namespace engine
