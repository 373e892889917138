#pragma once
// Base of everything a Menu can press: an enabled flag, a pressed state and
// a call-back that receives the item. Subclasses change how presses look by
// overriding selected(), unselected() and activate().
#include <functional>

#include "engine/core/Node.h"

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static RefPtr<MenuItem> create();
    static RefPtr<MenuItem> create(const Callback& callback);
    bool initWithCallback(const Callback& callback);

    // Runs the call-back with this item as sender; a disabled item does nothing.
    virtual void activate();
    // Press start and press end, as the menu reports them.
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    void setCallback(const Callback& callback) { callback_ = callback; }

    // The item's box in its parent's space, ignoring scale and rotation.
    Rect rect() const;

protected:
    MenuItem() = default;
    ~MenuItem() override;

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace engine
