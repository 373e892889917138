#pragma once
// Receiver of the touches the match's input layer forwards during play.
// Every call has an empty default; an implementer overrides what it needs.
#include <vector>

#include "InputLayer.h"
#include "engine/base/Geometry.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;

    virtual void setTouchStatus(InputLayer::TouchStatus) {}
    virtual void changeTouchStatus(InputLayer::TouchStatus) {}
    virtual void changeTouchMoved(const engine::Vec2&) {}
    virtual void touchBegan(const engine::Vec2&) {}
    virtual void touchMoved(const engine::Vec2&) {}
    virtual void touchEnded(const engine::Vec2&) {}
    // Multi-touch forms; the input layer delivers one touch at a time and never calls these.
    virtual void touchesBegan(const std::vector<engine::Touch*>&, engine::Event*) {}
    virtual void touchesMoved(const std::vector<engine::Touch*>&, engine::Event*) {}
    virtual void touchesEnded(const std::vector<engine::Touch*>&, engine::Event*) {}
    virtual void touchesCancelled(const std::vector<engine::Touch*>&, engine::Event*) {}
    // A finger went down at timeMs (the host's clock, as the frames run on
    // it); what the input layer calls. Whoever needs no time takes touchBegan.
    virtual void touchBeganAt(const engine::Vec2& point, double /*timeMs*/) { touchBegan(point); }
};
