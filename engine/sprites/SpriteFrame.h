#pragma once
// One picture inside a texture (usually an atlas): where it sits in texture
// pixels, whether it is stored turned 90 degrees clockwise, and how the
// trimmed rectangle sits inside the untrimmed original.
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Texture2D;

class SpriteFrame : public Ref {
public:
    // rect: texture pixels; its size is the picture's own (unturned) size.
    // offset: centre of the trimmed rectangle minus centre of the original, y up.
    static RefPtr<SpriteFrame> create(RefPtr<Texture2D> texture, const Rect& rectInPixels, bool rotated,
                                      const Vec2& offsetInPixels, const Size& originalSizeInPixels);
    // The whole rectangle, untrimmed and unturned.
    static RefPtr<SpriteFrame> create(RefPtr<Texture2D> texture, const Rect& rectInPixels);

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRectInPixels() const { return rectInPixels_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffsetInPixels() const { return offsetInPixels_; }
    const Size& getOriginalSizeInPixels() const { return originalSizeInPixels_; }

    // The same in points (pixels over the content scale factor).
    Rect getRect() const;
    Vec2 getOffset() const;
    Size getOriginalSize() const;

private:
    SpriteFrame() = default;

    RefPtr<Texture2D> texture_;
    Rect rectInPixels_;
    bool rotated_ = false;
    Vec2 offsetInPixels_;
    Size originalSizeInPixels_;
};

}  // namespace engine
