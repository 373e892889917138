#pragma once
// A full-window layer that holds menu items and presses them by touch. It
// claims a touch that lands on an enabled, visible item and swallows it, so
// layers underneath do not see it. Items are placed relative to the menu's
// position (the window centre unless moved).
#include <concepts>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/events/EventListenerTouchOneByOne.h"

namespace engine {

class Event;
class MenuItem;
class Touch;

class Menu : public Layer {
public:
    static constexpr float kDefaultPadding = 5.0f;
    // A menu opened by a press (it enters the stage while a menu item's
    // call-back runs) presses nothing for this long: the second tap of a
    // quick double press would land on it before the player could read it.
    // About a double tap's longest gap.
    static constexpr double kAppearGuardSeconds = 0.3;

    static RefPtr<Menu> create();
    static RefPtr<Menu> createWithArray(const std::vector<RefPtr<MenuItem>>& items);
    template <typename... Items>
    requires(sizeof...(Items) > 0 && (std::convertible_to<Items, RefPtr<MenuItem>> &&
                                      ...)) static RefPtr<Menu> create(Items&&... items) {
        return createWithArray(std::vector<RefPtr<MenuItem>>{RefPtr<MenuItem>(items)...});
    }
    bool initWithArray(const std::vector<RefPtr<MenuItem>>& items);

    // A disabled menu ignores touches; a press in progress still ends normally.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Rows and columns centred on the menu's origin; padding between items.
    void alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }
    void alignItemsHorizontallyWithPadding(float padding);

    // The item being pressed, if any.
    MenuItem* getSelectedItem() const { return selectedItem_.get(); }

    void onEnter() override;
    void onExit() override;
    void removeChild(Node* child, bool cleanup = true) override;

protected:
    Menu() = default;
    ~Menu() override;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // The top-most enabled, visible item under the touch.
    MenuItem* getItemForTouch(Touch* touch) const;
    // The running scene is being replaced: this menu takes no more presses.
    bool isLeaving() const;

private:
    bool enabled_ = true;
    bool tracking_ = false;
    // Until then (shown time) a press that begins presses nothing.
    double guardedUntil_ = 0;
    // The press being tracked began too soon after the menu appeared.
    bool guardedPress_ = false;
    RefPtr<MenuItem> selectedItem_;
    RefPtr<EventListenerTouchOneByOne> listener_;
};

}  // namespace engine
