#pragma once
// Bakes a TrueType font into an AngelCode text .fnt and its page PNG, with a
// gradient fill, outlines and a drop shadow so numbers read over any scene.
#include <cstdint>
#include <string>

namespace assetgen {

struct Rgb {
    uint8_t r, g, b;
};

struct BitmapFontStyle {
    std::string name;  // file base: <name>.fnt and <name>.png
    std::string ttfPath;
    int pixelSize;            // twice the point size the layouts draw at
    Rgb fillTop, fillBottom;  // vertical gradient over the digit height
    int innerOutline;         // pixels around the fill
    Rgb innerOutlineColor;
    int outerOutline;  // pixels around the inner outline, 0 for none
    Rgb outerOutlineColor;
    int shadowDx, shadowDy;  // drop shadow offset, pixels, y down
    float shadowAlpha;
};

bool writeBitmapFont(const BitmapFontStyle& style, const std::string& fontsDir);

}  // namespace assetgen
