// Writes an ETC1 file (.pkm) beside every sheet in an images folder whose
// frames (the rectangles of its .plist) are fully opaque, drops stale ones
// beside sheets that no longer are, and prints each sheet's mean absolute
// colour error per channel over its frames' pixels (ETC1 decoded against the
// PNG, 0-255). The transparent gutters between frames are never drawn; they
// take the colour of the nearest frame pixel so that the 4x4 blocks across a
// frame's edge spend no colour on them. The PNG stays the source and the
// run-time fallback. Blocks come from Etc1BlockEncoder's search; libETC1
// writes the header, decodes for the error figures, and its own quick
// encoder's error is printed beside ours.
//
//   assetgen_etc1 resources/images
//   assetgen_etc1 --side-by-side out.png sheet.png x y w h scale
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <etc1.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Etc1BlockEncoder.h"

namespace fs = std::filesystem;

namespace {

struct Rgba {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
};

struct Rect {
    int x, y, w, h;
};

// Every frame rectangle of a sheet's plist, as placed on the sheet (rotated frames lie w/h swapped).
std::vector<Rect> frameRects(const fs::path& plist) {
    std::ifstream in(plist);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Rect> rects;
    const std::string key = "<key>frame</key>";
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
        Rect r{};
        const size_t open = text.find("<string>", at);
        if (open == std::string::npos ||
            std::sscanf(text.c_str() + open, "<string>{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.w, &r.h) != 4)
            continue;
        const std::string rotatedKey = "<key>rotated</key>";
        const size_t rotated = text.find(rotatedKey, at);
        const size_t next = text.find(key, at + 1);
        const size_t value =
            rotated == std::string::npos ? rotated : text.find('<', rotated + rotatedKey.size());
        if (value != std::string::npos && rotated < next && text.compare(value, 7, "<true/>") == 0)
            std::swap(r.w, r.h);
        rects.push_back(r);
    }
    return rects;
}

// True for pixels some frame covers.
std::vector<bool> frameMask(const Rgba& image, const std::vector<Rect>& rects) {
    std::vector<bool> mask(static_cast<size_t>(image.width) * image.height, false);
    for (const Rect& r : rects)
        for (int y = std::max(0, r.y); y < std::min(image.height, r.y + r.h); ++y)
            for (int x = std::max(0, r.x); x < std::min(image.width, r.x + r.w); ++x)
                mask[static_cast<size_t>(y) * image.width + x] = true;
    return mask;
}

// Along one line of `length` pixels, each unfilled pixel copies the colour of
// the nearest filled one; returns false when the line has none.
template <typename Index>
bool fillLine(Rgba& image, std::vector<bool>& filled, int length, Index index) {
    std::vector<int> nearest(length, -1);
    for (int i = 0, last = -1; i < length; ++i) {
        if (filled[index(i)]) last = i;
        nearest[i] = last;
    }
    for (int i = length - 1, next = -1; i >= 0; --i) {
        if (filled[index(i)]) next = i;
        if (next >= 0 && (nearest[i] < 0 || next - i < i - nearest[i])) nearest[i] = next;
    }
    if (nearest[0] < 0) return false;
    for (int i = 0; i < length; ++i) {
        const size_t at = index(i);
        if (filled[at]) continue;
        std::copy_n(&image.pixels[index(nearest[i]) * 4], 3, &image.pixels[at * 4]);
    }
    for (int i = 0; i < length; ++i) filled[index(i)] = true;
    return true;
}

// Gutter pixels take the nearest framed pixel's colour: along the row, then down the column.
void fillGutters(Rgba& image, std::vector<bool> filled) {
    const size_t w = image.width;
    for (int y = 0; y < image.height; ++y)
        fillLine(image, filled, image.width, [&](int x) { return y * w + x; });
    for (int x = 0; x < image.width; ++x)
        fillLine(image, filled, image.height, [&](int y) { return y * w + x; });
}

bool loadPng(const fs::path& path, Rgba& out) {
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &out.width, &out.height, &channels, 4);
    if (!data) return false;
    out.pixels.assign(data, data + static_cast<size_t>(out.width) * out.height * 4);
    stbi_image_free(data);
    return true;
}

size_t translucentFramePixels(const Rgba& image, const std::vector<bool>& framed) {
    size_t count = 0;
    for (size_t p = 0; p < framed.size(); ++p) count += framed[p] && image.pixels[p * 4 + 3] != 255;
    return count;
}

std::vector<unsigned char> rgbOf(const Rgba& image) {
    std::vector<unsigned char> rgb(static_cast<size_t>(image.width) * image.height * 3);
    for (size_t p = 0, n = rgb.size() / 3; p < n; ++p) std::copy_n(&image.pixels[p * 4], 3, &rgb[p * 3]);
    return rgb;
}

// libETC1's own encoder: the quick one, kept to show what the search gains.
std::vector<unsigned char> encodePkmQuick(const Rgba& image) {
    const std::vector<unsigned char> rgb = rgbOf(image);
    std::vector<unsigned char> pkm(ETC_PKM_HEADER_SIZE +
                                   etc1_get_encoded_data_size(image.width, image.height));
    etc1_pkm_format_header(pkm.data(), image.width, image.height);
    etc1_encode_image(rgb.data(), image.width, image.height, 3, image.width * 3,
                      pkm.data() + ETC_PKM_HEADER_SIZE);
    return pkm;
}

// Header and blocks, as the run time reads them; block rows shared out among threads.
std::vector<unsigned char> encodePkm(const Rgba& image) {
    std::vector<unsigned char> pkm(ETC_PKM_HEADER_SIZE +
                                   etc1_get_encoded_data_size(image.width, image.height));
    etc1_pkm_format_header(pkm.data(), image.width, image.height);
    const int blocksWide = (image.width + 3) / 4, blocksHigh = (image.height + 3) / 4;
    std::atomic<int> nextRow{0};
    auto work = [&] {
        for (int by = nextRow++; by < blocksHigh; by = nextRow++)
            for (int bx = 0; bx < blocksWide; ++bx) {
                Etc1BlockEncoder::Pixels pixels{};
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < 4; ++x) {
                        // Past the edge of a size that is no multiple of 4, the edge pixel again.
                        const int sx = std::min(bx * 4 + x, image.width - 1),
                                  sy = std::min(by * 4 + y, image.height - 1);
                        std::copy_n(&image.pixels[(static_cast<size_t>(sy) * image.width + sx) * 4], 3,
                                    &pixels[(y * 4 + x) * 3]);
                    }
                const Etc1BlockEncoder::Block block = Etc1BlockEncoder::encode(pixels);
                std::copy(block.begin(), block.end(),
                          &pkm[ETC_PKM_HEADER_SIZE + (static_cast<size_t>(by) * blocksWide + bx) * 8]);
            }
    };
    std::vector<std::thread> threads(std::max(1u, std::thread::hardware_concurrency()) - 1);
    for (std::thread& t : threads) t = std::thread(work);
    work();
    for (std::thread& t : threads) t.join();
    return pkm;
}

Rgba decodePkm(const std::vector<unsigned char>& pkm) {
    Rgba out;
    out.width = static_cast<int>(etc1_pkm_get_width(pkm.data()));
    out.height = static_cast<int>(etc1_pkm_get_height(pkm.data()));
    std::vector<unsigned char> rgb(static_cast<size_t>(out.width) * out.height * 3);
    etc1_decode_image(pkm.data() + ETC_PKM_HEADER_SIZE, rgb.data(), out.width, out.height, 3, out.width * 3);
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4, 255);
    for (size_t p = 0, n = rgb.size() / 3; p < n; ++p) std::copy_n(&rgb[p * 3], 3, &out.pixels[p * 4]);
    return out;
}

void meanError(const Rgba& a, const Rgba& b, const std::vector<bool>& framed, double error[3]) {
    double sum[3] = {0, 0, 0}, pixels = 0;
    for (size_t p = 0; p < framed.size(); ++p) {
        if (!framed[p]) continue;
        for (int c = 0; c < 3; ++c) sum[c] += std::abs(int(a.pixels[p * 4 + c]) - int(b.pixels[p * 4 + c]));
        ++pixels;
    }
    for (int c = 0; c < 3; ++c) error[c] = pixels > 0 ? sum[c] / pixels : 0;
}

// The sheet ready to encode, and which of its pixels frames cover; false when it has no plist.
bool prepareSheet(const fs::path& png, Rgba& image, std::vector<bool>& framed) {
    fs::path plist = png;
    plist.replace_extension(".plist");
    if (!fs::exists(plist) || !loadPng(png, image)) return false;
    framed = frameMask(image, frameRects(plist));
    return true;
}

bool writeFile(const fs::path& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

int encodeFolder(const fs::path& folder) {
    std::vector<fs::path> sheets;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".png") sheets.push_back(entry.path());
    std::sort(sheets.begin(), sheets.end());
    std::printf(
        "| sheet | size | PNG RGBA on GPU | ETC1 | mean abs error R | G | B | libETC1's encoder R | G | B |\n"
        "|---|---|---|---|---|---|---|---|---|---|\n");
    for (const fs::path& png : sheets) {
        fs::path pkmPath = png;
        pkmPath.replace_extension(".pkm");
        Rgba image;
        std::vector<bool> framed;
        if (!prepareSheet(png, image, framed)) continue;  // a lone picture, not a sheet
        if (size_t translucent = translucentFramePixels(image, framed)) {
            // ETC1 has no alpha: this one stays RGBA.
            if (fs::remove(pkmPath)) std::fprintf(stderr, "removed stale %s\n", pkmPath.c_str());
            std::fprintf(stderr, "%s keeps RGBA (%zu framed pixels not opaque)\n", png.filename().c_str(),
                         translucent);
            continue;
        }
        const Rgba original = image;
        fillGutters(image, framed);
        const std::vector<unsigned char> pkm = encodePkm(image);
        if (!writeFile(pkmPath, pkm)) {
            std::fprintf(stderr, "assetgen_etc1: cannot write %s\n", pkmPath.c_str());
            return 1;
        }
        double error[3], quick[3];
        meanError(original, decodePkm(pkm), framed, error);
        meanError(original, decodePkm(encodePkmQuick(image)), framed, quick);
        std::printf("| %s | %dx%d | %zu | %zu | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f |\n",
                    png.filename().c_str(), image.width, image.height, image.pixels.size(),
                    pkm.size() - ETC_PKM_HEADER_SIZE, error[0], error[1], error[2], quick[0], quick[1],
                    quick[2]);
    }
    return 0;
}

// A region of the PNG (left) beside the same region through ETC1 (right), enlarged.
int sideBySide(const char* out, const fs::path& png, int x, int y, int w, int h, int scale) {
    Rgba image;
    std::vector<bool> framed;
    if (!prepareSheet(png, image, framed) || x < 0 || y < 0 || w <= 0 || h <= 0 || scale <= 0 ||
        x + w > image.width || y + h > image.height) {
        std::fprintf(stderr, "assetgen_etc1: bad sheet or region\n");
        return 1;
    }
    const Rgba original = image;
    fillGutters(image, framed);
    const Rgba etc1 = decodePkm(encodePkm(image));
    const int gap = 4 * scale, outW = (2 * w) * scale + gap, outH = h * scale;
    std::vector<unsigned char> pixels(static_cast<size_t>(outW) * outH * 4, 255);
    for (int oy = 0; oy < outH; ++oy)
        for (int ox = 0; ox < outW; ++ox) {
            const bool right = ox >= w * scale + gap;
            if (!right && ox >= w * scale) continue;
            const Rgba& from = right ? etc1 : original;
            const int sx = x + (right ? ox - w * scale - gap : ox) / scale, sy = y + oy / scale;
            std::copy_n(&from.pixels[(static_cast<size_t>(sy) * from.width + sx) * 4], 4,
                        &pixels[(static_cast<size_t>(oy) * outW + ox) * 4]);
        }
    return stbi_write_png(out, outW, outH, 4, pixels.data(), outW * 4) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 9 && std::string(argv[1]) == "--side-by-side")
        return sideBySide(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]),
                          std::atoi(argv[7]), std::atoi(argv[8]));
    if (argc == 2) return encodeFolder(argv[1]);
    std::fprintf(stderr,
                 "usage: assetgen_etc1 IMAGES_DIR | --side-by-side OUT.png SHEET.png X Y W H SCALE\n");
    return 2;
}
