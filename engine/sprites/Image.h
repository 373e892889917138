#pragma once
// Decoded RGBA8 pixels from a PNG (the only format the game ships), and PNG
// writing. Decoding touches no shared state, so the async loader's worker uses it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"

namespace engine {

class Image : public Ref {
public:
    // Pictures wider or taller than this are refused before they are decoded.
    static constexpr int kMaxSide = 8192;
    // Nor may one hold more pixels than this (64 MB decoded, four times the
    // game's largest sheet): a few compressed bytes can claim that much, and
    // decoding it is what costs the time.
    static constexpr long long kMaxPixels = 4096LL * 4096;

    static RefPtr<Image> create() { return retained(new Image()); }

    // Straight-alpha RGBA8, rows top to bottom. Answers false (and logs) on
    // data that does not decode.
    bool initWithImageData(const uint8_t* data, size_t size);
    // Reads the file at an already resolved path.
    bool initWithImageFile(const std::string& fullPath);
    // Takes rows top to bottom, 4 bytes a pixel.
    bool initWithRawData(std::vector<uint8_t> rgba, int width, int height, bool premultiplied);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    const std::vector<uint8_t>& getData() const { return data_; }
    std::vector<uint8_t>& getData() { return data_; }
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    // Multiplies colour by alpha in place (once; later calls do nothing).
    void premultiplyAlpha();
    // RGBA of one pixel; (0,0) is the top-left corner.
    uint32_t pixelAt(int x, int y) const;

    // Writes a PNG; answers false with a log line when the file cannot be written.
    bool saveToFile(const std::string& path) const;

private:
    Image() = default;
    // PNG bytes into RGBA pixels; on failure says why instead of logging.
    bool decode(const uint8_t* data, size_t size, std::string& why);

    std::vector<uint8_t> data_;
    int width_ = 0;
    int height_ = 0;
    bool premultiplied_ = false;
};

}  // namespace engine
