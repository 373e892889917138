/*
 * Bakes the printable ASCII glyphs of a font, with outlines, drop shadow and a vertical colour
 * gradient, into one PNG page and a text .fnt file that describes it. Each glyph is rendered by
 * SDL_ttf, turned into a coverage mask, dilated for the outlines, composited and cropped to its
 * visible pixels. The cropped images are then packed into the smallest page, and the positions
 * found there feed both the page copy and the char lines. SDL_ttf must be initialised beforehand,
 * and the font stays open until the kerning pairs have been read.
 */
#include "BitmapFont.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "RgbaImage.h"

namespace assetgen {

namespace {

struct Mask {
    int w = 0, h = 0;
    std::vector<float> a;
    // Reads outside the mask give 0, so dilation taps and the shifted shadow lookup need no bounds
    // checks of their own.
    float at(int x, int y) const { return (x < 0 || y < 0 || x >= w || y >= h) ? 0.f : a[size_t(y) * w + x]; }
};

// Round, anti-aliased dilation: a pixel takes the strongest neighbour within
// the radius, faded over the last half pixel so outlines stay smooth.
Mask dilate(const Mask& src, int radius) {
    if (radius <= 0) return src;
    // The result keeps the source size, so the caller must already have left an empty margin at
    // least as wide as the growth.
    Mask out{src.w, src.h, std::vector<float>(src.a.size(), 0.f)};
    struct Tap {
        int dx, dy;
        float weight;
    };
    std::vector<Tap> taps;
    for (int dy = -radius - 1; dy <= radius + 1; ++dy)
        for (int dx = -radius - 1; dx <= radius + 1; ++dx) {
            // With radius 2, a tap at distance 1 weighs 1, one at distance 2 weighs 0.5, and one
            // at (2, 1), distance 2.24, about 0.26; at distance 3 the weight is 0 and the tap is
            // dropped.
            const float w = std::clamp(radius + 0.5f - std::hypot(float(dx), float(dy)), 0.f, 1.f);
            if (w > 0) taps.push_back({dx, dy, w});
        }
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) {
            float m = 0;
            for (const Tap& t : taps) m = std::max(m, src.at(x + t.dx, y + t.dy) * t.weight);
            out.a[size_t(y) * src.w + x] = m;
        }
    return out;
}

struct Glyph {
    uint32_t id;
    // Stays 0x0 for a blank glyph, which still gets a char line for its advance but takes no room
    // in the page.
    RgbaImage image{0, 0};
    int xoffset = 0, yoffset = 0, xadvance = 0;
    int x = 0, y = 0;  // place in the page
};

float lerp(uint8_t a, uint8_t b, float t) { return (a + (b - a) * t) / 255.f; }

Glyph bakeGlyph(TTF_Font* font, uint32_t ch, const BitmapFontStyle& s, int gradientTop, int gradientBottom) {
    Glyph g;
    g.id = ch;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(font, ch, &minx, &maxx, &miny, &maxy, &advance);
    const int border = s.innerOutline + s.outerOutline;
    // Widens the advance by three quarters of the border, rounded to nearest: a border of 3 adds
    // 2, a border of 4 adds 3. Neighbouring outlines may therefore overlap a little.
    g.xadvance = advance + (border * 3 + 2) / 4;

    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, ch, SDL_Color{255, 255, 255, 255});
    if (!rendered) return g;  // a space renders nothing in some versions
    SDL_Surface* surf = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!surf) return g;

    // Room on each side for both outlines plus the larger shadow shift, so neither is clipped at
    // the canvas edge.
    const int pad = border + std::max(std::abs(s.shadowDx), std::abs(s.shadowDy)) + 2;
    Mask fill{surf->w + 2 * pad, surf->h + 2 * pad, {}};
    fill.a.assign(size_t(fill.w) * fill.h, 0.f);
    // Starts one past the last column; if it is still there after the scan, no pixel had any
    // coverage.
    int inkLeft = surf->w;
    SDL_LockSurface(surf);
    for (int y = 0; y < surf->h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surf->pixels) + y * surf->pitch);
        for (int x = 0; x < surf->w; ++x) {
            const float a = ((row[x] >> 24) & 0xff) / 255.f;
            fill.a[size_t(y + pad) * fill.w + x + pad] = a;
            if (a > 0) inkLeft = std::min(inkLeft, x);
        }
    }
    SDL_UnlockSurface(surf);
    const int surfW = surf->w;
    SDL_FreeSurface(surf);
    if (inkLeft == surfW) return g;  // blank glyph (space)

    const Mask inner = dilate(fill, s.innerOutline);
    const Mask outer = s.outerOutline > 0 ? dilate(inner, s.outerOutline) : inner;

    RgbaImage canvas(fill.w, fill.h);
    for (int y = 0; y < fill.h; ++y) {
        // The gradient follows line coordinates so every glyph shares it.
        const float t = std::clamp(
            float(y - pad - gradientTop) / float(std::max(1, gradientBottom - gradientTop)), 0.f, 1.f);
        for (int x = 0; x < fill.w; ++x) {
            // Layers go down back to front: shadow, outer outline, inner outline, fill. Each
            // outline mask also covers the area beneath the next layer, so the fill's soft edges
            // blend into outline colour instead of the background.
            const float shadow = outer.at(x - s.shadowDx, y - s.shadowDy) * s.shadowAlpha;
            canvas.blend(x, y, 0, 0, 0, shadow);
            if (s.outerOutline > 0) {
                const Rgb& c = s.outerOutlineColor;
                canvas.blend(x, y, c.r / 255.f, c.g / 255.f, c.b / 255.f, outer.at(x, y));
            }
            const Rgb& c = s.innerOutlineColor;
            canvas.blend(x, y, c.r / 255.f, c.g / 255.f, c.b / 255.f, inner.at(x, y));
            canvas.blend(x, y, lerp(s.fillTop.r, s.fillBottom.r, t), lerp(s.fillTop.g, s.fillBottom.g, t),
                         lerp(s.fillTop.b, s.fillBottom.b, t), fill.at(x, y));
        }
    }

    // The bounds start inverted, so the first visible pixel sets all four.
    int x0 = canvas.width(), y0 = canvas.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.pixel(x, y)[3] > 0) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    g.image = RgbaImage(x1 - x0 + 1, y1 - y0 + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const uint8_t* p = canvas.pixel(x, y);
            std::copy(p, p + 4, g.image.pixel(x - x0, y - y0));
        }
    // The surface starts at the ink's left edge when the bearing is
    // negative; recover the pen position from the metrics.
    const int penInSurface = inkLeft - minx;
    // x0 - pad is the image's left edge in surface coordinates, and subtracting the pen position
    // makes it relative to the pen. Adding the border moves every glyph by the same amount,
    // matching the border added to the base line. With pad 5, border 3, inkLeft 0, minx -2 and x0
    // 2, the pen is at 2 and the offset is 2 - 5 - 2 + 3 = -2.
    g.xoffset = x0 - pad - penInSurface + border;
    g.yoffset = y0 - pad + border;
    return g;
}

int nextPow2(int v) {
    int p = 1;
    while (p < v) p *= 2;
    return p;
}

// Shelf packing, tallest first, into a page of the given width; answers the
// power-of-two page height.
int pack(std::vector<Glyph*>& glyphs, int width, int spacing) {
    // Spacing is kept at the page edges as well as between glyphs. Three 28x20 glyphs in a width
    // of 64 with spacing 2 land at x 2 and 32 on the first shelf, then at x 2, y 24 on the next;
    // 24 + 20 + 2 = 46 rounds up to a height of 64.
    int x = spacing, y = spacing, shelf = 0;
    for (Glyph* g : glyphs) {
        if (g->image.width() == 0) continue;
        // Too wide for even an empty shelf: the huge height makes packSmallest reject this width.
        if (g->image.width() + 2 * spacing > width) return 1 << 30;
        if (x + g->image.width() + spacing > width) {
            x = spacing;
            y += shelf + spacing;
            shelf = 0;
        }
        g->x = x;
        g->y = y;
        x += g->image.width() + spacing;
        shelf = std::max(shelf, g->image.height());
    }
    return nextPow2(y + shelf + spacing);
}

// The smallest page (by area, then by longest side) that holds every glyph.
std::pair<int, int> packSmallest(std::vector<Glyph*>& glyphs, int spacing) {
    int bestW = 0, bestH = 0;
    for (int w = 64; w <= 2048; w *= 2) {
        const int h = pack(glyphs, w, spacing);
        if (h > 2048) continue;
        const long area = long(w) * h, bestArea = long(bestW) * bestH;
        // On equal area the squarer page wins, so 256x512 beats 128x1024; on a full tie the
        // narrower one, tried first, stays.
        if (bestW == 0 || area < bestArea || (area == bestArea && std::max(w, h) < std::max(bestW, bestH))) {
            bestW = w;
            bestH = h;
        }
    }
    // Each trial overwrote the glyph positions, so the winning width is packed again to restore
    // its layout. A width of 0 tells the caller that nothing fitted.
    if (bestW > 0) pack(glyphs, bestW, spacing);
    return {bestW, bestH};
}

}  // namespace

bool writeBitmapFont(const BitmapFontStyle& s, const std::string& fontsDir) {
    TTF_Font* font = TTF_OpenFont(s.ttfPath.c_str(), s.pixelSize);
    if (!font) {
        std::fprintf(stderr, "cannot open %s: %s\n", s.ttfPath.c_str(), TTF_GetError());
        return false;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    const int ascent = TTF_FontAscent(font);
    int minx, maxx, miny, maxy, advance;
    TTF_GlyphMetrics32(font, '0', &minx, &maxx, &miny, &maxy, &advance);
    // Metrics count up from the baseline while rows count down from the ascent line. With ascent
    // 40 and a '0' reaching from 0 to 30, the gradient runs from row 10 to row 40, and parts
    // beyond it keep the end colours.
    const int gradientTop = ascent - maxy, gradientBottom = ascent - miny;

    std::vector<Glyph> glyphs;
    for (uint32_t ch = 32; ch <= 126; ++ch) {
        if (!TTF_GlyphIsProvided32(font, ch)) continue;
        glyphs.push_back(bakeGlyph(font, ch, s, gradientTop, gradientBottom));
    }

    // Sorting pointers leaves glyphs in character order for the .fnt output, while pack writes
    // positions through to the same objects. The vector must not grow from here on, or the
    // pointers would dangle.
    std::vector<Glyph*> order;
    for (Glyph& g : glyphs) order.push_back(&g);
    std::stable_sort(order.begin(), order.end(),
                     [](const Glyph* a, const Glyph* b) { return a->image.height() > b->image.height(); });
    constexpr int kSpacing = 2;
    const auto [width, height] = packSmallest(order, kSpacing);
    if (width == 0) {
        TTF_CloseFont(font);
        std::fprintf(stderr, "%s: glyphs do not fit a 2048 page\n", s.name.c_str());
        return false;
    }

    RgbaImage page(width, height);
    for (const Glyph& g : glyphs)
        for (int y = 0; y < g.image.height(); ++y)
            for (int x = 0; x < g.image.width(); ++x) {
                const uint8_t* src = g.image.pixel(x, y);
                std::copy(src, src + 4, page.pixel(g.x + x, g.y + y));
            }
    const std::string pngName = s.name + ".png";
    if (!page.savePng(fontsDir + "/" + pngName)) {
        TTF_CloseFont(font);
        return false;
    }

    const int border = s.innerOutline + s.outerOutline;
    std::string fnt;
    char line[512];
    const char* family = TTF_FontFaceFamilyName(font);
    const char* styleName = TTF_FontFaceStyleName(font);
    std::snprintf(line, sizeof line,
                  "info face=\"%s %s\" size=%d bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 "
                  "smooth=1 aa=1 padding=0,0,0,0 spacing=%d,%d outline=%d\n",
                  family ? family : "", styleName ? styleName : "", s.pixelSize, kSpacing, kSpacing, border);
    fnt += line;
    // The base moves down by one border and the line grows by two, leaving room for outlines above
    // and below.
    std::snprintf(line, sizeof line,
                  "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0 alphaChnl=0 "
                  "redChnl=0 greenChnl=0 blueChnl=0\n",
                  TTF_FontLineSkip(font) + 2 * border, ascent + border, width, height);
    fnt += line;
    std::snprintf(line, sizeof line, "page id=0 file=\"%s\"\n", pngName.c_str());
    fnt += line;
    std::snprintf(line, sizeof line, "chars count=%zu\n", glyphs.size());
    fnt += line;
    for (const Glyph& g : glyphs) {
        std::snprintf(line, sizeof line,
                      "char id=%-4u x=%-5d y=%-5d width=%-5d height=%-5d xoffset=%-5d yoffset=%-5d "
                      "xadvance=%-5d page=0  chnl=15\n",
                      g.id, g.x, g.y, g.image.width(), g.image.height(), g.xoffset, g.yoffset, g.xadvance);
        fnt += line;
    }
    // Collected first because the count line has to precede the pairs. Order matters in a pair, so
    // both directions are queried.
    std::vector<std::string> kernings;
    for (const Glyph& a : glyphs)
        for (const Glyph& b : glyphs) {
            const int k = TTF_GetFontKerningSizeGlyphs32(font, a.id, b.id);
            if (k != 0) {
                std::snprintf(line, sizeof line, "kerning first=%-3u second=%-3u amount=%d\n", a.id, b.id, k);
                kernings.push_back(line);
            }
        }
    if (!kernings.empty()) {
        fnt += "kernings count=" + std::to_string(kernings.size()) + "\n";
        for (const std::string& k : kernings) fnt += k;
    }
    TTF_CloseFont(font);

    FILE* f = std::fopen((fontsDir + "/" + s.name + ".fnt").c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(fnt.data(), 1, fnt.size(), f) == fnt.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace assetgen
