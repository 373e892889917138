#pragma once
// One finger on the screen, in design points (origin bottom-left).
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Touch : public Ref {
public:
    // timeMs: when the finger did this, in the host's monotonic clock (ms).
    static RefPtr<Touch> create(int id, const Vec2& location, double timeMs = 0);

    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    // The time of the latest phase (down, move, up), as the host stamped it.
    double getTimeMs() const { return timeMs_; }
    // Moves the touch; the old location becomes the previous one.
    void moveTo(const Vec2& location, double timeMs);

private:
    Touch() = default;

    int id_ = 0;
    Vec2 location_, previous_, start_;
    double timeMs_ = 0;
};

}  // namespace engine
