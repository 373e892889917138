#pragma once
// Checks on pictures the GL backend drew: rows and columns left undrawn.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/sprites/Image.h"

namespace picture {

// A row or column is undrawn when every pixel of it is black: the clear
// colour, which no picture of the game paints edge to edge (the dims of the
// overlays lie over something drawn, so they are never black).
// Pixels as Image::pixelAt gives them: 0xRRGGBBAA.
inline bool isUndrawn(uint32_t rgba) {
    const uint32_t r = rgba >> 24, g = (rgba >> 16) & 0xFF, b = (rgba >> 8) & 0xFF;
    return r <= 4 && g <= 4 && b <= 4;
}

struct Undrawn {
    std::vector<int> rows, columns;
};

inline Undrawn findUndrawn(const engine::Image& image) {
    Undrawn found;
    const int w = image.getWidth(), h = image.getHeight();
    for (int y = 0; y < h; ++y) {
        bool all = true;
        for (int x = 0; x < w && all; ++x) all = isUndrawn(image.pixelAt(x, y));
        if (all) found.rows.push_back(y);
    }
    for (int x = 0; x < w; ++x) {
        bool all = true;
        for (int y = 0; y < h && all; ++y) all = isUndrawn(image.pixelAt(x, y));
        if (all) found.columns.push_back(x);
    }
    return found;
}

inline std::string describe(const std::vector<int>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size() && i < 8; ++i) text += (i ? "," : "") + std::to_string(lines[i]);
    if (lines.size() > 8) text += ",... (" + std::to_string(lines.size()) + ")";
    return text;
}

}  // namespace picture
