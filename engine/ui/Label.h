#pragma once
// Text as a node, from a bitmap font (.fnt with its page picture, drawn as
// one batch of glyph quads) or from a TrueType font (rendered into a texture).
// Fonts are drawn at the content scale, so sizes are pixels over that scale.
// A font that cannot be loaded gives an empty label and one log line.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

namespace engine {

class BMFontConfiguration;
class Texture2D;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

struct TTFConfig {
    std::string fontFilePath;
    int fontSize = 12;  // points

    TTFConfig() = default;
    TTFConfig(const std::string& path, int size) : fontFilePath(path), fontSize(size) {}
    bool operator==(const TTFConfig& o) const { return fontFilePath == o.fontFilePath && fontSize == o.fontSize; }
};

class Label : public Node {
public:
    static RefPtr<Label> create();
    // maxLineWidth 0 means no wrapping; imageOffset shifts glyph rectangles in the page (pixels).
    static RefPtr<Label> createWithBMFont(const std::string& fntFile, const std::string& text,
                                          TextHAlignment alignment = TextHAlignment::LEFT, int maxLineWidth = 0,
                                          const Vec2& imageOffset = Vec2::zero());
    static RefPtr<Label> createWithTTF(const TTFConfig& config, const std::string& text,
                                       TextHAlignment alignment = TextHAlignment::LEFT, int maxLineWidth = 0);
    static RefPtr<Label> createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                       const Size& dimensions = Size::zero(),
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);

    bool init() override;

    // Switching fonts keeps the text, alignment and dimensions.
    bool setBMFontFilePath(const std::string& fntFile, const Vec2& imageOffset = Vec2::zero());
    const std::string& getBMFontFilePath() const { return bmFontPath_; }
    bool setTTFConfig(const TTFConfig& config);
    // A copy: change it and hand it back through setTTFConfig.
    TTFConfig getTTFConfig() const { return ttfConfig_; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    int getStringNumLines() const { return int(lineCount_); }

    void setAlignment(TextHAlignment h) { setHorizontalAlignment(h); }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h);
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    void setVerticalAlignment(TextVAlignment v);
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }
    // A fixed box (0 = follow the text): its width wraps the text, and the
    // text is placed in it by the alignments.
    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    // Wraps lines longer than this (0 = only at '\n'); the size still follows the text.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }

    // Multiplies the node colour; white by default.
    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    // True when a font is loaded.
    bool hasFont() const { return font_ != Font::None; }
    // The rendered text (TrueType) or the first font page (bitmap font).
    Texture2D* getTexture() const;
    // The glyph quads in the label's own space, without colour (bitmap fonts).
    const std::vector<Quad>& getGlyphQuads() const { return glyphQuads_; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    Label() = default;
    ~Label() override;

private:
    enum class Font { None, BMFont, TTF };

    void updateContent();
    void layoutBMFont();
    void renderTTF();
    Color4B vertexColor() const;
    float wrapWidth() const;

    Font font_ = Font::None;
    std::string text_;
    TextHAlignment hAlignment_ = TextHAlignment::LEFT;
    TextVAlignment vAlignment_ = TextVAlignment::TOP;
    Size dimensions_;
    float maxLineWidth_ = 0;
    Color4B textColor_;
    BlendFunc blend_ = BlendFunc::alphaPremultiplied();
    size_t lineCount_ = 0;

    // Bitmap font
    std::string bmFontPath_;
    Vec2 imageOffset_;
    std::shared_ptr<const BMFontConfiguration> bmConfig_;
    std::vector<RefPtr<Texture2D>> pages_;
    std::vector<Quad> glyphQuads_;
    std::vector<int> glyphPages_;

    // TrueType
    TTFConfig ttfConfig_;
    RefPtr<Texture2D> ttfTexture_;
    Quad ttfQuad_{};
};

}  // namespace engine
