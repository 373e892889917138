// TrueType text with stb_truetype, on a phone: no SDL and no FreeType to
// ship. Lines break at the last space that fits the wrap width, or inside a
// word (Japanese has no spaces) when none does.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/io/FileUtils.h"
#include "engine/ui/TrueTypeText.h"

namespace engine {

namespace {

// `info` keeps a raw pointer into `bytes`, so once stbtt_InitFont has run, `bytes` must not change
// and the Font must not be copied or moved.
struct Font {
    std::string bytes;
    stbtt_fontinfo info{};
};

// Sizes of one pixel size of a font.
struct Metrics {
    // Turns the font's own units into pixels. The three fields below are already whole pixels:
    // `ascent` from the top of a line to its baseline, `height` for one line alone, `lineSkip`
    // from one baseline to the next.
    float scale = 0;
    int ascent = 0;
    int height = 0;
    int lineSkip = 0;
};

// Made by makeLine, so trailing spaces are gone and `width` is in pixels with kerning counted.
struct Line {
    std::vector<uint32_t> codePoints;
    float width = 0;
};

// Guards the font map inside openFont only. Callers read the returned Font without the lock, which
// works because an entry is not changed or erased once it is in the map.
std::mutex fontsMutex;

// Fonts stay loaded for the life of the process: labels draw often, and
// reading a large Japanese font costs far more than keeping it.
const Font* openFont(const std::string& fullPath) {
    std::lock_guard<std::mutex> lock(fontsMutex);
    // Allocated and never deleted, so no destructor at process exit can pull a font from under a
    // label that is still drawing.
    static auto& fonts = *new std::map<std::string, std::unique_ptr<Font>>();
    auto it = fonts.find(fullPath);
    if (it != fonts.end()) return it->second.get();
    auto font = std::make_unique<Font>();
    // Through the file layer, so a font among the package's assets opens too.
    font->bytes = FileUtils::getInstance()->getStringFromFile(fullPath);
    // A failure is not stored, so the next call for the same path reads the file again.
    if (font->bytes.empty()) return nullptr;  // the file layer has said why
    const auto* data = reinterpret_cast<const unsigned char*>(font->bytes.data());
    // Font 0 is the first one in a collection file, or the font itself in a plain file; a negative
    // offset means the bytes are neither.
    const int offset = stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || !stbtt_InitFont(&font->info, data, offset)) {
        logError("Label: %s is not a TrueType font", fullPath.c_str());
        return nullptr;
    }
    // Only the unique_ptr moves into the map. The Font stays at its address, which keeps the
    // pointer inside `info` good.
    return fonts.emplace(fullPath, std::move(font)).first->second.get();
}

// As FreeType sizes a font: the em square is `pixelSize` pixels.
Metrics metricsOf(const Font& font, int pixelSize) {
    Metrics m;
    m.scale = stbtt_ScaleForMappingEmToPixels(&font.info, float(pixelSize));
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&font.info, &ascent, &descent, &lineGap);
    // Rounded up so that glyph tops are not cut. With 1000 units to the em, ascent 880, descent
    // -120, no line gap and 20 pixels, the scale is 0.02: ascent 17.6 becomes 18, the part below
    // the baseline 2.4 becomes 3, and height is 21. The line skip would be 20, so it is raised to
    // 21.
    m.ascent = int(std::ceil(ascent * m.scale));
    m.height = std::max(1, m.ascent + int(std::ceil(-descent * m.scale)));
    m.lineSkip = std::max(m.height, int(std::lround((ascent - descent + lineGap) * m.scale)));
    return m;
}

// Pass 0 as `next` for the last character of a line: there is then no pair to kern.
float advanceOf(const Font& font, const Metrics& m, uint32_t cp, uint32_t next) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&font.info, int(cp), &advance, &bearing);
    const int kern = next ? stbtt_GetCodepointKernAdvance(&font.info, int(cp), int(next)) : 0;
    return float(advance + kern) * m.scale;
}

// Glyph 0 is the font's "missing character" glyph, so it counts as not drawable.
bool drawable(const Font& font, uint32_t cp) { return stbtt_FindGlyphIndex(&font.info, int(cp)) != 0; }

float widthOf(const Font& font, const Metrics& m, const std::vector<uint32_t>& cps) {
    float width = 0;
    for (size_t i = 0; i < cps.size(); ++i)
        width += advanceOf(font, m, cps[i], i + 1 < cps.size() ? cps[i + 1] : 0);
    return width;
}

Line makeLine(const Font& font, const Metrics& m, std::vector<uint32_t> cps) {
    while (!cps.empty() && cps.back() == ' ') cps.pop_back();
    Line line;
    line.width = widthOf(font, m, cps);
    line.codePoints = std::move(cps);
    return line;
}

// One paragraph (no '\n') broken into lines no wider than `wrap` (0: one line).
void breakParagraph(const Font& font, const Metrics& m, const std::vector<uint32_t>& paragraph, int wrap,
                    std::vector<Line>& lines) {
    std::vector<uint32_t> current;
    size_t lastSpace = 0;  // index in `current` just after the last space, 0 for none
    float width = 0;
    for (uint32_t cp : paragraph) {
        // Characters the font lacks are dropped instead of drawn as boxes. A space is kept even
        // without a glyph, since lines break at it.
        if (!drawable(font, cp) && cp != ' ') continue;
        const float advance = advanceOf(font, m, cp, 0);
        // A space never forces a break; it hangs past the edge and makeLine trims it. A line takes
        // at least one character, however narrow the wrap. With 10-pixel characters and wrap 50,
        // "ab cdefg" overflows at 'e': the cut falls after the space, "ab" is pushed, and "cd"
        // starts the next line at width 20.
        if (wrap > 0 && cp != ' ' && !current.empty() && width + advance > float(wrap)) {
            const size_t cut = lastSpace > 0 ? lastSpace : current.size();
            std::vector<uint32_t> rest(current.begin() + long(cut), current.end());
            current.resize(cut);
            lines.push_back(makeLine(font, m, std::move(current)));
            current = std::move(rest);
            lastSpace = 0;
            // Measured afresh, because the carried characters now start a line of their own.
            width = widthOf(font, m, current);
        }
        current.push_back(cp);
        width += advance;
        if (cp == ' ') lastSpace = current.size();
    }
    // Runs for an empty paragraph too, so blank lines keep their row and layOut never returns an
    // empty list, which the height sum in renderTrueTypeText needs.
    lines.push_back(makeLine(font, m, std::move(current)));
}

std::vector<Line> layOut(const Font& font, const Metrics& m, const std::string& text, int wrap) {
    std::vector<Line> lines;
    std::vector<uint32_t> paragraph;
    for (uint32_t cp : decodeUtf8(text)) {
        if (cp == '\n') {
            breakParagraph(font, m, paragraph, wrap, lines);
            paragraph.clear();
        } else if (cp != '\r') {
            paragraph.push_back(cp);
        }
    }
    breakParagraph(font, m, paragraph, wrap, lines);
    return lines;
}

// Coverage of one line's glyphs added into the alpha plane, the pen starting at x.
void drawLine(const Font& font, const Metrics& m, const Line& line, float x, int baseline,
              std::vector<uint8_t>& alpha, int width, int height) {
    const auto& cps = line.codePoints;
    for (size_t i = 0; i < cps.size(); ++i) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // The fraction of the pen position goes to the rasteriser and the whole part to `left`: at
        // x = 12.25 the glyph is drawn shifted by 0.25 and placed from column 12.
        const float shift = x - std::floor(x);
        stbtt_GetCodepointBitmapBoxSubpixel(&font.info, int(cps[i]), m.scale, m.scale, shift, 0, &x0, &y0,
                                            &x1, &y1);
        const int gw = x1 - x0, gh = y1 - y0;
        if (gw > 0 && gh > 0) {
            std::vector<uint8_t> glyph(size_t(gw) * size_t(gh));
            stbtt_MakeCodepointBitmapSubpixel(&font.info, glyph.data(), gw, gh, gw, m.scale, m.scale, shift,
                                              0, int(cps[i]));
            const int left = int(std::floor(x)) + x0, top = baseline + y0;
            for (int gy = 0; gy < gh; ++gy) {
                const int py = top + gy;
                // Line widths come from advances, not from ink, so a slanted or overhanging glyph
                // can reach outside the plane and has to be clipped.
                if (py < 0 || py >= height) continue;
                for (int gx = 0; gx < gw; ++gx) {
                    const int px = left + gx;
                    if (px < 0 || px >= width) continue;
                    uint8_t& dst = alpha[size_t(py) * size_t(width) + size_t(px)];
                    // Taking the larger value keeps the empty corner of one glyph's box from
                    // erasing its neighbour, and cannot overflow a byte as a sum could.
                    dst = std::max(dst, glyph[size_t(gy) * size_t(gw) + size_t(gx)]);
                }
            }
        }
        x += advanceOf(font, m, cps[i], i + 1 < cps.size() ? cps[i + 1] : 0);
    }
}

}  // namespace

RefPtr<Image> renderTrueTypeText(const std::string& fontPath, int pixelSize, const std::string& text,
                                 int wrap, TextHAlignment alignment) {
    const Font* font = openFont(fontPath);
    if (!font || pixelSize <= 0) return nullptr;
    const Metrics m = metricsOf(*font, pixelSize);
    const std::vector<Line> lines = layOut(*font, m, text, wrap);
    float widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    const int width = std::max(1, int(std::ceil(widest)));
    // The last line needs only its own height: three lines with skip 24 and height 21 take 2 * 24
    // + 21 = 69 pixels.
    const int height = int(lines.size() - 1) * m.lineSkip + m.height;
    std::vector<uint8_t> alpha(size_t(width) * size_t(height), 0);
    for (size_t i = 0; i < lines.size(); ++i) {
        const float room = float(width) - lines[i].width;
        const float x = alignment == TextHAlignment::CENTER  ? room / 2
                        : alignment == TextHAlignment::RIGHT ? room
                                                             : 0;
        drawLine(*font, m, lines[i], x, int(i) * m.lineSkip + m.ascent, alpha, width, height);
    }
    // Colour is white everywhere, even where alpha is 0, and coverage sits in alpha alone, so the
    // pixels are not premultiplied.
    std::vector<uint8_t> rgba(alpha.size() * 4);
    for (size_t i = 0; i < alpha.size(); ++i) {
        rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
        rgba[i * 4 + 3] = alpha[i];
    }
    RefPtr<Image> image = Image::create();
    if (!image->initWithRawData(std::move(rgba), width, height, false)) return nullptr;
    return image;
}

// Gives 0 when the font does not open or the size is not positive, the same cases in which
// renderTrueTypeText gives null.
int trueTypeLineSkip(const std::string& fontPath, int pixelSize) {
    const Font* font = openFont(fontPath);
    return font && pixelSize > 0 ? metricsOf(*font, pixelSize).lineSkip : 0;
}

}  // namespace engine
