#pragma once
// Rotations in degrees, clockwise like Node::setRotation.
#include "engine/actions/Action.h"

namespace engine {

// Turns the short way round to the angle: the turn is normalised to (-180, 180].
// The node ends at exactly `angle`, so a start of 720 may read as 0 on the first step.
class RotateTo : public ActionInterval {
public:
    static RefPtr<RotateTo> create(float duration, float angle);
    bool init(float duration, float angle);

    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

    // The signed turn from one angle to another the short way, in (-180, 180].
    static float shortestTurn(float from, float to);

private:
    float end_ = 0;
    float turn_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RefPtr<RotateBy> create(float duration, float deltaAngle);
    bool init(float duration, float deltaAngle);

    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float delta_ = 0;
    float start_ = 0;
};

}  // namespace engine
