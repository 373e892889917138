#include "engine/sprites/Image.h"

// Only the PNG path of the decoder, compiled here so the fuzzer sees inside
// it and no other format's parser is reachable from content.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/base/Color.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {

namespace {

uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// The decoder grows its buffer to what a chunk's length claims before it
// sees whether the bytes are there, so a few damaged bytes can cost
// gigabytes. A PNG is checked to hold every chunk it announces first.
bool pngChunksFit(const uint8_t* data, size_t size) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return true;  // not a PNG: nothing to check
    size_t at = 8;
    bool sawData = false;
    while (size - at >= 12) {
        const uint32_t length = bigEndian32(data + at);
        if (length > size - at - 12) return false;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) return true;
        if (std::memcmp(data + at + 4, "IDAT", 4) == 0) {
            // An empty first IDAT has the decoder copy into a buffer it has
            // not made yet; no encoder writes one.
            if (length == 0 && !sawData) return false;
            sawData = true;
        }
        at += 12 + size_t(length);
    }
    return false;
}

}  // namespace

bool Image::initWithImageData(const uint8_t* data, size_t size) {
    if (!data || size == 0 || size > static_cast<size_t>(std::numeric_limits<int>::max())) {
        log("Image: no data to decode");
        return false;
    }
    std::string why;
    if (!decode(data, size, why)) {
        log("Image: %s", why.c_str());
        return false;
    }
    return true;
}

bool Image::decode(const uint8_t* data, size_t size, std::string& why) {
    char text[128];
    if (!pngChunksFit(data, size)) {
        snprintf(text, sizeof text,
                 "%zu bytes of PNG with a chunk running past the end or an empty first IDAT", size);
        why = text;
        return false;
    }
    int w = 0, h = 0, channels = 0;
    // The header is read first: a few bytes can claim a picture of gigabytes,
    // and no texture the game could draw is larger than this.
    if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &channels)) {
        snprintf(text, sizeof text, "cannot decode %zu bytes (%s)", size, stbi_failure_reason());
        why = text;
        return false;
    }
    if (w < 1 || h < 1) {
        snprintf(text, sizeof text, "%dx%d has no pixels", w, h);
        why = text;
        return false;
    }
    if (w > kMaxSide || h > kMaxSide) {
        snprintf(text, sizeof text, "%dx%d is larger than %dx%d", w, h, kMaxSide, kMaxSide);
        why = text;
        return false;
    }
    if (static_cast<long long>(w) * h > kMaxPixels) {
        snprintf(text, sizeof text, "%dx%d holds more than %lld pixels", w, h, kMaxPixels);
        why = text;
        return false;
    }
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (!pixels) {
        snprintf(text, sizeof text, "cannot decode %zu bytes", size);
        why = text;
        return false;
    }
    data_.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    width_ = w;
    height_ = h;
    premultiplied_ = false;
    return true;
}

bool Image::initWithImageFile(const std::string& fullPath) {
    // Through the file layer, so a picture in the package archive reads as one on disk does.
    FileUtils* files = FileUtils::getInstance();
    const std::vector<uint8_t> bytes = files->getDataFromFile(fullPath);
    if (bytes.empty()) {
        // A missing or unreadable file has been named by the file layer already.
        if (files->isFileExist(fullPath)) log("Image: %s is empty", fullPath.c_str());
        return false;
    }
    // One line naming the file and the fault, rather than one for each.
    std::string why = "too large";
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()) ||
        !decode(bytes.data(), bytes.size(), why)) {
        log("Image: %s is not a readable image (%s)", fullPath.c_str(), why.c_str());
        return false;
    }
    return true;
}

bool Image::initWithRawData(std::vector<uint8_t> rgba, int width, int height, bool premultiplied) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        log("Image: raw data does not match %dx%d", width, height);
        return false;
    }
    data_ = std::move(rgba);
    width_ = width;
    height_ = height;
    premultiplied_ = premultiplied;
    return true;
}

void Image::premultiplyAlpha() {
    if (premultiplied_) return;
    for (size_t i = 0; i + 3 < data_.size(); i += 4) {
        unsigned a = data_[i + 3];
        if (a == 255) continue;
        // Rounded, so a half-transparent white stays 128 rather than drifting to 127.
        data_[i] = scaleByte(data_[i], a);
        data_[i + 1] = scaleByte(data_[i + 1], a);
        data_[i + 2] = scaleByte(data_[i + 2], a);
    }
    premultiplied_ = true;
}

uint32_t Image::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const uint8_t* p = &data_[(static_cast<size_t>(y) * width_ + x) * 4];
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

bool Image::saveToFile(const std::string& path) const {
    if (data_.empty()) {
        log("Image: nothing to save to %s", path.c_str());
        return false;
    }
    // PNG holds straight alpha.
    const std::vector<uint8_t>* rows = &data_;
    std::vector<uint8_t> straight;
    if (premultiplied_) {
        straight = data_;
        for (size_t i = 0; i + 3 < straight.size(); i += 4) {
            unsigned a = straight[i + 3];
            if (a == 255 || a == 0) continue;
            for (int c = 0; c < 3; ++c) {
                unsigned v = (straight[i + c] * 255u + a / 2) / a;
                straight[i + c] = static_cast<uint8_t>(v > 255 ? 255 : v);
            }
        }
        rows = &straight;
    }
    if (!stbi_write_png(path.c_str(), width_, height_, 4, rows->data(), width_ * 4)) {
        log("Image: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
