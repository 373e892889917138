#pragma once
// A node that shows a rectangle of a texture, usually a frame of an atlas,
// as one quad. Sprites of one atlas with the same program and blend batch
// into one draw call.
//
// A missing file or frame name gives an empty sprite (it draws nothing) and
// a log line rather than null: a screen with one missing picture still works.
#include <string>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    static RefPtr<Sprite> create();
    static RefPtr<Sprite> create(const std::string& filename);
    // Null for a null texture or frame.
    static RefPtr<Sprite> createWithTexture(RefPtr<Texture2D> texture);
    static RefPtr<Sprite> createWithTexture(RefPtr<Texture2D> texture, const Rect& rectInPoints,
                                            bool rotated = false);
    static RefPtr<Sprite> createWithSpriteFrame(RefPtr<SpriteFrame> frame);
    static RefPtr<Sprite> createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithFile(const std::string& filename);
    bool initWithTexture(RefPtr<Texture2D> texture, const Rect& rectInPoints, bool rotated);
    bool initWithSpriteFrame(RefPtr<SpriteFrame> frame);
    bool initWithSpriteFrameName(const std::string& name);

    // Keeps the current rectangle, or takes the whole texture when there is none.
    void setTexture(RefPtr<Texture2D> texture);
    Texture2D* getTexture() const { return texture_.get(); }
    // Untrimmed rectangle in texture points; the content size becomes its size.
    void setTextureRect(const Rect& rectInPoints);
    void setTextureRect(const Rect& rectInPoints, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }

    // Shows the frame: texture, rectangle, turn and trim. Null is ignored.
    void setSpriteFrame(RefPtr<SpriteFrame> frame);
    void setSpriteFrame(const std::string& name);
    // The frame shown (made from texture and rectangle when none was set).
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    // A program whose build already failed is refused: the sprite keeps the one it has.
    void setShaderProgram(RefPtr<ShaderProgram> program) override;

    // The quad in the sprite's own space, with displayed colour and opacity.
    Quad getLocalQuad() const;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    Sprite() = default;
    ~Sprite() override;

private:
    void setFrameGeometry(const Rect& rectInPoints, bool rotated, const Vec2& offsetInPoints,
                          const Size& untrimmedSize);

    RefPtr<Texture2D> texture_;
    mutable RefPtr<SpriteFrame> frame_;
    Rect rect_;  // in texture points, unturned size
    bool rectRotated_ = false;
    Vec2 frameOffset_;  // trim offset, points, y up
    Size untrimmedSize_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendFunc blend_ = BlendFunc::alphaPremultiplied();
};

}  // namespace engine
