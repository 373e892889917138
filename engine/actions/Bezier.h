#pragma once
// Cubic Bézier paths from the node's position through two control points to an end.
#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

struct BezierConfig {
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
    Vec2 endPosition;
};

// Points relative to the node's position at the start.
class BezierBy : public ActionInterval {
public:
    static RefPtr<BezierBy> create(float duration, const BezierConfig& config);
    bool init(float duration, const BezierConfig& config);

    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierConfig config_;
    // Absolute curve for this run: p0 is the start.
    Vec2 p0_, p1_, p2_, p3_;
};

// Points in the parent's space.
class BezierTo : public BezierBy {
public:
    static RefPtr<BezierTo> create(float duration, const BezierConfig& config);

    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
    void startWithTarget(Node* target) override;
};

}  // namespace engine
