#pragma once
// A menu item that cycles through sub-items (an on/off switch, say). Only the
// selected sub-item is shown; each activation moves to the next one, wrapping
// around, and then runs the call-back, which sees the new index.
#include <concepts>
#include <vector>

#include "engine/ui/MenuItem.h"

namespace engine {

class MenuItemToggle : public MenuItem {
public:
    static RefPtr<MenuItemToggle> create();
    static RefPtr<MenuItemToggle> create(RefPtr<MenuItem> item);
    static RefPtr<MenuItemToggle> createWithItems(const Callback& callback,
                                                  const std::vector<RefPtr<MenuItem>>& items);
    template <typename... Items>
    requires(sizeof...(Items) > 0 &&
             (std::convertible_to<Items, RefPtr<MenuItem>> &&
              ...)) static RefPtr<MenuItemToggle> createWithCallback(const Callback& callback,
                                                                     Items&&... items) {
        return createWithItems(callback, std::vector<RefPtr<MenuItem>>{RefPtr<MenuItem>(items)...});
    }
    bool initWithCallback(const Callback& callback, const std::vector<RefPtr<MenuItem>>& items);

    void addSubItem(RefPtr<MenuItem> item);
    const std::vector<RefPtr<MenuItem>>& getSubItems() const { return subItems_; }

    // Out-of-range indices are ignored.
    void setSelectedIndex(unsigned index);
    unsigned getSelectedIndex() const { return selectedIndex_; }
    MenuItem* getSelectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemToggle() = default;
    ~MenuItemToggle() override;

private:
    std::vector<RefPtr<MenuItem>> subItems_;
    unsigned selectedIndex_ = 0;
    MenuItem* shown_ = nullptr;  // the sub-item currently a child
};

}  // namespace engine
