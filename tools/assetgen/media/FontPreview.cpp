/*
 * Reads each sample's .fnt text into a glyph table, loads the page image it names, and composes a
 * grid with one row per sample and one column per background. Glyph pixels are copied unscaled, so
 * the sheet shows the baked outlines and shadows as they are. A font that fails to load leaves its
 * row empty and turns the result false, but the other rows are still drawn.
 */
#include "FontPreview.h"

#include <stb_image.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "RgbaImage.h"

namespace assetgen {

namespace {

struct FntChar {
    int x, y, w, h, xoff, yoff, adv;
};

struct Fnt {
    int lineHeight = 0;
    std::map<int, FntChar> chars;
    std::map<std::pair<int, int>, int> kernings;
    std::string page;
};

// The leading space and the "=" make the match exact, so "x" does not hit "xoffset". In "char
// id=49 x=12" the match for " x=" is at 10, and 10 + 1 + 2 = 13 is where the digits start. A
// missing key reads as 0.
int field(const std::string& line, const std::string& key) {
    const size_t at = line.find(" " + key + "=");
    return at == std::string::npos ? 0 : std::atoi(line.c_str() + at + key.size() + 2);
}

bool readFnt(const std::string& path, Fnt& fnt) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("common ", 0) == 0) fnt.lineHeight = field(line, "lineHeight");
        if (line.rfind("page ", 0) == 0) {
            const size_t q = line.find("file=\"");
            fnt.page = line.substr(q + 6, line.find('"', q + 6) - q - 6);
        }
        // The trailing space in the prefix keeps the "chars count=" header from being stored as a
        // glyph.
        if (line.rfind("char ", 0) == 0)
            fnt.chars[field(line, "id")] = {
                field(line, "x"),       field(line, "y"),       field(line, "width"),   field(line, "height"),
                field(line, "xoffset"), field(line, "yoffset"), field(line, "xadvance")};
        if (line.rfind("kerning ", 0) == 0)
            fnt.kernings[{field(line, "first"), field(line, "second")}] = field(line, "amount");
    }
    // A font counts as readable once it names a page; missing glyphs or metrics do not fail it.
    return !fnt.page.empty();
}

void drawText(RgbaImage& dst, const Fnt& fnt, const unsigned char* page, int pageW, int x, int y,
              const std::string& text, float tint) {
    int prev = 0;
    // Bytes are taken as unsigned so codes above 127 stay positive keys.
    for (unsigned char c : text) {
        auto it = fnt.chars.find(c);
        // A character without a glyph is skipped without advancing and without touching prev, so
        // kerning then applies between its drawn neighbours.
        if (it == fnt.chars.end()) continue;
        const FntChar& g = it->second;
        auto k = fnt.kernings.find({prev, c});
        if (k != fnt.kernings.end()) x += k->second;
        for (int j = 0; j < g.h; ++j)
            for (int i = 0; i < g.w; ++i) {
                const unsigned char* p = page + (size_t(g.y + j) * pageW + g.x + i) * 4;
                // Tint scales colour but not alpha: 0 gives a black silhouette with the same soft
                // edges.
                dst.blend(x + g.xoff + i, y + g.yoff + j, p[0] / 255.f * tint, p[1] / 255.f * tint,
                          p[2] / 255.f * tint, p[3] / 255.f);
            }
        x += g.adv;
        prev = c;
    }
}

}  // namespace

bool writeFontPreview(const std::string& fontsDir, const std::string& outPng) {
    struct Sample {
        const char* font;
        const char* text;
        float tint;
    };
    const Sample samples[] = {
        {"time_font_white", "12:34 x3 AaBbYy", 1},
        {"main_font_score-export2x", "0m 45m 170m", 1},
        {"main_font_score_new-export2x", "-204 -8", 1},
        {"main_select2_frame_item_font-export2x", "3 12 x5 99", 1},
        {"main_font_plus-export", "+5 1234", 1},
        {"main_font_plus-export", "1234 gems", 0},  // tinted black like the popup's count
        {"main_font_score-export2x", "!%/.:+-x ABC", 1},
    };
    constexpr int kColumn = 420, kRow = 96;
    const int rows = int(sizeof samples / sizeof samples[0]);
    RgbaImage img(kColumn * 4, kRow * rows);
    // Backgrounds the game draws text over: sky, grass, dirt, popup panel.
    const float bg[4][3] = {
        {0.44f, 0.72f, 0.94f}, {0.24f, 0.6f, 0.23f}, {0.69f, 0.48f, 0.27f}, {0.98f, 0.96f, 0.9f}};
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const float* c = bg[x / kColumn];
            img.blend(x, y, c[0], c[1], c[2], 1);
        }
    bool ok = true;
    for (int r = 0; r < rows; ++r) {
        Fnt fnt;
        if (!readFnt(fontsDir + "/" + samples[r].font + ".fnt", fnt)) {
            ok = false;
            continue;
        }
        int w = 0, h = 0, n = 0;
        // Asking for 4 channels guarantees the four bytes per pixel that drawText steps by,
        // whatever the file holds.
        unsigned char* page = stbi_load((fontsDir + "/" + fnt.page).c_str(), &w, &h, &n, 4);
        if (!page) {
            ok = false;
            continue;
        }
        for (int col = 0; col < 4; ++col)
            drawText(img, fnt, page, w, col * kColumn + 8, r * kRow + (kRow - fnt.lineHeight) / 2,
                     samples[r].text, samples[r].tint);
        stbi_image_free(page);
    }
    // Saving comes first in the expression, so the sheet is written even when a font failed.
    return img.savePng(outPng) && ok;
}

}  // namespace assetgen
