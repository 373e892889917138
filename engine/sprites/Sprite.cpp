/*
 * Turns a rectangle of a texture, possibly trimmed and stored turned, into one coloured quad for
 * the renderer. The init methods that are given a picture end in setTextureRect or setSpriteFrame,
 * and both store their result through setFrameGeometry. At draw time getLocalQuad builds corners,
 * texture coordinates and colour from that stored geometry, and draw moves the corners by the
 * node's transform. frame_ stands beside the geometry as a cache: changing the texture or
 * rectangle directly drops it, and getSpriteFrame makes a new one when asked.
 */
#include "engine/sprites/Sprite.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/ShaderProgram.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/Texture2D.h"
#include "engine/sprites/TextureCache.h"

namespace engine {

Sprite::~Sprite() = default;

RefPtr<Sprite> Sprite::create() {
    RefPtr<Sprite> sprite = retained(new Sprite());
    if (!sprite->init()) return nullptr;
    return sprite;
}

RefPtr<Sprite> Sprite::create(const std::string& filename) {
    RefPtr<Sprite> sprite = retained(new Sprite());
    // A missing file leaves the sprite initialised but empty; the cache has logged it.
    sprite->initWithFile(filename);
    return sprite;
}

RefPtr<Sprite> Sprite::createWithTexture(RefPtr<Texture2D> texture) {
    // A null texture has no size to read, so it goes on with an empty rectangle to the overload
    // that logs it and answers null.
    if (!texture) return createWithTexture(texture, Rect());
    return createWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

RefPtr<Sprite> Sprite::createWithTexture(RefPtr<Texture2D> texture, const Rect& rectInPoints, bool rotated) {
    if (!texture) {
        logWarning("Sprite: no texture");
        return nullptr;
    }
    RefPtr<Sprite> sprite = retained(new Sprite());
    if (!sprite->initWithTexture(texture, rectInPoints, rotated)) return nullptr;
    return sprite;
}

RefPtr<Sprite> Sprite::createWithSpriteFrame(RefPtr<SpriteFrame> frame) {
    if (!frame) {
        logWarning("Sprite: no sprite frame");
        return nullptr;
    }
    RefPtr<Sprite> sprite = retained(new Sprite());
    if (!sprite->initWithSpriteFrame(frame)) return nullptr;
    return sprite;
}

RefPtr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
    RefPtr<Sprite> sprite = retained(new Sprite());
    // A missing name leaves the sprite empty; the frame cache has logged it.
    sprite->initWithSpriteFrameName(name);
    return sprite;
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    if (!init()) return false;
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return false;
    return initWithTexture(retained(texture), Rect(Vec2(), texture->getContentSize()), false);
}

bool Sprite::initWithTexture(RefPtr<Texture2D> texture, const Rect& rectInPoints, bool rotated) {
    if (!init()) return false;
    texture_ = texture;
    frame_ = nullptr;
    setTextureRect(rectInPoints, rotated, rectInPoints.size);
    return texture != nullptr;
}

bool Sprite::initWithSpriteFrame(RefPtr<SpriteFrame> frame) {
    if (!init()) return false;
    // Tested after init, so a sprite made from an unknown name is still an initialised node, only
    // without a picture.
    if (!frame) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    return initWithSpriteFrame(retained(SpriteFrameCache::getInstance()->getSpriteFrameByName(name)));
}

void Sprite::setTexture(RefPtr<Texture2D> texture) {
    if (texture == texture_.get()) return;
    texture_ = texture;
    // The old frame names the old texture, so it no longer describes this sprite. The rectangle
    // stays as it is unless it is empty, even when the new texture has another size.
    frame_ = nullptr;
    if (texture && (rect_.size.width <= 0 || rect_.size.height <= 0)) {
        setTextureRect(Rect(Vec2(), texture->getContentSize()));
    }
}

void Sprite::setTextureRect(const Rect& rectInPoints) {
    setTextureRect(rectInPoints, false, rectInPoints.size);
}

void Sprite::setTextureRect(const Rect& rectInPoints, bool rotated, const Size& untrimmedSize) {
    frame_ = nullptr;
    setFrameGeometry(rectInPoints, rotated, Vec2(), untrimmedSize);
}

// The content size is the untrimmed size, not the rectangle's, so frames of one animation trimmed
// by different amounts keep the same box and the anchor does not jump between them.
void Sprite::setFrameGeometry(const Rect& rectInPoints, bool rotated, const Vec2& offsetInPoints,
                              const Size& untrimmedSize) {
    rect_ = rectInPoints;
    rectRotated_ = rotated;
    frameOffset_ = offsetInPoints;
    untrimmedSize_ = untrimmedSize;
    setContentSize(untrimmedSize);
}

void Sprite::setSpriteFrame(RefPtr<SpriteFrame> frame) {
    if (!frame) return;
    RefPtr<SpriteFrame> keep(frame);  // the old frame may be the only owner of its texture
    texture_ = retained(frame->getTexture());
    // Calls setFrameGeometry directly because setTextureRect would reset the trim offset to zero.
    setFrameGeometry(frame->getRect(), frame->isRotated(), frame->getOffset(), frame->getOriginalSize());
    frame_ = std::move(keep);
}

void Sprite::setSpriteFrame(const std::string& name) {
    setSpriteFrame(retained(SpriteFrameCache::getInstance()->getSpriteFrameByName(name)));
}

// Made on first request and kept in the mutable frame_, so later calls return the same object
// until the picture changes. The stored geometry is in points and is multiplied by the content
// scale factor for create: at factor 2 a 50x30 rectangle goes in as 100x60. Null when there is
// neither a frame nor a texture.
SpriteFrame* Sprite::getSpriteFrame() const {
    if (!frame_ && texture_) {
        float scale = Director::getInstance()->getContentScaleFactor();
        if (scale <= 0) scale = 1;
        frame_ = SpriteFrame::create(texture_, Rect(rect_.origin * scale, rect_.size * scale), rectRotated_,
                                     frameOffset_ * scale, untrimmedSize_ * scale);
    }
    return frame_.get();
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    if (!frame) return false;
    if (frame == frame_.get()) return true;
    Rect rect = frame->getRect();
    // A different frame object also counts as displayed when its texture, rectangle and turn
    // match; this covers sprites set up from a texture and rectangle.
    return frame->getTexture() == texture_.get() && rect.origin.equals(rect_.origin) &&
           Vec2(rect.size.width, rect.size.height).equals(Vec2(rect_.size.width, rect_.size.height)) &&
           frame->isRotated() == rectRotated_;
}

// Only the flag changes here; getLocalQuad applies it each time it builds the quad, so the
// rectangle and the frame stay unflipped.
void Sprite::setFlippedX(bool flipped) { flippedX_ = flipped; }
void Sprite::setFlippedY(bool flipped) { flippedY_ = flipped; }

void Sprite::setShaderProgram(RefPtr<ShaderProgram> program) {
    if (program && program->hasFailed()) {
        logWarning("Sprite: keeping the current shader program; the new one did not build");
        return;
    }
    Node::setShaderProgram(program);
}

Quad Sprite::getLocalQuad() const {
    Quad quad{};
    const float w = rect_.size.width, h = rect_.size.height;
    // Trimmed pictures sit inside the untrimmed box where the offset says.
    float x0 = (untrimmedSize_.width - w) / 2 + frameOffset_.x;
    float y0 = (untrimmedSize_.height - h) / 2 + frameOffset_.y;
    // A flip mirrors the trim margins as well as the picture: in a box 100 wide, a picture 60 wide
    // at x0 = 25 moves to 100 - 85 = 15, which was its right margin.
    if (flippedX_) x0 = untrimmedSize_.width - (x0 + w);
    if (flippedY_) y0 = untrimmedSize_.height - (y0 + h);
    // Corner order is bottom left, bottom right, top left, top right, with y up; the uv table
    // below uses the same order.
    quad[0].position = Vec2(x0, y0);
    quad[1].position = Vec2(x0 + w, y0);
    quad[2].position = Vec2(x0, y0 + h);
    quad[3].position = Vec2(x0 + w, y0 + h);

    if (texture_) {
        Size size = texture_->getContentSize();
        // A size of zero is replaced by 1 so the divisions below stay finite.
        float texW = size.width > 0 ? size.width : 1, texH = size.height > 0 ? size.height : 1;
        // Texture rows run top to bottom, so v = 0 is the picture's top edge.
        float coverW = rectRotated_ ? h : w, coverH = rectRotated_ ? w : h;
        // A turned picture covers its height by its width in the sheet. One of 30x50 at (100, 40)
        // in a 200x200 texture covers 50x30 there, so u runs from 0.5 to 0.75 and v from 0.2 to
        // 0.35.
        float left = rect_.origin.x / texW, right = (rect_.origin.x + coverW) / texW;
        float top = rect_.origin.y / texH, bottom = (rect_.origin.y + coverH) / texH;
        std::pair<float, float> uv[4];
        if (rectRotated_) {
            // Stored turned clockwise: the picture's left edge runs along the region's top.
            uv[0] = {left, top};
            uv[1] = {left, bottom};
            uv[2] = {right, top};
            uv[3] = {right, bottom};
        } else {
            uv[0] = {left, bottom};
            uv[1] = {right, bottom};
            uv[2] = {left, top};
            uv[3] = {right, top};
        }
        // uv is indexed by the corner on screen, with any turn already worked in, so the same
        // swaps serve turned and unturned pictures.
        if (flippedX_) {
            std::swap(uv[0], uv[1]);
            std::swap(uv[2], uv[3]);
        }
        if (flippedY_) {
            std::swap(uv[0], uv[2]);
            std::swap(uv[1], uv[3]);
        }
        for (int i = 0; i < 4; ++i) {
            quad[i].u = uv[i].first;
            quad[i].v = uv[i].second;
        }
    }

    const Color3B color = getDisplayedColor();
    const uint8_t opacity = getDisplayedOpacity();
    Color4B vertexColor(color, opacity);
    // Premultiplied texels need a tint that is premultiplied too, or a fading sprite would keep
    // its full brightness: white at opacity 128 becomes 128 in all four channels. With
    // straight-alpha texels the colour stays whole and only alpha carries the opacity.
    if (!texture_ || texture_->hasPremultipliedAlpha()) {
        vertexColor = Color4B(scaleByte(color.r, opacity), scaleByte(color.g, opacity),
                              scaleByte(color.b, opacity), opacity);
    }
    for (Vertex& vertex : quad) vertex.color = vertexColor;
    return quad;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    // Only the rectangle decides whether anything is drawn: a sprite with an area but no texture
    // still sends its quad, with a null texture.
    if (rect_.size.width <= 0 || rect_.size.height <= 0) return;
    Quad quad = getLocalQuad();
    for (Vertex& vertex : quad) vertex.position = transform.apply(vertex.position);
    renderer.addQuad(texture_.get(), getShaderProgram(), blend_, quad);
}

}  // namespace engine
