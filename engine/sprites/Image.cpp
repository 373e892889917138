#include "engine/sprites/Image.h"

#include <spng.h>

// Only the writer: decoding is libspng's, which checks every chunk's CRC and
// the image data's Adler-32, where a damaged picture would otherwise decode
// to wrong pixels without a word.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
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

// Chunks other than the pixels (text, colour profiles), each inflated, and
// all of them kept: the game's pictures carry a few bytes of those at most.
constexpr size_t kMaxChunkBytes = 1u << 20;
constexpr size_t kMaxAncillaryBytes = 8u << 20;

uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// A chunk that claims more bytes than the file holds is refused before any
// decoder reserves what it claims: a few damaged bytes could cost gigabytes.
// Answers what is wrong with the chunk table, or null.
const char* pngChunkTableFault(const uint8_t* data, size_t size) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return nullptr;  // not a PNG: the decoder says so
    size_t at = 8;
    while (size - at >= 12) {
        const uint32_t length = bigEndian32(data + at);
        if (length > size - at - 12) return "a chunk running past the end";
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) return nullptr;
        at += 12 + size_t(length);
    }
    return at == size ? "cut short before its IEND" : "a chunk running past the end";
}

// The decoder's error in words a log reader can act on.
std::string pngFault(int error) {
    switch (error) {
        case SPNG_ECHUNK_CRC:
            return "damaged PNG: a chunk fails its CRC";
        case SPNG_EIDAT_STREAM:
        case SPNG_EZLIB:
            return "damaged PNG: the compressed pixels fail their zlib check (Adler-32) or do not inflate";
        case SPNG_IO_EOF:
            return "PNG cut short";
        case SPNG_ESIGNATURE:
            return "not a PNG";
        case SPNG_ECHUNK_LIMITS:
            return "PNG with a text or profile chunk past the limits (1 MB each, 8 MB in all)";
        default:
            return std::string("bad PNG: ") + spng_strerror(error);
    }
}

// Frees the decoder context however decoding ends.
struct SpngContext {
    spng_ctx* ctx = spng_ctx_new(0);
    ~SpngContext() { spng_ctx_free(ctx); }
};

}  // namespace

bool Image::initWithImageData(const uint8_t* data, size_t size) {
    if (!data || size == 0 || size > static_cast<size_t>(std::numeric_limits<int>::max())) {
        logWarning("Image: no data to decode");
        return false;
    }
    std::string why;
    if (!decode(data, size, why)) {
        logError("Image: %s", why.c_str());
        return false;
    }
    return true;
}

bool Image::decode(const uint8_t* data, size_t size, std::string& why) {
    char text[128];
    if (const char* fault = pngChunkTableFault(data, size)) {
        snprintf(text, sizeof text, "%zu bytes of PNG, %s", size, fault);
        why = text;
        return false;
    }
    SpngContext decoder;
    spng_ctx* ctx = decoder.ctx;
    if (!ctx) {
        why = "no memory for the PNG decoder";
        return false;
    }
    // Ancillary chunks are checked too: a picture with any damaged chunk is
    // refused rather than shown with what survived.
    spng_set_crc_action(ctx, SPNG_CRC_ERROR, SPNG_CRC_ERROR);
    spng_set_image_limits(ctx, kMaxSide, kMaxSide);
    // A compressed text or profile chunk could inflate to gigabytes.
    spng_set_chunk_limits(ctx, kMaxChunkBytes, kMaxAncillaryBytes);
    spng_set_png_buffer(ctx, data, size);

    // The header is read first: a few bytes can claim a picture of gigabytes,
    // and no texture the game could draw is larger than this.
    spng_ihdr header{};
    int error = spng_get_ihdr(ctx, &header);
    if (error == SPNG_EUSER_WIDTH || error == SPNG_EUSER_HEIGHT) {
        snprintf(text, sizeof text, "larger than %dx%d", kMaxSide, kMaxSide);
        why = text;
        return false;
    }
    if (error) {
        why = pngFault(error);
        return false;
    }
    const int w = static_cast<int>(header.width), h = static_cast<int>(header.height);
    if (static_cast<long long>(w) * h > kMaxPixels) {
        snprintf(text, sizeof text, "%dx%d holds more than %lld pixels", w, h, kMaxPixels);
        why = text;
        return false;
    }
    size_t bytes = 0;
    error = spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &bytes);
    std::vector<uint8_t> pixels;
    if (!error) {
        pixels.resize(bytes);
        error = spng_decode_image(ctx, pixels.data(), pixels.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    }
    // The chunks after the pixels, IEND's CRC among them, are only read when asked.
    if (!error) error = spng_decode_chunks(ctx);
    if (error) {
        why = pngFault(error);
        return false;
    }
    data_ = std::move(pixels);
    width_ = w;
    height_ = h;
    premultiplied_ = false;
    return true;
}

bool Image::initWithImageFile(const std::string& fullPath) {
    // Through the file layer, so a picture in the package archive reads as one on disk does.
    std::string bytes;
    // A missing or unreadable file has been named by the file layer already.
    if (!FileUtils::getInstance()->readFile(fullPath, bytes)) return false;
    if (bytes.empty()) {
        logError("Image: %s is empty", fullPath.c_str());
        return false;
    }
    // One line naming the file and the fault, rather than one for each.
    std::string why = "too large";
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()) ||
        !decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), why)) {
        logError("Image: %s is not a readable image (%s)", fullPath.c_str(), why.c_str());
        return false;
    }
    return true;
}

bool Image::initWithRawData(std::vector<uint8_t> rgba, int width, int height, bool premultiplied) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        logWarning("Image: raw data does not match %dx%d", width, height);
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
        logWarning("Image: nothing to save to %s", path.c_str());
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
        logError("Image: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
