#pragma once
// Draws a sprite grey through the "gray.vsh" / "gray.fsh" program.

namespace engine {
class Sprite;
}

class ShaderFunction {
public:
    ShaderFunction() = delete;
    // A program that does not build leaves the sprite as it was.
    static void graySprite(engine::Sprite* sprite);
};
