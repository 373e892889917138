#include "engine/ui/Menu.h"

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/ui/MenuItem.h"

namespace engine {

namespace {
// Item call-backs running now: a menu entering meanwhile was opened by a press.
int activationsRunning = 0;
}  // namespace

Menu::~Menu() = default;

RefPtr<Menu> Menu::create() { return createWithArray({}); }

RefPtr<Menu> Menu::createWithArray(const std::vector<RefPtr<MenuItem>>& items) {
    RefPtr<Menu> menu = retained(new Menu());
    if (!menu->initWithArray(items)) return nullptr;
    return menu;
}

bool Menu::initWithArray(const std::vector<RefPtr<MenuItem>>& items) {
    if (!Layer::init()) return false;
    const Size winSize = Director::getInstance()->getWinSize();
    setPosition(Vec2(winSize.width / 2, winSize.height / 2));
    int z = 0;
    for (const auto& item : items) {
        // A null entry is skipped without using up a z value. Later items get a higher z, so where
        // two overlap the later one is hit first.
        if (item) addChild(item, z++);
    }
    enabled_ = true;
    tracking_ = false;

    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    // The closures hold a plain pointer. The menu holds the listener, so a counted reference back
    // to the menu would form a cycle and neither would be freed.
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    // Tied to this node: it only listens while the menu is on a running scene,
    // and goes away with the menu.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
    return true;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    if (tracking_ || !enabled_ || !isVisible() || isLeaving()) return false;
    for (Node* ancestor = getParent(); ancestor; ancestor = ancestor->getParent()) {
        if (!ancestor->isVisible()) return false;
    }
    MenuItem* item = getItemForTouch(touch);
    if (!item) return false;
    tracking_ = true;
    // Too soon after appearing: the touch is kept from what lies beneath, and presses nothing.
    guardedPress_ = Director::getInstance()->getShownTime() < guardedUntil_;
    if (guardedPress_) return true;
    selectedItem_ = retained(item);
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (!tracking_ || guardedPress_) return;
    MenuItem* current = getItemForTouch(touch);
    if (current == selectedItem_.get()) return;
    RefPtr<MenuItem> previous = std::move(selectedItem_);
    selectedItem_ = retained(current);
    if (previous) previous->unselected();
    if (selectedItem_) selectedItem_->selected();
}

void Menu::onTouchEnded(Touch*, Event*) {
    if (!tracking_) return;
    tracking_ = false;
    guardedPress_ = false;
    // The item's call-back may take this menu, and the item, out of the tree.
    RefPtr<Menu> keepMenu = retained(this);
    RefPtr<MenuItem> item = std::move(selectedItem_);
    if (!item) return;
    item->unselected();
    // A second press released in the frame the first one changed the scene.
    if (isLeaving()) return;
    ++activationsRunning;
    item->activate();
    --activationsRunning;
}

bool Menu::isLeaving() const { return Director::getInstance()->isSceneChangePending(); }

void Menu::onTouchCancelled(Touch*, Event*) {
    if (!tracking_) return;
    tracking_ = false;
    guardedPress_ = false;
    RefPtr<MenuItem> item = std::move(selectedItem_);
    if (item) item->unselected();
}

MenuItem* Menu::getItemForTouch(Touch* touch) const {
    const Vec2 location = touch->getLocation();
    const auto& children = getChildren();
    // Drawn last is on top, so it is asked first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // The touch is brought into the item's own space, so the box starts at zero and uses the
        // unscaled content size. An item of 100 by 40 is hit from (0, 0) to (100, 40).
        const Vec2 local = item->convertToNodeSpace(location);
        const Rect box(Vec2(), item->getContentSize());
        if (box.containsPoint(local)) return item;
    }
    return nullptr;
}

// Stacks the children from the top down in child order, hidden ones included. Starting at -padding
// cancels the gap counted after the last child. Heights 40 and 20 with padding 5 give 65, so y
// starts at 32.5 and the centres are 12.5 and -22.5. These are centres only for children with a
// middle anchor, which MenuItem sets.
void Menu::alignItemsVerticallyWithPadding(float padding) {
    const auto& children = getChildren();
    float height = -padding;
    for (const auto& child : children)
        height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2;
    for (const auto& child : children) {
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(Vec2(0, y - h / 2));
        y -= h + padding;
    }
}

// Works as the vertical version does, from left to right. Widths 30 and 50 with padding 5 give 85,
// so x starts at -42.5 and the centres are -27.5 and 17.5.
void Menu::alignItemsHorizontallyWithPadding(float padding) {
    const auto& children = getChildren();
    float width = -padding;
    for (const auto& child : children) width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2;
    for (const auto& child : children) {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(Vec2(x + w / 2, 0));
        x += w + padding;
    }
}

void Menu::onEnter() {
    Layer::onEnter();
    guardedUntil_ =
        activationsRunning > 0 ? Director::getInstance()->getShownTime() + kAppearGuardSeconds : 0;
}

void Menu::onExit() {
    // A press cut short by leaving the stage ends like a cancelled touch.
    if (tracking_) {
        tracking_ = false;
        guardedPress_ = false;
        RefPtr<MenuItem> item = std::move(selectedItem_);
        if (item) item->unselected();
    }
    Layer::onExit();
}

void Menu::removeChild(Node* child, bool cleanup) {
    // A removed item must not be activated by the touch that was pressing it.
    if (child && child == selectedItem_.get()) {
        // tracking_ stays true, so the same finger can still slide on to another item; released
        // over none, it activates nothing.
        selectedItem_ = nullptr;
    }
    Layer::removeChild(child, cleanup);
}

}  // namespace engine
