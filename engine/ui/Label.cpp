/*
 * Lays text out as textured quads and hands them to the renderer. Setters store their value and
 * call updateContent(), which discards the previous result and rebuilds it for the current font
 * kind: one quad per visible glyph for a bitmap font, or one texture holding the whole text for
 * TrueType. Both paths set the content size, so it is current as soon as a setter returns. draw()
 * then just moves the prepared quads into place and colours them. Font measures are in pixels and
 * are divided by the content scale to give points.
 */
#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/sprites/Image.h"
#include "engine/sprites/Texture2D.h"
#include "engine/sprites/TextureCache.h"
#include "engine/ui/BMFontConfiguration.h"
#include "engine/ui/TrueTypeText.h"

namespace engine {

namespace {

// Pixels per point. A factor of zero or less becomes 1, because callers divide by the result.
float contentScale() {
    float scale = Director::getInstance()->getContentScaleFactor();
    return scale > 0 ? scale : 1.0f;
}

// Left margin for content that leaves `room` free: 60 gives 0, 30 or 60 for left, centre and
// right. Room is negative when a line is wider than its box, so centred text then spills out
// equally on both sides.
float alignedOffset(float room, TextHAlignment alignment) {
    switch (alignment) {
        case TextHAlignment::CENTER:
            return room / 2;
        case TextHAlignment::RIGHT:
            return room;
        case TextHAlignment::LEFT:
            break;
    }
    return 0;
}

}  // namespace

Label::~Label() = default;

RefPtr<Label> Label::create() {
    RefPtr<Label> label = retained(new Label());
    if (!label->init()) return nullptr;
    return label;
}

RefPtr<Label> Label::createWithBMFont(const std::string& fntFile, const std::string& text,
                                      TextHAlignment alignment, int maxLineWidth, const Vec2& imageOffset) {
    // The fields are written directly and the font is set last, so the text is laid out once with
    // everything in place. The setter's result is not passed on: a font that fails to load still
    // gives a non-null label.
    RefPtr<Label> label = create();
    if (!label) return nullptr;
    label->hAlignment_ = alignment;
    label->maxLineWidth_ = float(std::max(0, maxLineWidth));
    label->text_ = text;
    label->setBMFontFilePath(fntFile, imageOffset);
    return label;
}

RefPtr<Label> Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment alignment,
                                   int maxLineWidth) {
    RefPtr<Label> label = create();
    if (!label) return nullptr;
    label->hAlignment_ = alignment;
    label->maxLineWidth_ = float(std::max(0, maxLineWidth));
    label->text_ = text;
    label->setTTFConfig(config);
    return label;
}

RefPtr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment) {
    RefPtr<Label> label = create();
    if (!label) return nullptr;
    label->hAlignment_ = hAlignment;
    label->vAlignment_ = vAlignment;
    label->dimensions_ = dimensions;
    label->text_ = text;
    // The size is cut to whole points, so 12.9 becomes 12, and 0.5 becomes 0, which setTTFConfig()
    // rejects.
    label->setTTFConfig(TTFConfig(fontFile, int(fontSize)));
    return label;
}

bool Label::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

// Replaces whatever font was active, even when loading fails: the label then has no font and
// returns false, but keeps its text for the next font.
bool Label::setBMFontFilePath(const std::string& fntFile, const Vec2& imageOffset) {
    bmFontPath_ = fntFile;
    imageOffset_ = imageOffset;
    ttfTexture_ = nullptr;
    pages_.clear();
    bmConfig_ = BMFontConfiguration::getOrLoad(fntFile);
    if (!bmConfig_) {
        font_ = Font::None;
        updateContent();
        return false;
    }
    font_ = Font::BMFont;
    TextureCache* textures = TextureCache::getInstance();
    // Glyphs refer to pages by index, so a page without a texture still gets a null entry;
    // skipping it would shift the later pages.
    for (const std::string& page : bmConfig_->pageFiles) {
        // A missing page is logged by the cache; its glyphs take room but draw nothing.
        pages_.push_back(page.empty() ? nullptr : retained(textures->addImage(page)));
    }
    updateContent();
    return true;
}

// The config is stored before it is checked, so getTTFConfig() returns it even when this returns
// false.
bool Label::setTTFConfig(const TTFConfig& config) {
    ttfConfig_ = config;
    bmConfig_ = nullptr;
    pages_.clear();
    glyphQuads_.clear();
    glyphPages_.clear();
    font_ = Font::None;
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(config.fontFilePath);
    if (fullPath.empty()) {
        logError("Label: font file not found: %s", config.fontFilePath.c_str());
    } else if (config.fontSize <= 0) {
        // Asking for the line skip doubles as the load test: a positive value means the font can
        // be used. The pixel size is computed as in renderTTF(), so the size tested is the size
        // drawn; 12 points at scale 1.5 is 18 pixels.
        logWarning("Label: font size %d of %s is not positive", config.fontSize, config.fontFilePath.c_str());
    } else if (trueTypeLineSkip(fullPath, std::max(1, int(std::lround(config.fontSize * contentScale())))) >
               0) {
        font_ = Font::TTF;
    }
    updateContent();
    return font_ == Font::TTF;
}

void Label::setString(const std::string& text) {
    // Setting the same text again costs nothing, which matters because a TrueType change renders a
    // new texture.
    if (text == text_) return;
    text_ = text;
    updateContent();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    hAlignment_ = h;
    vAlignment_ = v;
    updateContent();
}

void Label::setHorizontalAlignment(TextHAlignment h) {
    if (h == hAlignment_) return;
    hAlignment_ = h;
    updateContent();
}

void Label::setVerticalAlignment(TextVAlignment v) {
    if (v == vAlignment_) return;
    vAlignment_ = v;
    updateContent();
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size(std::max(0.0f, width), std::max(0.0f, height));
    updateContent();
}

void Label::setMaxLineWidth(float width) {
    maxLineWidth_ = std::max(0.0f, width);
    updateContent();
}

// The width of a fixed box takes precedence over the maximum line width. Zero means no wrapping.
float Label::wrapWidth() const { return dimensions_.width > 0 ? dimensions_.width : maxLineWidth_; }

// The label keeps ownership. The TrueType texture is dropped at the next updateContent(), and
// there is none while the text is empty.
Texture2D* Label::getTexture() const {
    if (font_ == Font::TTF) return ttfTexture_.get();
    return pages_.empty() ? nullptr : pages_.front().get();
}

// Clears the old result first, so a path that stops early leaves nothing stale to draw.
void Label::updateContent() {
    glyphQuads_.clear();
    glyphPages_.clear();
    ttfTexture_ = nullptr;
    lineCount_ = 0;
    switch (font_) {
        case Font::BMFont:
            layoutBMFont();
            break;
        case Font::TTF:
            renderTTF();
            break;
        case Font::None:
            setContentSize(dimensions_);
            break;
    }
}

// Works in three steps: split the text into lines, measure them to find the box, then place a quad
// for each glyph that has a picture. Requires bmConfig_, which is set whenever font_ is BMFont.
void Label::layoutBMFont() {
    const BMFontConfiguration& font = *bmConfig_;
    const float scale = contentScale();
    const float lineHeight = font.lineHeight / scale;
    const float maxWidth = wrapWidth();

    // Advance of a run of code points in points, kerning included.
    auto advanceOf = [&](const std::vector<uint32_t>& run) {
        // Wide: a font file's advances and kernings can be any int.
        int64_t px = 0;
        // Zero means no glyph yet. Characters the font lacks are skipped without resetting this,
        // so their neighbours are kerned as a pair; the placing loop below does the same, which
        // keeps measured and drawn widths equal.
        uint32_t prev = 0;
        for (uint32_t cp : run) {
            const BMFontConfiguration::Glyph* g = font.glyph(cp);
            if (!g) continue;
            if (prev) px += font.kerningAmount(prev, cp);
            px += g->xAdvance;
            prev = cp;
        }
        return px / scale;
    };

    // Split into lines: at '\n', and at spaces (or anywhere, for long words)
    // where a line would pass the maximum width.
    std::vector<std::vector<uint32_t>> lines;
    // Empty text has no lines and no height. Other text starts with one line, so lines.back()
    // below is valid, and a final '\n' adds an empty line that counts towards the height.
    if (!text_.empty()) lines.emplace_back();
    for (uint32_t cp : decodeUtf8(text_)) {
        if (cp == '\n') {
            lines.emplace_back();
            continue;
        }
        std::vector<uint32_t>& line = lines.back();
        line.push_back(cp);
        // A space never starts a wrap, so it may hang past the edge, and a single character stays
        // on its line however wide it is. With advances of 10 and a maximum of 35, "ab cd" reaches
        // 40 at 'c' and becomes "ab" and "cd".
        if (maxWidth <= 0 || cp == ' ' || line.size() < 2 || advanceOf(line) <= maxWidth) continue;
        auto space = std::find(line.rbegin(), line.rend(), uint32_t(' '));
        std::vector<uint32_t> rest;
        if (space != line.rend()) {
            // The tail is copied before the erase, which invalidates `cut`. Erasing from cut - 1
            // also drops the space itself, so it adds no width to either line.
            auto cut = space.base();  // just after the space
            rest.assign(cut, line.end());
            line.erase(cut - 1, line.end());
        } else {
            rest.push_back(cp);
            line.pop_back();
        }
        // Must come last: growing `lines` can move its elements and leave the reference `line`
        // dangling.
        lines.push_back(std::move(rest));
    }
    lineCount_ = lines.size();

    std::vector<float> widths;
    float textWidth = 0;
    for (const auto& line : lines) {
        widths.push_back(advanceOf(line));
        textWidth = std::max(textWidth, widths.back());
    }
    const float textHeight = lineHeight * float(lines.size());
    const Size size(dimensions_.width > 0 ? dimensions_.width : textWidth,
                    dimensions_.height > 0 ? dimensions_.height : textHeight);
    setContentSize(size);

    // y grows upwards, so lines are placed down from `top`. For a box 100 high and text 40 high,
    // it is 100, 70 or 40 for top, centre and bottom.
    float top = size.height;
    if (vAlignment_ == TextVAlignment::CENTER) top -= (size.height - textHeight) / 2;
    if (vAlignment_ == TextVAlignment::BOTTOM) top = textHeight;

    for (size_t i = 0; i < lines.size(); ++i) {
        const float lineTop = top - lineHeight * float(i);
        float pen = alignedOffset(size.width - widths[i], hAlignment_);
        uint32_t prev = 0;
        for (uint32_t cp : lines[i]) {
            const BMFontConfiguration::Glyph* g = font.glyph(cp);
            if (!g) continue;
            if (prev) pen += font.kerningAmount(prev, cp) / scale;
            prev = cp;
            // Glyphs without a picture, such as a usual space, only move the pen.
            if (g->width > 0 && g->height > 0) {
                const float x0 = pen + g->xOffset / scale, x1 = x0 + g->width / scale;
                // yOffset counts down from the top of the line. With lineTop 40, yOffset 4, height
                // 20 and scale 2, the glyph spans y 38 down to 28.
                const float y1 = lineTop - g->yOffset / scale, y0 = y1 - g->height / scale;
                float texW = float(font.scaleW), texH = float(font.scaleH);
                // The real texture size is preferred over the one in the font file. The cast turns
                // a negative page into a huge index, which fails the range check.
                if (size_t(g->page) < pages_.size() && pages_[g->page]) {
                    texW = float(pages_[g->page]->getPixelsWide());
                    texH = float(pages_[g->page]->getPixelsHigh());
                }
                texW = texW > 0 ? texW : 1;
                texH = texH > 0 ? texH : 1;
                // Texture coordinates stay in page pixels, without the content scale: x 32 and
                // width 16 on a page 256 wide give u 0.125 to 0.1875.
                const float u0 = (g->x + imageOffset_.x) / texW, u1 = u0 + g->width / texW;
                const float v0 = (g->y + imageOffset_.y) / texH, v1 = v0 + g->height / texH;
                Quad quad{};
                // Corner order is lower left, lower right, upper left, upper right. v runs down
                // the picture, so the lower corners take v1.
                quad[0].position = Vec2(x0, y0);
                quad[0].u = u0, quad[0].v = v1;
                quad[1].position = Vec2(x1, y0);
                quad[1].u = u1, quad[1].v = v1;
                quad[2].position = Vec2(x0, y1);
                quad[2].u = u0, quad[2].v = v0;
                quad[3].position = Vec2(x1, y1);
                quad[3].u = u1, quad[3].v = v0;
                glyphQuads_.push_back(quad);
                // Kept in step with glyphQuads_: entry i names the page of quad i, and draw()
                // relies on that.
                glyphPages_.push_back(g->page);
            }
            pen += g->xAdvance / scale;
        }
    }
}

void Label::renderTTF() {
    const float scale = contentScale();
    Size textSize;
    if (!text_.empty()) {
        const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(ttfConfig_.fontFilePath);
        const int pixelSize = std::max(1, int(std::lround(ttfConfig_.fontSize * scale)));
        const int wrap = int(wrapWidth() * scale);
        // Local copies for the lambda below, which can then outlive this label or a change of its
        // text.
        const std::string text = text_;
        const TextHAlignment alignment = hAlignment_;
        RefPtr<Image> image = renderTrueTypeText(fullPath, pixelSize, text, wrap, alignment);
        if (image) {
            const int w = image->getWidth(), h = image->getHeight();
            ttfTexture_ = Texture2D::createWithImage(image.get());
            // A new GL context draws the same text again instead of keeping the pixels meanwhile.
            if (ttfTexture_)
                ttfTexture_->setPixelSource([fullPath, pixelSize, text, wrap, alignment] {
                    return renderTrueTypeText(fullPath, pixelSize, text, wrap, alignment);
                });
            textSize = Size(w / scale, h / scale);
            const int lineSkip = std::max(1, trueTypeLineSkip(fullPath, pixelSize));
            // The line count is estimated from the image height, rounded to the nearest line: 50
            // pixels with a skip of 24 gives (50 + 12) / 24 = 2.
            lineCount_ = size_t(std::max(1, (h + lineSkip / 2) / lineSkip));
        }
    }
    const Size size(dimensions_.width > 0 ? dimensions_.width : textSize.width,
                    dimensions_.height > 0 ? dimensions_.height : textSize.height);
    setContentSize(size);
    if (!ttfTexture_) return;

    // The image is placed as one block; the lines inside it were already aligned when it was
    // rendered.
    const float x0 = alignedOffset(size.width - textSize.width, hAlignment_);
    float y1 = size.height;
    if (vAlignment_ == TextVAlignment::CENTER) y1 -= (size.height - textSize.height) / 2;
    if (vAlignment_ == TextVAlignment::BOTTOM) y1 = textSize.height;
    const float x1 = x0 + textSize.width, y0 = y1 - textSize.height;
    ttfQuad_[0].position = Vec2(x0, y0);
    ttfQuad_[0].u = 0, ttfQuad_[0].v = 1;
    ttfQuad_[1].position = Vec2(x1, y0);
    ttfQuad_[1].u = 1, ttfQuad_[1].v = 1;
    ttfQuad_[2].position = Vec2(x0, y1);
    ttfQuad_[2].u = 0, ttfQuad_[2].v = 0;
    ttfQuad_[3].position = Vec2(x1, y1);
    ttfQuad_[3].u = 1, ttfQuad_[3].v = 0;
}

// Opacity and the text colour's alpha are combined first, since the result also scales the three
// colour channels.
Color4B Label::vertexColor() const {
    const Color3B color = getDisplayedColor();
    const uint8_t alpha = scaleByte(getDisplayedOpacity(), textColor_.a);
    // Textures hold premultiplied pixels, so the vertex colour is premultiplied too.
    return Color4B(scaleByte(scaleByte(color.r, textColor_.r), alpha),
                   scaleByte(scaleByte(color.g, textColor_.g), alpha),
                   scaleByte(scaleByte(color.b, textColor_.b), alpha), alpha);
}

void Label::draw(Renderer& renderer, const AffineTransform& transform) {
    const Color4B color = vertexColor();
    // Takes the quad by value, so the stored quads stay in label space and uncoloured. Moving,
    // fading or recolouring the label therefore needs no new layout.
    auto place = [&](Quad quad) {
        for (Vertex& vertex : quad) {
            vertex.position = transform.apply(vertex.position);
            vertex.color = color;
        }
        return quad;
    };
    if (font_ == Font::TTF) {
        if (ttfTexture_) renderer.addQuad(ttfTexture_.get(), getShaderProgram(), blend_, place(ttfQuad_));
        return;
    }
    if (font_ != Font::BMFont || glyphQuads_.empty()) return;
    // One batch per page; the game's fonts have a single page.
    std::vector<Quad> quads;
    quads.reserve(glyphQuads_.size());
    for (size_t page = 0; page < pages_.size(); ++page) {
        if (!pages_[page]) continue;
        // clear() keeps the reserved capacity, so later pages reuse the same storage.
        quads.clear();
        for (size_t i = 0; i < glyphQuads_.size(); ++i) {
            if (size_t(glyphPages_[i]) == page) quads.push_back(place(glyphQuads_[i]));
        }
        if (!quads.empty())
            renderer.addQuads(pages_[page].get(), getShaderProgram(), blend_, quads.data(), quads.size());
    }
}

}  // namespace engine
