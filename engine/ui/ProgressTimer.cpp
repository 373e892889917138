/*
 * Draws a sprite, or a rectangle cut out of it, according to a percentage. The setters only store
 * clamped values; getLocalQuad works out the shown part from them on every call, and draw
 * transforms that quad and submits it with the sprite's own texture, shader and blend. The sprite
 * is held by reference and supplies the full quad from which the part is interpolated.
 */
#include "engine/ui/ProgressTimer.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/sprites/Sprite.h"

namespace engine {

namespace {

Vec2 clamp01(const Vec2& v) { return Vec2(std::clamp(v.x, 0.0f, 1.0f), std::clamp(v.y, 0.0f, 1.0f)); }

// Point (s, t) of the quad, 0..1 across and up, for position and texture alike,
// so turned atlas frames map correctly.
Vertex lerpQuad(const Quad& q, float s, float t) {
    // Bilinear weights that add up to 1, with corners in the order bottom left, bottom right, top
    // left, top right; s = 0, t = 0 returns the first corner unchanged.
    auto mix = [&](float bl, float br, float tl, float tr) {
        return bl * (1 - s) * (1 - t) + br * s * (1 - t) + tl * (1 - s) * t + tr * s * t;
    };
    Vertex v;
    v.position = Vec2(mix(q[0].position.x, q[1].position.x, q[2].position.x, q[3].position.x),
                      mix(q[0].position.y, q[1].position.y, q[2].position.y, q[3].position.y));
    v.u = mix(q[0].u, q[1].u, q[2].u, q[3].u);
    v.v = mix(q[0].v, q[1].v, q[2].v, q[3].v);
    // Taken from one corner, not mixed, so a quad with differing corner colours would lose them.
    v.color = q[0].color;
    return v;
}

}  // namespace

ProgressTimer::~ProgressTimer() = default;

RefPtr<ProgressTimer> ProgressTimer::create(RefPtr<Sprite> sprite) {
    if (!sprite) {
        logWarning("ProgressTimer: no sprite");
        return nullptr;
    }
    RefPtr<ProgressTimer> timer = retained(new ProgressTimer());
    if (!timer->initWithSprite(sprite)) return nullptr;
    return timer;
}

bool ProgressTimer::initWithSprite(RefPtr<Sprite> sprite) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    percentage_ = 0;
    type_ = Type::RADIAL;
    midpoint_ = Vec2(0.5f, 0.5f);
    barChangeRate_ = Vec2(1, 1);
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(RefPtr<Sprite> sprite) {
    sprite_ = sprite;
    // The size is copied at this moment; a null sprite makes the node empty, and getLocalQuad then
    // returns false.
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) { midpoint_ = clamp01(midpoint); }

void ProgressTimer::setBarChangeRate(const Vec2& rate) { barChangeRate_ = clamp01(rate); }

void ProgressTimer::setPercentage(float percentage) { percentage_ = std::clamp(percentage, 0.0f, 100.0f); }

bool ProgressTimer::getLocalQuad(Quad& quad) const {
    if (!sprite_) return false;
    const Quad whole = sprite_->getLocalQuad();
    float alpha = percentage_ / 100.0f;
    // Reversed, 30 percent shows the other 70.
    if (reverse_) alpha = 1 - alpha;
    if (type_ == Type::RADIAL) {
        quad = whole;
    } else {
        if (alpha <= 0) return false;
        // An axis with rate 0 always shows in full; with rate 1 it shows `alpha`
        // of its length, centred on the midpoint and pushed back inside the sprite.
        const Vec2 half = Vec2((1 - barChangeRate_.x) + alpha * barChangeRate_.x,
                               (1 - barChangeRate_.y) + alpha * barChangeRate_.y) *
                          0.5f;
        // With midpoint (0, 0), rate (1, 0) and 25 percent, half is (0.125, 0.5). x runs from
        // -0.125 to 0.125 and is shifted to 0..0.25; y is shifted from -0.5..0.5 to 0..1. The span
        // is at most 1, so shifting off one edge does not cross the other. Each line must move the
        // far end before it resets the near one.
        Vec2 lo = midpoint_ - half, hi = midpoint_ + half;
        if (lo.x < 0) hi.x -= lo.x, lo.x = 0;
        if (hi.x > 1) lo.x -= hi.x - 1, hi.x = 1;
        if (lo.y < 0) hi.y -= lo.y, lo.y = 0;
        if (hi.y > 1) lo.y -= hi.y - 1, hi.y = 1;
        quad[0] = lerpQuad(whole, lo.x, lo.y);
        quad[1] = lerpQuad(whole, hi.x, lo.y);
        quad[2] = lerpQuad(whole, lo.x, hi.y);
        quad[3] = lerpQuad(whole, hi.x, hi.y);
    }
    // The sprite is not a child, so this node's colour and opacity are applied here.
    const Color3B color = getDisplayedColor();
    const uint8_t opacity = getDisplayedOpacity();
    // Opacity scales red, green and blue as well as alpha, which keeps premultiplied colours
    // consistent.
    for (Vertex& v : quad) {
        v.color = Color4B(scaleByte(scaleByte(v.color.r, color.r), opacity),
                          scaleByte(scaleByte(v.color.g, color.g), opacity),
                          scaleByte(scaleByte(v.color.b, color.b), opacity), scaleByte(v.color.a, opacity));
    }
    return true;
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& transform) {
    Quad quad;
    if (!getLocalQuad(quad)) return;
    for (Vertex& v : quad) v.position = transform.apply(v.position);
    // sprite_ cannot be null here, because getLocalQuad has returned true.
    renderer.addQuad(sprite_->getTexture(), sprite_->getShaderProgram(), sprite_->getBlendFunc(), quad);
}

}  // namespace engine
