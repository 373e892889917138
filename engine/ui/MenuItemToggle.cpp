/*
 * Holds the sub-items in a vector and keeps at most one of them, shown_, attached as a child.
 * Creating, adding the first item and activating all go through setSelectedIndex, which detaches
 * the old item, attaches the new one and takes over its size. Press states go to the current item
 * only, the enabled state to the whole list.
 */
#include "engine/ui/MenuItemToggle.h"

#include "engine/base/Log.h"

namespace engine {

MenuItemToggle::~MenuItemToggle() = default;

RefPtr<MenuItemToggle> MenuItemToggle::create() { return createWithItems(Callback(), {}); }

RefPtr<MenuItemToggle> MenuItemToggle::create(RefPtr<MenuItem> item) {
    if (!item) return createWithItems(Callback(), {});
    return createWithItems(Callback(), {item});
}

RefPtr<MenuItemToggle> MenuItemToggle::createWithItems(const Callback& callback,
                                                       const std::vector<RefPtr<MenuItem>>& items) {
    RefPtr<MenuItemToggle> toggle = retained(new MenuItemToggle());
    if (!toggle->initWithCallback(callback, items)) return nullptr;
    return toggle;
}

bool MenuItemToggle::initWithCallback(const Callback& callback, const std::vector<RefPtr<MenuItem>>& items) {
    if (!MenuItem::initWithCallback(callback)) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    for (const auto& item : items) {
        // Nulls are dropped here and in addSubItem, so the other methods use entries without a
        // check.
        if (item) subItems_.emplace_back(item);
    }
    selectedIndex_ = 0;
    shown_ = nullptr;
    if (!subItems_.empty()) setSelectedIndex(0);
    return true;
}

void MenuItemToggle::addSubItem(RefPtr<MenuItem> item) {
    if (!item) return;
    subItems_.emplace_back(item);
    if (!shown_) setSelectedIndex(0);
}

void MenuItemToggle::setSelectedIndex(unsigned index) {
    if (index >= subItems_.size()) {
        logWarning("MenuItemToggle: index %u out of range (%zu items)", index, subItems_.size());
        return;
    }
    // shown_ is tested too because the index starts at 0 with nothing attached, and that first
    // call must still attach the item.
    if (index == selectedIndex_ && shown_) return;
    selectedIndex_ = index;
    if (shown_) removeChild(shown_, false);
    shown_ = subItems_[index].get();
    if (shown_->getParent()) shown_->removeFromParentAndCleanup(false);
    addChild(subItems_[index], 0);
    const Size size = shown_->getContentSize();
    setContentSize(size);
    shown_->setPosition(Vec2(size.width / 2, size.height / 2));
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return selectedIndex_ < subItems_.size() ? subItems_[selectedIndex_].get() : nullptr;
}

// With three items, index 2 steps to (2 + 1) % 3 = 0. An empty toggle skips the step, and so a
// modulo by zero, but still activates.
void MenuItemToggle::activate() {
    if (!isEnabled()) return;
    // The call-back reads the index, so it must already name the new item.
    if (!subItems_.empty()) setSelectedIndex((selectedIndex_ + 1) % subItems_.size());
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // Hidden items get the state too, so a later switch does not bring up an item with the old
    // one.
    for (const auto& item : subItems_) item->setEnabled(enabled);
}

}  // namespace engine
