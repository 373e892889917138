#pragma once
// Small helpers the concrete actions share: float-tolerant time marks,
// exact-ended interpolation and typed clones.
#include "engine/actions/Action.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine::actiontime {

// Frame times are summed in float, so 60 steps of 1/60 s land a hair under
// 1.0; a mark counts as reached within a tolerance that grows with the mark.
inline bool reached(double now, double mark) { return now >= mark - (1e-5 + 2e-5 * mark); }

// Written as a*(1-t) + b*t so that t = 0 and t = 1 give a and b exactly.
inline float lerp(float a, float b, float t) { return a * (1 - t) + b * t; }
inline Vec2 lerp(Vec2 a, Vec2 b, float t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)}; }
inline uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    float v = lerp(static_cast<float>(a), static_cast<float>(b), t);
    return static_cast<uint8_t>(v <= 0 ? 0 : v >= 255 ? 255 : v + 0.5f);
}
inline Color3B lerp(Color3B a, Color3B b, float t) {
    return {lerpByte(a.r, b.r, t), lerpByte(a.g, b.g, t), lerpByte(a.b, b.b, t)};
}

// clone() answers an Action; composites keep their children typed.
template <typename T>
RefPtr<T> cloneAs(const T& action) {
    RefPtr<Action> copy = action.clone();
    return retained(static_cast<T*>(copy.get()));
}

}  // namespace engine::actiontime
