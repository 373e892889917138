#pragma once
// What the current GL context draws into and what it drew, so two renderers
// on different contexts can be shown to draw the same picture into the same
// kind of framebuffer.
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// GL_RENDERER and the framebuffer's colour bits, e.g. "llvmpipe (...), RGBA 8880".
std::string currentFramebuffer();

// The current framebuffer's pixels, RGBA, bottom row first.
std::vector<uint8_t> readCurrentFrame(int width, int height);

// How far frame b is from frame a: the summed difference of the colour
// channels over a's summed brightness (0 the same picture, 1 as far as a blank
// one). Alpha is left out: a framebuffer without alpha reads it as opaque.
double frameDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

}  // namespace bench
