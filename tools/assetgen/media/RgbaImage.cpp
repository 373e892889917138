/*
 * Composites straight-alpha colours onto an 8-bit RGBA canvas and writes it as PNG.
 */
#include "RgbaImage.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace assetgen {

void RgbaImage::blend(int x, int y, float r, float g, float b, float a) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || a <= 0) return;
    uint8_t* p = pixel(x, y);
    const float da = p[3] / 255.f;
    const float oa = a + da * (1 - a);
    auto mix = [&](int i, float c) {
        const float dst = p[i] / 255.f;
        // Dividing by oa undoes the alpha weighting. White at alpha 0.5 over a clear pixel keeps
        // colour 1.0, stored as 255, with alpha 128.
        const float out = oa > 0 ? (c * a + dst * da * (1 - a)) / oa : 0;
        p[i] = static_cast<uint8_t>(std::lround(std::clamp(out, 0.f, 1.f) * 255));
    };
    mix(0, r);
    mix(1, g);
    mix(2, b);
    p[3] = static_cast<uint8_t>(std::lround(std::clamp(oa, 0.f, 1.f) * 255));
}

bool RgbaImage::savePng(const std::string& path) const {
    return stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4) != 0;
}

}  // namespace assetgen
