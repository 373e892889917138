#pragma once
// A menu item drawn by up to three images (normal, selected, disabled), each
// a child node. It shows the one its state calls for and passes its colour
// and opacity on to them, so tinting the item tints the pictures.
#include "engine/ui/MenuItem.h"

namespace engine {

class MenuItemSprite : public MenuItem {
public:
    // Any image may be null; the content size follows the normal image.
    static RefPtr<MenuItemSprite> create(RefPtr<Node> normalImage, RefPtr<Node> selectedImage,
                                         RefPtr<Node> disabledImage = nullptr);
    static RefPtr<MenuItemSprite> create(RefPtr<Node> normalImage, RefPtr<Node> selectedImage,
                                         const Callback& callback);
    static RefPtr<MenuItemSprite> create(RefPtr<Node> normalImage, RefPtr<Node> selectedImage,
                                         RefPtr<Node> disabledImage, const Callback& callback);
    bool initWithNormalSprite(RefPtr<Node> normalImage, RefPtr<Node> selectedImage,
                              RefPtr<Node> disabledImage, const Callback& callback);

    void setNormalImage(RefPtr<Node> image);
    Node* getNormalImage() const { return normalImage_; }
    void setSelectedImage(RefPtr<Node> image);
    Node* getSelectedImage() const { return selectedImage_; }
    void setDisabledImage(RefPtr<Node> image);
    Node* getDisabledImage() const { return disabledImage_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;
    ~MenuItemSprite() override;

    // Normal image when enabled, disabled image (if any) when not.
    void updateImagesVisibility();

private:
    // Swaps one image slot; the old image leaves the tree.
    void replaceImage(Node*& slot, RefPtr<Node> image);

    // Children of this item; the tree owns them.
    Node* normalImage_ = nullptr;
    Node* selectedImage_ = nullptr;
    Node* disabledImage_ = nullptr;
};

}  // namespace engine
