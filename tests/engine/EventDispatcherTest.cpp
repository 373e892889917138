/*
 * Drives the event dispatcher through a harness with simulated touches, a back key and custom
 * events, and checks which listeners are called, in what order, and when they fall silent. The
 * fixture puts a new scene on stage before each test. Its touch listeners append to one shared
 * journal, which the tests compare with the expected sequence and clear between stages. Layers
 * serve as owners of scene graph listeners, so adding, pausing, reordering or removing a layer is
 * how a test changes who hears an event.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

class EventDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        // The scene has to be running before a test taps: listeners tied to a node that is not on
        // stage are not asked.
        h.runScene(scene);
        dispatcher = h.director()->getEventDispatcher();
    }

    // A touch listener that writes "<name>:<phase>" into the journal.
    RefPtr<EventListenerTouchOneByOne> touchListener(const std::string& name, bool claims, bool swallow) {
        auto l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // Name and claim are captured by value because the callback runs after this function has
        // returned. The returned claim decides whether the listener hears the later phases of the
        // same touch.
        l->onTouchBegan = [this, name, claims](Touch*, Event*) {
            journal.push_back(name + ":began");
            return claims;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { journal.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { journal.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { journal.push_back(name + ":cancelled"); };
        return l;
    }
    // The caller keeps a reference of its own, so a layer taken from its parent lives on until
    // that reference is dropped too.
    RefPtr<Layer> addLayer(Node* parent, int z) {
        auto layer = Layer::create();
        parent->addChild(layer, z);
        return layer;
    }

    Harness h;
    RefPtr<Scene> scene;
    // Borrowed from the harness's director, so it must not be used once the harness is gone.
    EventDispatcher* dispatcher = nullptr;
    std::vector<std::string> journal;
};

}  // namespace

TEST_F(EventDispatcherTest, SwallowingTopLayerBlocksTheLayerUnderIt) {
    auto bottom = addLayer(scene.get(), 1);
    // Drawn above the z 1 layer, so its listener is asked first although it is registered second.
    auto top = addLayer(scene.get(), 2);
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener("bottom", true, false), bottom.get());
    auto topListener = touchListener("top", true, true);
    dispatcher->addEventListenerWithSceneGraphPriority(topListener, top.get());

    h.tap(Vec2(10, 10));
    EXPECT_EQ(journal, (std::vector<std::string>{"top:began", "top:ended"}));

    journal.clear();
    // Changed on a listener that is already registered: the next tap follows the new setting
    // without adding the listener again. Both layers then claim the touch, and each phase runs top
    // first.
    topListener->setSwallowTouches(false);
    h.tap(Vec2(10, 10));
    EXPECT_EQ(journal, (std::vector<std::string>{"top:began", "bottom:began", "top:ended", "bottom:ended"}));
}

TEST_F(EventDispatcherTest, OnlyTheClaimerGetsMovesAndTheEnd) {
    auto bottom = addLayer(scene.get(), 1);
    auto top = addLayer(scene.get(), 2);
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener("claimer", true, true), bottom.get());
    // Swallowing counts only together with a claim. This listener sits on top and would swallow,
    // but it returns false, so the touch goes on to the layer below and the decliner hears nothing
    // after its began.
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener("decliner", false, true), top.get());

    Vec2 seen;
    // Sits at fixed priority -1, ahead of the scene graph, and claims the touch. It never turns
    // swallowing on, and the layers still get their turn.
    auto probe = EventListenerTouchOneByOne::create();
    probe->onTouchBegan = [](Touch*, Event*) { return true; };
    // A move stores the step since the previous position: from (10, 10) to (14, 17) gives (4, 7).
    // The end callback reuses the same variable for the start point.
    probe->onTouchMoved = [&](Touch* t, Event*) { seen = t->getLocation() - t->getPreviousLocation(); };
    probe->onTouchEnded = [&](Touch* t, Event*) { seen = t->getStartLocation(); };
    dispatcher->addEventListenerWithFixedPriority(probe, -1);

    h.touchDown(Vec2(10, 10));
    h.touchMove(Vec2(14, 17));
    EXPECT_TRUE(seen.equals(Vec2(4, 7)));
    // This move leaves (1, 1) in `seen`, so the (10, 10) checked after the finger lifts can only
    // come from the end callback.
    h.touchMove(Vec2(15, 18));
    h.touchUp(Vec2(15, 18));
    EXPECT_TRUE(seen.equals(Vec2(10, 10)));
    EXPECT_EQ(journal, (std::vector<std::string>{"decliner:began", "claimer:began", "claimer:moved",
                                                 "claimer:moved", "claimer:ended"}));

    // A move or end for a finger that is not down reaches nobody.
    journal.clear();
    // The last argument is the finger's id; no finger 5 went down, so there is no claimer to
    // deliver to.
    h.touchMove(Vec2(1, 1), 5);
    h.touchUp(Vec2(1, 1), 5);
    EXPECT_TRUE(journal.empty());
}

// Negative fixed priorities come before the scene graph and positive ones after it, the smaller
// number first. Listeners are added in mixed order, so the expected sequence cannot come from
// registration order. None of them claims, which lets every one be asked.
TEST_F(EventDispatcherTest, FixedPrioritiesWrapTheSceneGraphInDrawingOrder) {
    auto low = addLayer(scene.get(), 1);
    auto high = addLayer(scene.get(), 5);
    auto inner = addLayer(low.get(), 100);  // z 100 inside a layer drawn below `high`
    auto under = addLayer(high.get(), -1);  // drawn before its parent
    dispatcher->addEventListenerWithFixedPriority(touchListener("fixed+2", false, false), 2);
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener("low", false, false), low.get());
    dispatcher->addEventListenerWithFixedPriority(touchListener("fixed-1", false, false), -1);
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener("high", false, false), high.get());
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener("inner", false, false), inner.get());
    dispatcher->addEventListenerWithFixedPriority(touchListener("fixed-9", false, false), -9);
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener("under", false, false), under.get());
    dispatcher->addEventListenerWithFixedPriority(touchListener("fixed+1", false, false), 1);

    h.touchDown(Vec2(1, 1));
    // The layers are drawn low, inner, under, high, and asked in reverse. The z of 100 counts only
    // among the children of `low`, so `inner` still comes after everything in `high`.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"fixed-9:began", "fixed-1:began", "high:began", "under:began",
                                        "inner:began", "low:began", "fixed+1:began", "fixed+2:began"}));

    // Raising the low layer above the high one changes who is asked first.
    journal.clear();
    low->setLocalZOrder(9);
    // Uses another finger because the first one is still down.
    h.touchDown(Vec2(1, 1), 1);
    // Entries 0 and 1 are the two negative priorities and the last two are the positive ones,
    // which leaves 2 to 5 for the scene graph.
    std::vector<std::string> sceneGraph(journal.begin() + 2, journal.begin() + 6);
    EXPECT_EQ(sceneGraph,
              (std::vector<std::string>{"inner:began", "low:began", "high:began", "under:began"}));
}

TEST_F(EventDispatcherTest, NodeListenersAreInactiveWhileTheNodeIsOffStageOrPaused) {
    auto layer = Layer::create();
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener("layer", true, true), layer.get());
    h.tap(Vec2(1, 1));
    EXPECT_TRUE(journal.empty()) << "not on stage yet";

    scene->addChild(layer);
    h.tap(Vec2(1, 1));
    // One tap gives two entries, began and ended.
    EXPECT_EQ(journal.size(), 2u);

    journal.clear();
    layer->pause();
    h.tap(Vec2(1, 1));
    EXPECT_TRUE(journal.empty());
    layer->resume();

    // Destroying the node takes its listeners along.
    size_t before = dispatcher->getListenerCount();
    layer->removeFromParent();
    // Removal ended the parent's hold, so letting go of this reference destroys the layer, and its
    // one listener leaves the count.
    layer = nullptr;
    EXPECT_EQ(dispatcher->getListenerCount(), before - 1);
    h.tap(Vec2(1, 1));
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventDispatcherTest, CustomEventDeliversItsUserDataToEveryListenerOfThatName) {
    bool flag = true;
    std::vector<void*> received;
    dispatcher->addCustomEventListener("Video_Completed", [&](EventCustom* e) {
        EXPECT_EQ(e->getEventName(), "Video_Completed");
        received.push_back(e->getUserData());
    });
    auto layer = addLayer(scene.get(), 1);
    auto owned = EventListenerCustom::create("Video_Completed",
                                             [&](EventCustom* e) { received.push_back(e->getUserData()); });
    dispatcher->addEventListenerWithSceneGraphPriority(owned, layer.get());
    // Would push a third entry if events were delivered without regard to their name.
    dispatcher->addCustomEventListener("Other", [&](EventCustom*) { received.push_back(nullptr); });

    dispatcher->dispatchCustomEvent("Video_Completed", &flag);
    // Stops the test here on a wrong count, as the lines below index into the vector.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], &flag) << "the node's listener is asked first";
    EXPECT_EQ(received[1], &flag);
    EXPECT_TRUE(*static_cast<bool*>(received[0]));

    received.clear();
    // Removal by name takes both kinds of listener, the one tied to the layer and the one added
    // without a node, and leaves "Other" in place.
    dispatcher->removeCustomEventListeners("Video_Completed");
    dispatcher->dispatchCustomEvent("Video_Completed");
    EXPECT_TRUE(received.empty());
    dispatcher->dispatchCustomEvent("Other");
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(EventDispatcherTest, ListenersRemovedDuringDispatchAreNotCalledAndAddedOnesWait) {
    int firstCalls = 0, secondCalls = 0, addedCalls = 0;
    // Declared ahead of the first callback, which captures it by reference and reads it only at
    // dispatch, when it already points to the second listener.
    EventListenerCustom* second = nullptr;
    dispatcher->addCustomEventListener("ping", [&](EventCustom*) {
        ++firstCalls;
        dispatcher->removeEventListener(second);
        // Added while "ping" is being delivered, so it has no part in that round and its counter
        // stays 0.
        dispatcher->addCustomEventListener("ping", [&](EventCustom*) { ++addedCalls; });
    });
    second = dispatcher->addCustomEventListener("ping", [&](EventCustom*) { ++secondCalls; });

    dispatcher->dispatchCustomEvent("ping");
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(addedCalls, 0);

    // A listener removing itself (and everything else) mid-dispatch.
    dispatcher->removeAllEventListeners();
    int selfCalls = 0, afterCalls = 0;
    dispatcher->addCustomEventListener("pong", [&](EventCustom*) {
        ++selfCalls;
        // Removes the very listener whose callback is running, along with the one still waiting
        // for its turn.
        dispatcher->removeAllEventListeners();
    });
    dispatcher->addCustomEventListener("pong", [&](EventCustom*) { ++afterCalls; });
    dispatcher->dispatchCustomEvent("pong");
    // The second round shows that the removal lasted: `selfCalls` stays at 1.
    dispatcher->dispatchCustomEvent("pong");
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(afterCalls, 0);
}

TEST_F(EventDispatcherTest, ListenerRemovedMidTouchHearsNoMoreOfIt) {
    auto layer = addLayer(scene.get(), 1);
    auto listener = touchListener("layer", true, true);
    dispatcher->addEventListenerWithSceneGraphPriority(listener, layer.get());
    // Replaces the journal callback after registration; the dispatcher calls whatever the listener
    // holds when the move arrives. The touch was claimed, so without the removal the second move
    // and the end would be delivered as well.
    listener->onTouchMoved = [&](Touch*, Event*) {
        journal.emplace_back("layer:moved");
        dispatcher->removeEventListener(listener.get());
    };
    h.touchDown(Vec2(1, 1));
    h.touchMove(Vec2(2, 2));
    h.touchMove(Vec2(3, 3));
    h.touchUp(Vec2(3, 3));
    EXPECT_EQ(journal, (std::vector<std::string>{"layer:began", "layer:moved"}));
}

TEST_F(EventDispatcherTest, DisabledDispatcherDeliversNothing) {
    int calls = 0;
    dispatcher->addCustomEventListener("x", [&](EventCustom*) { ++calls; });
    dispatcher->addEventListenerWithFixedPriority(touchListener("t", true, true), 1);
    dispatcher->setEnabled(false);
    dispatcher->dispatchCustomEvent("x");
    h.tap(Vec2(1, 1));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(journal.empty());
    dispatcher->setEnabled(true);
    dispatcher->dispatchCustomEvent("x");
    // Counts only the second event: the one sent while disabled was dropped, not kept for later.
    EXPECT_EQ(calls, 1);
}

TEST_F(EventDispatcherTest, BackKeyArrivesAsPressThenRelease) {
    auto layer = addLayer(scene.get(), 1);
    auto keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&](EventKeyboard::KeyCode k, Event*) {
        journal.emplace_back(k == EventKeyboard::KeyCode::KEY_BACK ? "pressed back" : "pressed other");
    };
    keys->onKeyReleased = [&](EventKeyboard::KeyCode k, Event*) {
        journal.emplace_back(k == EventKeyboard::KeyCode::KEY_BACK ? "released back" : "released other");
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, layer.get());
    // A single call has to produce both halves of the key stroke.
    h.view()->handleBackKey();
    EXPECT_EQ(journal, (std::vector<std::string>{"pressed back", "released back"}));
}

TEST_F(EventDispatcherTest, RegisteringTwiceOrWithoutACallbackIsRefused) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    auto empty = EventListenerTouchOneByOne::create();
    dispatcher->addEventListenerWithFixedPriority(empty, 1);
    auto l = touchListener("l", true, true);
    dispatcher->addEventListenerWithFixedPriority(l, 1);
    dispatcher->addEventListenerWithFixedPriority(l, 2);
    // The sink refers to the local `lines`, so it must be taken out before the test returns.
    setLogSink(nullptr);
    EXPECT_FALSE(empty->isRegistered());
    EXPECT_EQ(dispatcher->getListenerCount(), 1u);
    // The refused second registration must not touch the first one, so the priority stays 1 and
    // not 2.
    EXPECT_EQ(l->getFixedPriority(), 1);
    // One line for each refusal: the listener without callbacks and the repeated one.
    EXPECT_EQ(lines.size(), 2u);
}

// Past a few dozen removals the dispatcher closes its holes; the order of
// the listeners left, a node's pause and a listener added again must survive it.
TEST_F(EventDispatcherTest, ManyNodesComeAndGoWithoutLosingOrderOrPauses) {
    std::vector<RefPtr<Layer>> layers;
    for (int i = 0; i < 300; ++i) {
        layers.push_back(addLayer(scene.get(), i));
        // Each listener is named after its layer's z, so 299 is on top and asked first.
        dispatcher->addEventListenerWithSceneGraphPriority(touchListener(std::to_string(i), false, false),
                                                           layers.back().get());
    }
    const size_t before = dispatcher->getListenerCount();
    // All but the last three go, as a scene's children leave.
    for (int i = 0; i < 297; ++i) layers[size_t(i)]->removeFromParent();
    // Drops the test's own references too, so the 297 layers are really destroyed. Indexes 0, 1
    // and 2 now hold layers 297, 298 and 299.
    layers.erase(layers.begin(), layers.begin() + 297);
    EXPECT_EQ(dispatcher->getListenerCount(), before - 297);

    layers[1]->pause();
    auto again = touchListener("again", false, false);
    dispatcher->addEventListenerWithSceneGraphPriority(again, layers[0].get());
    // Removed and added straight back: an entry left over from the first registration would make
    // "again" show up twice.
    dispatcher->removeEventListener(again.get());
    dispatcher->addEventListenerWithSceneGraphPriority(again, layers[0].get());
    h.touchDown(Vec2(1, 1));
    EXPECT_EQ(journal, (std::vector<std::string>{"299:began", "297:began", "again:began"}))
        << "top first, the paused one skipped, the listener added again asked once";
    h.touchUp(Vec2(1, 1));

    journal.clear();
    layers[1]->resume();
    h.touchDown(Vec2(1, 1));
    // Layer 298 is heard once more, which makes 299, 298, 297 and "again".
    EXPECT_EQ(journal.size(), 4u);
}

TEST_F(EventDispatcherTest, RecursivePauseAndRemovalReachEveryListenerUnderTheNode) {
    auto outer = addLayer(scene.get(), 1);
    auto inner = addLayer(outer.get(), 1);
    auto beside = addLayer(scene.get(), 0);
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener("outer", false, false), outer.get());
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener("inner", false, false), inner.get());
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener("beside", false, false), beside.get());

    // The flag carries the pause down to `inner`, which was never named in the call.
    dispatcher->pauseEventListenersForTarget(outer.get(), true);
    h.touchDown(Vec2(1, 1));
    h.touchUp(Vec2(1, 1));
    EXPECT_EQ(journal, (std::vector<std::string>{"beside:began"}));

    journal.clear();
    // Resumed before the removal, so the later silence of both layers is due to the removal and
    // not to a pause still in force.
    dispatcher->resumeEventListenersForTarget(outer.get(), true);
    const size_t before = dispatcher->getListenerCount();
    dispatcher->removeEventListenersForTarget(outer.get(), true);
    // Two go, those of `outer` and `inner`, though both layers stay in the scene.
    EXPECT_EQ(dispatcher->getListenerCount(), before - 2);
    h.touchDown(Vec2(1, 1));
    EXPECT_EQ(journal, (std::vector<std::string>{"beside:began"}));
}
