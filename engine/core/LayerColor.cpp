/*
 * Draws a rectangle in one colour, by default as large as the design resolution. Creation stores
 * the colour and alpha as the node's colour and opacity; drawing reads the displayed values
 * instead, and sends one transformed quad to the renderer.
 */
#include "engine/core/LayerColor.h"

#include "engine/core/Director.h"

namespace engine {

RefPtr<LayerColor> LayerColor::create(const Color4B& color) {
    // The handle owns the layer before init runs, so a failed init frees it on return.
    RefPtr<LayerColor> layer = retained(new LayerColor());
    return layer->initWithColor(color) ? layer : nullptr;
}

RefPtr<LayerColor> LayerColor::create(const Color4B& color, float width, float height) {
    RefPtr<LayerColor> layer = retained(new LayerColor());
    return layer->initWithColor(color, width, height) ? layer : nullptr;
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setContentSize(Size(width, height));
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform) {
    if (displayedOpacity_ == 0) return;
    // The default blend expects premultiplied colour.
    uint8_t a = displayedOpacity_;
    auto pre = [a](uint8_t c) { return scaleByte(c, a); };
    // Other blend modes get the plain colour with alpha kept separate, since scaling it here too
    // could apply the opacity twice.
    Color4B c = blend_ == BlendFunc::alphaPremultiplied() || blend_ == BlendFunc::disable()
                    ? Color4B(pre(displayedColor_.r), pre(displayedColor_.g), pre(displayedColor_.b), a)
                    : Color4B(displayedColor_, a);
    float w = contentSize_.width, h = contentSize_.height;
    Quad quad;
    // Corners run row by row, left before right, starting at the local origin.
    const Vec2 corners[4] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    for (int i = 0; i < 4; ++i) {
        quad[i].position = transform.apply(corners[i]);
        quad[i].color = c;
    }
    renderer.addQuad(nullptr, shaderProgram_.get(), blend_, quad);
}

}  // namespace engine
