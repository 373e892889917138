#pragma once
// The view of a node as a camera: a centre looked at and an eye looking.
// Once started on a node (startWithTarget, or running it), setting the centre
// shifts everything the node draws by minus the centre's x and y. The binding
// outlasts the action's single step, so the owner keeps steering the view with
// setCenter; the node should own the camera (it does not own the node).
#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

class ActionCamera : public ActionInterval {
public:
    static RefPtr<ActionCamera> create();
    bool init() { return initWithDuration(0); }

    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float) override {}
    void detachTarget() override;

    void setCenter(const Vec3& center);
    const Vec3& getCenter() const { return center_; }
    // Kept for callers that aim the eye with the centre; a flat view has no tilt.
    void setEye(const Vec3& eye) { eye_ = eye; }
    void setEye(float x, float y, float z) { eye_ = Vec3(x, y, z); }
    const Vec3& getEye() const { return eye_; }
    void setUp(const Vec3& up) { up_ = up; }
    const Vec3& getUp() const { return up_; }

    // The node whose view this camera moves; null before it was started.
    Node* getViewNode() const { return view_; }

private:
    void apply();

    Vec3 center_{0, 0, 0};
    Vec3 eye_{0, 0, 1};
    Vec3 up_{0, 1, 0};
    Node* view_ = nullptr;  // not owned
};

}  // namespace engine
