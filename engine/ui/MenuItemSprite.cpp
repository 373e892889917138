/*
 * Shows a menu item as one of up to three child nodes: normal, pressed or disabled. The image
 * setters go through replaceImage(), which swaps the child and keeps a plain pointer to it, while
 * the child list holds the node. Afterwards the press calls and setEnabled() just switch which
 * child is visible.
 */
#include "engine/ui/MenuItemSprite.h"

#include "engine/base/Log.h"

namespace engine {

MenuItemSprite::~MenuItemSprite() = default;

RefPtr<MenuItemSprite> MenuItemSprite::create(RefPtr<Node> normalImage, RefPtr<Node> selectedImage,
                                              RefPtr<Node> disabledImage) {
    return create(normalImage, selectedImage, disabledImage, Callback());
}

RefPtr<MenuItemSprite> MenuItemSprite::create(RefPtr<Node> normalImage, RefPtr<Node> selectedImage,
                                              const Callback& callback) {
    return create(normalImage, selectedImage, nullptr, callback);
}

RefPtr<MenuItemSprite> MenuItemSprite::create(RefPtr<Node> normalImage, RefPtr<Node> selectedImage,
                                              RefPtr<Node> disabledImage, const Callback& callback) {
    RefPtr<MenuItemSprite> item = retained(new MenuItemSprite());
    if (!item->initWithNormalSprite(normalImage, selectedImage, disabledImage, callback)) return nullptr;
    return item;
}

bool MenuItemSprite::initWithNormalSprite(RefPtr<Node> normalImage, RefPtr<Node> selectedImage,
                                          RefPtr<Node> disabledImage, const Callback& callback) {
    if (!initWithCallback(callback)) return false;
    // The images may be null. One node cannot serve two states: the second setter finds it already
    // has a parent and refuses it, leaving that slot empty.
    setNormalImage(normalImage);
    setSelectedImage(selectedImage);
    setDisabledImage(disabledImage);
    // Lets the item's colour and opacity reach the child pictures.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

// `slot` is the member pointer itself, so it is updated in place. A null image empties the slot; a
// refused one leaves the old picture there.
void MenuItemSprite::replaceImage(Node*& slot, RefPtr<Node> image) {
    // Has to precede the parent check, because the current picture already has this item as its
    // parent and would be refused with a warning.
    if (image == slot) return;
    if (image && image->getParent()) {
        logWarning("MenuItemSprite: an image that already has a parent is not taken");
        return;
    }
    if (image) {
        // The item lays its pictures out from its own origin.
        addChild(image);
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(Vec2(0, 0));
    }
    if (slot) removeChild(slot, true);
    slot = image.get();
}

void MenuItemSprite::setNormalImage(RefPtr<Node> image) {
    replaceImage(normalImage_, image);
    // The size follows the normal picture alone, so a larger pressed picture does not widen the
    // area Menu tests for touches. Clearing the normal picture keeps the last size.
    if (normalImage_) setContentSize(normalImage_->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(RefPtr<Node> image) {
    replaceImage(selectedImage_, image);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(RefPtr<Node> image) {
    replaceImage(disabledImage_, image);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    if (!normalImage_) return;
    if (disabledImage_) disabledImage_->setVisible(false);
    if (selectedImage_) {
        normalImage_->setVisible(false);
        selectedImage_->setVisible(true);
    } else {
        // Without a pressed picture the normal one stays, so the item does not vanish under the
        // finger.
        normalImage_->setVisible(true);
    }
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    if (normalImage_) normalImage_->setVisible(true);
    if (selectedImage_) selectedImage_->setVisible(false);
    if (disabledImage_) disabledImage_->setVisible(false);
}

void MenuItemSprite::setEnabled(bool enabled) {
    if (isEnabled() == enabled) return;
    // The base flag must change first, since updateImagesVisibility() reads it through
    // isEnabled().
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// Picks the resting look, so changing an image or the enabled flag during a press hides the
// pressed picture. A disabled item without a disabled picture keeps showing the normal one.
void MenuItemSprite::updateImagesVisibility() {
    const bool showDisabled = !isEnabled() && disabledImage_;
    if (normalImage_) normalImage_->setVisible(!showDisabled);
    if (selectedImage_) selectedImage_->setVisible(false);
    if (disabledImage_) disabledImage_->setVisible(showDisabled);
}

}  // namespace engine
