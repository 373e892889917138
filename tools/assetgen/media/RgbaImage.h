#pragma once
// A straight-alpha RGBA8 canvas written out as PNG.
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

class RgbaImage {
public:
    RgbaImage(int width, int height)
        : width_(width), height_(height), pixels_(size_t(width) * height * 4, 0) {}

    int width() const { return width_; }
    int height() const { return height_; }
    uint8_t* pixel(int x, int y) { return &pixels_[(size_t(y) * width_ + x) * 4]; }
    const uint8_t* pixel(int x, int y) const { return &pixels_[(size_t(y) * width_ + x) * 4]; }

    // Source-over with straight alpha; colour and alpha in 0..1.
    void blend(int x, int y, float r, float g, float b, float a);

    bool savePng(const std::string& path) const;

private:
    int width_, height_;
    std::vector<uint8_t> pixels_;
};

}  // namespace assetgen
