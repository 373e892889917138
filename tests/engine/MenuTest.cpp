/*
 * Drives menus with simulated touches and checks the exact order of the calls their items receive.
 * In the fixture, touches go in through the harness, the menu finds the item under them, and
 * recording items append each call to a shared event list before passing it to the base class. A
 * layer can be put beneath the menu to show which touches it lets through. The fixture's scene
 * must be running before touches are sent, and the tests clear the event list between gestures
 * they judge separately. Alignment, item images and plain activation are checked without the
 * fixture, each test with its own harness.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/sprites/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"

using engine::Color3B;
using engine::Harness;
using engine::Layer;
using engine::Menu;
using engine::MenuItem;
using engine::MenuItemSprite;
using engine::MenuItemToggle;
using engine::Node;
using engine::Ref;
using engine::RefPtr;
using engine::Scene;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

namespace {

using Events = std::vector<std::string>;

// Records the press operations the menu reports, the way the game's own
// button subclass overrides them.
class RecordingItem : public MenuItemSprite {
public:
    // Builds an item with equally large normal and pressed sprites. Returns null if the base
    // initialisation fails.
    static RefPtr<RecordingItem> create(const std::string& name, Events* events, Size size = Size(40, 20)) {
        RefPtr<RecordingItem> item = retained(new RecordingItem());
        RefPtr<Sprite> normal = Sprite::create();
        // The sprite is created without an image, so the rect set here is what gives it a size,
        // and with it the item's touch area.
        normal->setTextureRect(engine::Rect(Vec2(), size));
        RefPtr<Sprite> pressed = Sprite::create();
        pressed->setTextureRect(engine::Rect(Vec2(), size));
        // Name and list are set before initialisation, so they are in place for any call that
        // records an event.
        item->name_ = name;
        item->events_ = events;
        // The capture deliberately replaces the counted reference with a raw pointer. An item
        // owning a callback that owned the item would never be released.
        if (!item->initWithNormalSprite(normal, pressed, nullptr, [item = item.get()](Ref* sender) {
                item->events_->push_back(item->name_ + ".callback" +
                                         (sender == item ? "" : "(wrong sender)"));
            }))
            return nullptr;
        return item;
    }
    void selected() override {
        events_->push_back(name_ + ".selected");
        MenuItemSprite::selected();
    }
    void unselected() override {
        events_->push_back(name_ + ".unselected");
        MenuItemSprite::unselected();
    }
    void activate() override {
        // Recording comes first: the base activate runs the callback, so ".activate" is listed
        // ahead of ".callback".
        events_->push_back(name_ + ".activate");
        MenuItemSprite::activate();
    }

private:
    std::string name_;
    // Not owned. The list must outlive any call that can still reach the item.
    Events* events_ = nullptr;
};

class MenuTest : public ::testing::Test {
protected:
    // A and B are 40x20 and stand 50 to either side of the menu's position. A therefore spans -70
    // to -30 and B 30 to 70, leaving a gap that belongs to neither. The menu is added at order 1,
    // which leaves 0 free for a layer beneath it.
    void SetUp() override {
        scene = Scene::create();
        a = RecordingItem::create("A", &events);
        b = RecordingItem::create("B", &events);
        menu = Menu::create(a, b);
        a->setPosition(Vec2(-50, 0));
        b->setPosition(Vec2(50, 0));
        scene->addChild(menu, 1);
        harness.runScene(scene);
        harness.step();
        // The menu sits at the window centre; items are placed relative to it.
        centre = menu->getPosition();
    }

    Vec2 onA() const { return centre + Vec2(-50, 0); }
    Vec2 onB() const { return centre + Vec2(50, 0); }
    // The items reach only 10 above the menu's position, so 100 above misses both.
    Vec2 nowhere() const { return centre + Vec2(0, 100); }

    // A layer under the menu that records the touches it is offered.
    void addLayerUnderneath() {
        under = Layer::create();
        auto listener = engine::EventListenerTouchOneByOne::create();
        // Returning true claims the touch. "layer.began" in the list means the menu did not
        // swallow it.
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            events.push_back("layer.began");
            return true;
        };
        // The listener takes its place from the layer's position in the scene, so the menu drawn
        // above it is asked first.
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, under.get());
        scene->addChild(under, 0);
    }

    // Members are destroyed in reverse order, so the harness outlives the references declared
    // after it.
    Harness harness;
    Events events;
    RefPtr<Scene> scene;
    RefPtr<Menu> menu;
    RefPtr<RecordingItem> a, b;
    RefPtr<Layer> under;
    Vec2 centre;
};

}  // namespace

// Replays each gesture step by step on the same two items. The event list is cleared for each
// case, and both items must end unselected so that no press carries over into the next one.
TEST_F(MenuTest, TouchGesturesPressEndAndActivateTheRightItem) {
    enum Kind { Down, Move, Up, Cancel };
    struct Step {
        Kind kind;
        int where;  // 0 = A, 1 = B, 2 = nowhere
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Events expected;
    };
    // On release the item is unselected before it is activated, so its callback finds it back in
    // its normal state. Leaving an item unselects it at once and coming back selects it again,
    // which is why the drag off and back lists two pairs but one activation. A touch that begins
    // off the items yields nothing, even when it later moves onto A.
    const std::vector<Case> cases = {
        {"tap fires once", {{Down, 0}, {Up, 0}}, {"A.selected", "A.unselected", "A.activate", "A.callback"}},
        {"dragged off and released does not fire",
         {{Down, 0}, {Move, 2}, {Up, 2}},
         {"A.selected", "A.unselected"}},
        {"dragged off and back fires once",
         {{Down, 0}, {Move, 2}, {Move, 0}, {Up, 0}},
         {"A.selected", "A.unselected", "A.selected", "A.unselected", "A.activate", "A.callback"}},
        {"moves within the item change nothing",
         {{Down, 0}, {Move, 0}, {Up, 0}},
         {"A.selected", "A.unselected", "A.activate", "A.callback"}},
        {"dragged onto another item fires that one",
         {{Down, 0}, {Move, 1}, {Up, 1}},
         {"A.selected", "A.unselected", "B.selected", "B.unselected", "B.activate", "B.callback"}},
        {"cancelled does not fire", {{Down, 0}, {Cancel, 0}}, {"A.selected", "A.unselected"}},
        {"a touch that starts off the items is not claimed", {{Down, 2}, {Move, 0}, {Up, 0}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        for (const Step& s : c.steps) {
            Vec2 p = s.where == 0 ? onA() : s.where == 1 ? onB() : nowhere();
            switch (s.kind) {
                case Down:
                    harness.touchDown(p);
                    break;
                case Move:
                    harness.touchMove(p);
                    break;
                case Up:
                    harness.touchUp(p);
                    break;
                case Cancel:
                    harness.touchCancel(p);
                    break;
            }
            // A frame passes after each step, so the gesture is spread over time as a real one
            // would be.
            harness.step();
        }
        EXPECT_EQ(events, c.expected);
        EXPECT_FALSE(a->isSelected());
        EXPECT_FALSE(b->isSelected());
    }
}

TEST_F(MenuTest, HitTestUsesTheItemsScaledBox) {
    a->setScale(2.0f);  // 80 x 40 around its centre
    const struct {
        // Scaled by 2, A reaches 40 sideways and 20 up and down from its centre. So 39 and 19 are
        // inside while 41 and 21 are outside. Unscaled, the limits would be 20 and 10 and the
        // first two points would miss.
        Vec2 offset;
        bool hits;
    } cases[] = {{{-39, 0}, true}, {{39, 19}, true}, {{-41, 0}, false}, {{0, 21}, false}};
    for (const auto& c : cases) {
        events.clear();
        harness.tap(onA() + c.offset);
        harness.step();
        // Whether anything was recorded is enough to tell a hit from a miss, and no point here
        // lies over B.
        EXPECT_EQ(!events.empty(), c.hits) << c.offset.x << "," << c.offset.y;
    }
}

TEST_F(MenuTest, IgnoredTouchesFallThroughToTheLayerUnderneath) {
    addLayerUnderneath();
    // Held for the whole test, so the holder survives being taken out of the scene by the undo
    // step.
    RefPtr<Node> holder = Node::create();
    struct Case {
        const char* name;
        // Each undo must fully reverse its apply, because all cases share one menu and one item.
        std::function<void()> apply, undo;
    };
    const Case cases[] = {
        {"disabled menu", [&] { menu->setEnabled(false); }, [&] { menu->setEnabled(true); }},
        {"disabled item", [&] { a->setEnabled(false); }, [&] { a->setEnabled(true); }},
        {"hidden item", [&] { a->setVisible(false); }, [&] { a->setVisible(true); }},
        {"hidden menu", [&] { menu->setVisible(false); }, [&] { menu->setVisible(true); }},
        {"hidden ancestor",
         [&] {
             // The menu has to leave the scene before it can get another parent. The fixture's
             // reference keeps it alive in between. The holder is then added at the menu's old
             // order, 1, so it is still above the layer.
             menu->removeFromParentAndCleanup(false);
             holder->addChild(menu);
             holder->setVisible(false);
             scene->addChild(holder, 1);
         },
         [&] {
             holder->removeFromParentAndCleanup(false);
             menu->removeFromParentAndCleanup(false);
             scene->addChild(menu, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.apply();
        events.clear();
        harness.tap(onA());
        // The exact match shows two things: the layer was offered the touch, and the item recorded
        // nothing at all.
        EXPECT_EQ(events, Events{"layer.began"});
        c.undo();
    }
    // And with everything restored the menu swallows the touch again.
    events.clear();
    harness.tap(onA());
    EXPECT_EQ(events, (Events{"A.selected", "A.unselected", "A.activate", "A.callback"}));
}

TEST_F(MenuTest, MenuSwallowsOnlyTouchesThatHitAnItem) {
    addLayerUnderneath();
    harness.tap(onB());
    // No "layer.began" here: a touch that hits an item is kept from the layer.
    EXPECT_EQ(events, (Events{"B.selected", "B.unselected", "B.activate", "B.callback"}));
    events.clear();
    harness.tap(nowhere());
    EXPECT_EQ(events, Events{"layer.began"});
}

TEST_F(MenuTest, CallbackMayRemoveTheMenuAndItsItem) {
    // This replaces the recording callback, so "removing" stands where "A.callback" would be. Both
    // fixture references are dropped while the press is still being handled, so the rest of the
    // handling has to manage without them.
    a->setCallback([this](Ref*) {
        events.push_back("removing");
        menu->removeFromParent();
        menu = nullptr;
        a = nullptr;
    });
    harness.tap(onA());
    harness.step();
    EXPECT_EQ(events, (Events{"A.selected", "A.unselected", "A.activate", "removing"}));
    // The menu was the scene's only child, as no layer was added in this test.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(MenuTest, ItemRemovedWhilePressedDoesNotFire) {
    harness.touchDown(onA());
    harness.step();
    // The fixture's own reference keeps the item alive, so the release that follows is sent with
    // the item existing but no longer in the menu. It gets neither an unselected nor an activate
    // call.
    menu->removeChild(a.get());
    harness.touchUp(onA());
    EXPECT_EQ(events, Events{"A.selected"});
}

TEST_F(MenuTest, LeavingTheStageEndsAPress) {
    harness.touchDown(onA());
    harness.step();
    // Taking the whole menu away ends the press straight away with an unselected call and no
    // activation. No release or cancel is needed.
    menu->removeFromParent();
    EXPECT_EQ(events, (Events{"A.selected", "A.unselected"}));
    EXPECT_FALSE(a->isSelected());
}

TEST_F(MenuTest, ToggleAdvancesBeforeItsCallbackAndWraps) {
    // The sub-items write to a list of their own, so their calls can't be mixed up with those of A
    // and B. Their sizes all differ, so the toggle's size tells which one is showing.
    Events subEvents;
    auto on = RecordingItem::create("on", &subEvents, Size(30, 30));
    auto off = RecordingItem::create("off", &subEvents, Size(50, 10));
    auto mid = RecordingItem::create("mid", &subEvents, Size(20, 20));
    std::vector<unsigned> seen;
    auto toggle = MenuItemToggle::createWithCallback(
        [&seen](Ref* sender) { seen.push_back(static_cast<MenuItemToggle*>(sender)->getSelectedIndex()); },
        on, off, mid);
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->getSelectedItem(), on.get());
    EXPECT_EQ(toggle->getContentSize(), Size(30, 30));

    auto toggleMenu = Menu::create(toggle);
    toggleMenu->setPosition(Vec2(100, 100));
    scene->addChild(toggleMenu, 2);
    // Four taps over three sub-items go one past a full round: 1, 2, 0, 1. The toggle ends on the
    // second sub-item, "off".
    for (int i = 0; i < 4; ++i) {
        harness.tap(Vec2(100, 100));
        harness.step();
    }
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 2, 0, 1}));
    EXPECT_EQ(toggle->getSelectedItem(), off.get());
    // Only the selected sub-item is shown, and the toggle takes its size.
    EXPECT_EQ(toggle->getContentSize(), Size(50, 10));
    // The showing sub-item is a child of the toggle, and the others have no parent.
    EXPECT_EQ(off->getParent(), toggle.get());
    EXPECT_EQ(on->getParent(), nullptr);
    // Presses reach the sub-item that was showing when the touch went down;
    // sub-items' own activation is not run.
    EXPECT_EQ(subEvents, (Events{"on.selected", "on.unselected", "off.selected", "off.unselected",
                                 "mid.selected", "mid.unselected", "on.selected", "on.unselected"}));

    toggle->setSelectedIndex(7);  // out of range: ignored
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    toggle->setEnabled(false);
    // "on" isn't showing at this point, so disabling the toggle also reaches a sub-item that is
    // currently detached.
    EXPECT_FALSE(on->isEnabled());
    harness.tap(Vec2(100, 100));
    // Still four calls, so the tap on the disabled toggle did not run the callback.
    EXPECT_EQ(seen.size(), 4u);
}

TEST(MenuAlignmentTest, ItemsAreCentredOnTheMenuWithPadding) {
    Harness harness;
    auto item = [](float w, float h, float scale = 1) {
        RefPtr<MenuItem> i = MenuItem::create();
        i->setContentSize(Size(w, h));
        i->setScale(scale);
        return i;
    };
    struct Case {
        bool vertical;
        float padding;
        // The items are laid out as one block centred on the menu. With padding 10 the widths 40,
        // 60 and 40 make 160, starting at -80, so the centres are -60, 0 and 60. Vertically the
        // heights 20, 10 and 40 make 90, starting from the top at 45, so the centres are 35, 10
        // and -25. The first item is the topmost.
        std::vector<Vec2> expected;
    };
    // Items 40x20, 60x10 and 20x20 scaled by 2 (so 40x40).
    const Case cases[] = {
        {false, 10, {{-60, 0}, {0, 0}, {60, 0}}},
        {false, 0, {{-50, 0}, {0, 0}, {50, 0}}},
        {true, 10, {{0, 35}, {0, 10}, {0, -25}}},
        {true, Menu::kDefaultPadding, {{0, 30}, {0, 10}, {0, -20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.vertical ? "vertical " : "horizontal ") + std::to_string(c.padding));
        RefPtr<Menu> menu = Menu::create(item(40, 20), item(60, 10), item(20, 20, 2));
        if (c.vertical)
            menu->alignItemsVerticallyWithPadding(c.padding);
        else
            menu->alignItemsHorizontallyWithPadding(c.padding);
        // Fatal, since the loop indexes three children and three expected positions.
        ASSERT_EQ(menu->getChildren().size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_TRUE(menu->getChildren()[i]->getPosition().equals(c.expected[i]))
                << i << ": " << menu->getChildren()[i]->getPosition().x << ","
                << menu->getChildren()[i]->getPosition().y;
        }
    }
    // Two items 20 high with the default padding of 5 make a block of 45. Its top is at 22.5, so
    // the first centre is at 12.5.
    RefPtr<Menu> defaults = Menu::create(item(40, 20), item(40, 20));
    defaults->alignItemsVertically();
    EXPECT_TRUE(defaults->getChildren()[0]->getPosition().equals(Vec2(0, 12.5f)));
}

TEST(MenuItemSpriteTest, ShowsTheImageItsStateCallsForAndPassesColourOn) {
    Harness harness;
    auto image = [](float w, float h) {
        RefPtr<Sprite> s = Sprite::create();
        s->setTextureRect(engine::Rect(0, 0, w, h));
        return s;
    };
    RefPtr<Sprite> normal = image(40, 20), pressed = image(40, 20), disabled = image(40, 20);
    auto item = MenuItemSprite::create(normal, pressed, disabled);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->getContentSize(), Size(40, 20));
    EXPECT_EQ(item->getNormalImage(), normal.get());

    // Gives one letter for each visible picture: n for normal, s for pressed, d for disabled. A
    // single letter therefore also proves that the other two are hidden.
    auto shown = [&] {
        return std::string(normal->isVisible() ? "n" : "") + (pressed->isVisible() ? "s" : "") +
               (disabled->isVisible() ? "d" : "");
    };
    EXPECT_EQ(shown(), "n");
    item->selected();
    EXPECT_EQ(shown(), "s");
    item->unselected();
    EXPECT_EQ(shown(), "n");
    item->setEnabled(false);
    EXPECT_EQ(shown(), "d");
    item->setEnabled(true);
    EXPECT_EQ(shown(), "n");

    // Grey tint of the item reaches its pictures, multiplied with their own colour.
    pressed->setColor(Color3B(200, 255, 255));
    item->setColor(Color3B(166, 166, 166));
    item->setOpacity(128);
    // An untinted picture takes the item's colour as it is. The pressed one has its own red of
    // 200, so it shows 200 * 166 / 255, which is 130 after dropping the fraction. The other two
    // channels are 255 and become 166.
    EXPECT_EQ(normal->getDisplayedColor(), Color3B(166, 166, 166));
    EXPECT_EQ(pressed->getDisplayedColor(), Color3B(130, 166, 166));
    // The disabled picture is hidden at this point and still follows the item's opacity.
    EXPECT_EQ(disabled->getDisplayedOpacity(), 128);

    // Without a selected image a press keeps the normal one; without a disabled
    // image a disabled item keeps the normal one too.
    RefPtr<Sprite> only = image(10, 10);
    auto plain = MenuItemSprite::create(only, nullptr, [](Ref*) {});
    plain->selected();
    EXPECT_TRUE(only->isVisible());
    plain->setEnabled(false);
    EXPECT_TRUE(only->isVisible());

    // Replacing the normal image swaps the child and the size.
    RefPtr<Sprite> bigger = image(60, 30);
    item->setNormalImage(bigger);
    // The test's reference keeps the old picture alive, so its missing parent can be checked after
    // the swap.
    EXPECT_EQ(normal->getParent(), nullptr);
    EXPECT_EQ(bigger->getParent(), item.get());
    EXPECT_EQ(item->getContentSize(), Size(60, 30));
}

TEST(MenuItemTest, DisabledItemDoesNotRunItsCallback) {
    Harness harness;
    int calls = 0;
    auto item = MenuItem::create([&calls](Ref*) { ++calls; });
    item->activate();
    item->setEnabled(false);
    item->activate();
    // Only the first activate counts. The second comes after the item was disabled.
    EXPECT_EQ(calls, 1);
    item->setContentSize(Size(40, 20));
    item->setPosition(Vec2(100, 50));
    // The position is the item's centre, so the corner lies half the size away: 100 - 20 = 80 and
    // 50 - 10 = 40.
    EXPECT_EQ(item->rect(), engine::Rect(80, 40, 40, 20));
}

// A press on A opens a second menu (a dialog) whose item C sits where a quick
// second tap lands. That tap presses nothing and reaches nothing beneath; a
// tap after a moment's look presses C. A menu shown without a press waits for nothing.
TEST_F(MenuTest, AMenuOpenedByAPressIgnoresTapsInItsFirstMoment) {
    // The guard is given in seconds and is turned into frames here. The cases near the limit wait
    // two frames less and one frame more than that.
    const int guardFrames = Harness::framesFor(static_cast<float>(Menu::kAppearGuardSeconds));
    const struct {
        const char* name;
        bool openedByPress;
        bool paused;  // the press also pauses the director, as the pause button does
        int framesAfter;
        bool pressed;
    } cases[] = {
        {"second tap at once", true, false, 0, false},
        {"two frames later", true, false, 2, false},
        {"five frames later", true, false, 5, false},
        {"just inside the guard", true, false, guardFrames - 2, false},
        {"after the guard", true, false, guardFrames + 1, true},
        {"after the guard on a paused director", true, true, guardFrames + 1, true},
        {"inside the guard on a paused director", true, true, 5, false},
        {"shown without a press", false, false, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Called again by hand so each row gets a new scene, menu and items. Without it the
        // previous row's dialog and replaced callback would still be there.
        SetUp();
        addLayerUnderneath();
        RefPtr<RecordingItem> dialogItem = RecordingItem::create("C", &events);
        RefPtr<Menu> dialog = Menu::create(dialogItem);
        // C sits at its menu's origin, so placing the dialog on A puts C exactly where the first
        // tap landed.
        dialog->setPosition(onA());
        auto open = [&] {
            scene->addChild(dialog, 2);
            // The guard must run out on a paused director too, or a dialog that pauses the game
            // would never accept a press.
            if (c.paused) engine::Director::getInstance()->pause();
        };
        if (c.openedByPress) {
            a->setCallback([&](Ref*) { open(); });
            harness.tap(onA());
        } else {
            open();
        }
        harness.step(c.framesAfter);
        // Drops what the opening press recorded, so the list holds the second tap alone.
        events.clear();
        harness.tap(onA());
        harness.step();
        const Events pressed = {"C.selected", "C.unselected", "C.activate", "C.callback"};
        // An ignored tap must leave the list empty. A "layer.began" would mean it had slipped
        // through the dialog to the layer beneath.
        EXPECT_EQ(events, c.pressed ? pressed : Events{});
        // The pause lives on the shared director, so it is undone before the next row starts.
        engine::Director::getInstance()->resume();
    }
}
