#pragma once
// One finger on the screen, in design points (origin bottom-left).
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Touch : public Ref {
public:
    static RefPtr<Touch> create(int id, const Vec2& location);

    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    // Moves the touch; the old location becomes the previous one.
    void moveTo(const Vec2& location);

private:
    Touch() = default;

    int id_ = 0;
    Vec2 location_, previous_, start_;
};

}  // namespace engine
