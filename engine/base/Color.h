#pragma once
// Colours: bytes for nodes and vertices, floats for blending and particles.
#include <cstdint>

namespace engine {

// a * b / 255, rounded: one byte scaled by another (a colour by an opacity or a tint).
constexpr uint8_t scaleByte(unsigned a, unsigned b) { return static_cast<uint8_t>((a * b + 127) / 255); }

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(Color3B o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(Color3B o) const { return !(*this == o); }
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
    // The tint of a pressed button: the message box's and the game's.
    static constexpr Color3B pressedGrey() { return {166, 166, 166}; }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color4B(Color3B c, uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr bool operator==(Color4B o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color4F(Color4B c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    constexpr bool operator==(Color4F o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    Color4B toColor4B() const {
        // NaN (from a broken effect file or a 0/0) reads as 0, never as undefined.
        auto clamp = [](float v) {
            return static_cast<uint8_t>(!(v > 0) ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f);
        };
        return {clamp(r), clamp(g), clamp(b), clamp(a)};
    }
};

}  // namespace engine
