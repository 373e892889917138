/*
 * Keeps the enabled and pressed flags and runs the call-back. The flags do not affect each other,
 * and activate() looks only at the enabled one. The anchor is set to the middle, which Menu's
 * alignment and the toggle's centring count on.
 */
#include "engine/ui/MenuItem.h"

namespace engine {

MenuItem::~MenuItem() = default;

RefPtr<MenuItem> MenuItem::create() { return create(Callback()); }

RefPtr<MenuItem> MenuItem::create(const Callback& callback) {
    RefPtr<MenuItem> item = retained(new MenuItem());
    if (!item->initWithCallback(callback)) return nullptr;
    return item;
}

bool MenuItem::initWithCallback(const Callback& callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    callback_ = callback;
    enabled_ = true;
    selected_ = false;
    return true;
}

void MenuItem::activate() {
    // Calling an empty std::function would throw, so an item without a call-back stops here.
    if (!enabled_ || !callback_) return;
    // The call-back may drop the last reference to this item or replace itself.
    RefPtr<MenuItem> keep = retained(this);
    Callback callback = callback_;
    callback(this);
}

void MenuItem::selected() { selected_ = true; }

void MenuItem::unselected() { selected_ = false; }

void MenuItem::setEnabled(bool enabled) { enabled_ = enabled; }

// Steps back from the position by the anchor's share of the size. An item of 100 by 40 at (200,
// 100) with a middle anchor starts at (150, 80).
Rect MenuItem::rect() const {
    const Size& size = getContentSize();
    const Vec2& anchor = getAnchorPoint();
    return Rect(getPosition().x - size.width * anchor.x, getPosition().y - size.height * anchor.y, size.width,
                size.height);
}

}  // namespace engine
