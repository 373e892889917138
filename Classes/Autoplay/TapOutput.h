#pragma once
// Where automatic play's taps go: a touch down and up at a design point,
// handled before the next frame. On the harness that is its view; a phone
// host delivers them through its own touch entry points instead.
#include <functional>
#include <utility>

#include "LatencyOffset.h"
#include "engine/base/Geometry.h"
#include "engine/core/Director.h"
#include "engine/testing/Harness.h"

// timeMs: when the finger came down, on the director's frame clock; negative
// for a press whose moment does not matter (a button).
using TapOutput = std::function<void(engine::Vec2 point, double timeMs)>;

inline TapOutput tapsInto(engine::Harness& harness) {
    return [&harness](engine::Vec2 point, double timeMs) {
        harness.touchDown(point, 0, timeMs);
        harness.touchUp(point, 0, timeMs);
    };
}

// A tap whose finger came down as the frame just run was shown, on a phone
// the latency offset fits: the game judges it on that frame.
inline void tapOnFrameShown(engine::Harness& harness, engine::Vec2 point) {
    const double at = harness.director()->getFrameClockMs() + LatencyOffset::getMs();
    harness.touchDown(point, 0, at);
    harness.touchUp(point, 0, at);
}
