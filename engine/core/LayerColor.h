/*
 * Declares a layer with its own draw step and a replaceable blend function that starts as
 * premultiplied alpha. The constructor is protected, so outside code obtains instances as RefPtr
 * from create, and the makeInitialized friend is what may construct them.
 */
#pragma once
// A layer filled with one colour (dimming behind popups, fades).
#include "engine/core/Layer.h"
#include "engine/render/Renderer.h"

namespace engine {

class LayerColor : public Layer {
public:
    // Window-sized.
    static RefPtr<LayerColor> create(const Color4B& color);
    static RefPtr<LayerColor> create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    LayerColor() = default;
    template <typename T, typename... Args>
    friend RefPtr<T> makeInitialized(Args&&... args);

    BlendFunc blend_ = BlendFunc::alphaPremultiplied();
};

}  // namespace engine
