/*
 * Builds menu buttons from frame names and animates them while they are pressed. A press saves the
 * resting scale and colour, then zooms and tints; a release zooms back to the saved scale, and
 * activation jumps to it at once. The three handlers share the saved values and one tagged zoom
 * action, and each calls its base class version as well.
 */
#include "Utils/MenuItemSpriteFrame.h"

#include "engine/actions/Scale.h"
#include "engine/sprites/Sprite.h"

using engine::RefPtr;

namespace {
// A null image tells the base class initialiser that the item has no picture for that state.
RefPtr<engine::Sprite> imageFor(const std::string& frameName) {
    if (frameName.empty()) return nullptr;
    return engine::Sprite::createWithSpriteFrameName(frameName);
}
}  // namespace

RefPtr<MenuItemSpriteFrame> MenuItemSpriteFrame::create(const std::string& normal,
                                                        const std::string& selected,
                                                        const std::string& disabled) {
    return create(normal, selected, disabled, Callback());
}

RefPtr<MenuItemSpriteFrame> MenuItemSpriteFrame::create(const std::string& normal,
                                                        const std::string& selected,
                                                        const Callback& callback) {
    return create(normal, selected, std::string(), callback);
}

RefPtr<MenuItemSpriteFrame> MenuItemSpriteFrame::create(const std::string& normal,
                                                        const std::string& selected,
                                                        const std::string& disabled,
                                                        const Callback& callback) {
    RefPtr<MenuItemSpriteFrame> item = retained(new MenuItemSpriteFrame());
    if (!item->initWithNames(normal, selected, disabled, callback)) return nullptr;
    return item;
}

RefPtr<MenuItemSpriteFrame> MenuItemSpriteFrame::createGrey(const std::string& frame,
                                                            const Callback& callback,
                                                            const std::string& disabled) {
    RefPtr<MenuItemSpriteFrame> item = create(frame, frame, disabled, callback);
    // Both states use the same frame, so this tint is what sets the pressed button apart.
    if (item) item->setSelectedColor(kPressedGrey);
    return item;
}

bool MenuItemSpriteFrame::initWithNames(const std::string& normal, const std::string& selected,
                                        const std::string& disabled, const Callback& callback) {
    RefPtr<engine::Sprite> normalImage = imageFor(normal);
    RefPtr<engine::Sprite> selectedImage = imageFor(selected);
    RefPtr<engine::Sprite> disabledImage = imageFor(disabled);
    return initWithNormalSprite(normalImage, selectedImage, disabledImage, callback);
}

void MenuItemSpriteFrame::runZoomTo(float scaleX, float scaleY) {
    // ScaleTo takes a final scale, not a factor, so a zoom that starts from a half-finished one
    // still ends at the right size. Callers stop the earlier zoom first, so two never pull on the
    // scale together.
    RefPtr<engine::ScaleTo> zoom = engine::ScaleTo::create(0.1f, scaleX, scaleY);
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

void MenuItemSpriteFrame::selected() {
    MenuItemSprite::selected();
    // A disabled item neither zooms nor tints, and the values saved by its last press stay
    // untouched.
    if (!isEnabled()) return;
    if (getActionByTag(kZoomActionTag)) {
        // A zoom still running: keep the scale saved before it, never one caught mid-zoom.
        stopActionByTag(kZoomActionTag);
    } else {
        savedScale_ = engine::Vec2(getScaleX(), getScaleY());
        savedColor_ = getColor();
    }
    // With a resting scale of 0.8 and a ratio of 1.25 the target is 1.0. A second press caught at
    // 0.9 on the way back still aims at 1.0, not 1.125.
    runZoomTo(savedScale_.x * selectedScaleRatio_, savedScale_.y * selectedScaleRatio_);
    setColor(selectedColor_);
}

void MenuItemSpriteFrame::unselected() {
    MenuItemSprite::unselected();
    if (!isEnabled()) return;
    stopActionByTag(kZoomActionTag);
    runZoomTo(savedScale_.x, savedScale_.y);
    setColor(savedColor_);
}

void MenuItemSpriteFrame::activate() {
    if (!isEnabled()) return;
    stopActionByTag(kZoomActionTag);
    // The scale is set directly, and before the base class activates, so a callback run from there
    // finds the button at its resting size and colour.
    setScale(savedScale_.x, savedScale_.y);
    setColor(savedColor_);
    MenuItemSprite::activate();
}
