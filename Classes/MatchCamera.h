#pragma once
// The view over the ball park: centred on the batter while a pitch is
// thrown, following a batted ball up the field, never past the park's edges.
#include "HitDirection.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace engine {
class ActionCamera;
class Node;
class Sprite;
}  // namespace engine

class MatchCamera {
public:
    MatchCamera();
    ~MatchCamera();
    MatchCamera(const MatchCamera&) = delete;
    MatchCamera& operator=(const MatchCamera&) = delete;

    // The park's edges: how far the field falls short of the window's width,
    // and the stand whose top edge is the highest the view may go. The stand
    // is a child of the layer the camera moves, so it lives as long as the camera is used.
    void setPark(float fieldOverhang, const engine::Sprite* topStand);
    // Starts the camera on `layer`, whose view it moves.
    void attachTo(engine::Node& layer);
    // Centres the view on `point`; a point past the park's edges leaves the view where it is.
    void lookAt(const engine::Vec2& point);
    // Keeps a batted ball at `ball` in view: a centre hit once it is above the
    // middle, a hit to the side all the way.
    void follow(const engine::Vec2& ball, HitDirection direction);

    engine::ActionCamera* get() const { return camera_.get(); }

private:
    engine::RefPtr<engine::ActionCamera> camera_;
    float fieldOverhang_ = 0;
    const engine::Sprite* topStand_ = nullptr;
};
