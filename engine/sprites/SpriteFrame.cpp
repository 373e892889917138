/*
 * Keeps a picture's measures in texture pixels and converts them to points on each call, dividing
 * by the director's current content scale factor, so a change of the factor shows in the next
 * call.
 */
#include "engine/sprites/SpriteFrame.h"

#include "engine/core/Director.h"
#include "engine/sprites/Texture2D.h"

namespace engine {

namespace {
// Zero or negative factors count as 1, which keeps the divisions valid.
float contentScale() {
    float scale = Director::getInstance()->getContentScaleFactor();
    return scale > 0 ? scale : 1.0f;
}
}  // namespace

RefPtr<SpriteFrame> SpriteFrame::create(RefPtr<Texture2D> texture, const Rect& rectInPixels, bool rotated,
                                        const Vec2& offsetInPixels, const Size& originalSizeInPixels) {
    RefPtr<SpriteFrame> frame = retained(new SpriteFrame());
    frame->texture_ = texture;
    frame->rectInPixels_ = rectInPixels;
    frame->rotated_ = rotated;
    frame->offsetInPixels_ = offsetInPixels;
    frame->originalSizeInPixels_ = originalSizeInPixels;
    return frame;
}

RefPtr<SpriteFrame> SpriteFrame::create(RefPtr<Texture2D> texture, const Rect& rectInPixels) {
    return create(texture, rectInPixels, false, Vec2(), rectInPixels.size);
}

Rect SpriteFrame::getRect() const {
    // At scale 2, a 100x80 pixel rectangle at (20, 10) reads as 50x40 at (10, 5).
    float s = contentScale();
    return Rect(rectInPixels_.origin / s, rectInPixels_.size / s);
}

Vec2 SpriteFrame::getOffset() const { return offsetInPixels_ / contentScale(); }

Size SpriteFrame::getOriginalSize() const { return originalSizeInPixels_ / contentScale(); }

}  // namespace engine
