#pragma once
// Where automatic play's taps go: a touch down and up at a design point,
// handled before the next frame. On the harness that is its view; a phone
// host delivers them through its own touch entry points instead.
#include <functional>
#include <utility>

#include "engine/base/Geometry.h"
#include "engine/testing/Harness.h"

using TapOutput = std::function<void(engine::Vec2)>;

inline TapOutput tapsInto(engine::Harness& harness) {
    return [&harness](engine::Vec2 point) {
        harness.touchDown(point);
        harness.touchUp(point);
    };
}
