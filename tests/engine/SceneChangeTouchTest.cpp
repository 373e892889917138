// Presses across a scene change, and what a paused node holds back.
#include <gtest/gtest.h>

#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/TransitionScene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/sprites/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

using engine::Harness;
using engine::RefPtr;
using engine::Vec2;

namespace {

// A scene with one 80 x 40 button at (160, 240) that changes the scene on
// every press, as the result screen's buttons do.
struct ButtonScene {
    RefPtr<engine::Scene> scene = engine::Scene::create();
    // Counts runs of this scene's button alone: the scenes it changes to are empty and have
    // nothing to press.
    int presses = 0;
    float fade = 0.3f;

    ButtonScene() {
        auto face = engine::Sprite::create();
        face->setContentSize(engine::Size(80, 40));
        // The call-back holds `this` and reads `fade` through it at each press. A ButtonScene must
        // therefore stay where it is while its button can still fire, and a copy's button would
        // count into the object it was copied from.
        auto item = engine::MenuItemSprite::create(face, nullptr, [this](engine::Ref*) {
            ++presses;
            RefPtr<engine::Scene> next = engine::Scene::create();
            auto* director = engine::Director::getInstance();
            if (fade > 0)
                director->replaceScene(engine::TransitionFade::create(fade, next));
            else
                director->replaceScene(next);
        });
        item->setPosition(160, 240);
        auto menu = engine::Menu::create(item);
        // With the menu at the origin, the item's position is also its place in the scene, so a
        // touch at (160, 240) lands on the middle of the button.
        menu->setPosition(0, 0);
        scene->addChild(menu);
    }
};

struct PressCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores, and no
    // two cases may share one.
    const char* name;
    float fade;      // 0: a plain replace
    int framesHeld;  // the second press, begun right after the first release
};

class PressAcrossSceneChange : public ::testing::TestWithParam<PressCase> {};

// Two quick taps: the first changes the scene on release, the second goes
// down before the next frame starts the change and is released later.
TEST_P(PressAcrossSceneChange, OnlyTheFirstPressFires) {
    const PressCase c = GetParam();
    Harness harness;
    ButtonScene screen;
    // Set after the button is built but before any press; the call-back looks at it only then.
    screen.fade = c.fade;
    harness.runScene(screen.scene);
    harness.step();
    const Vec2 at(160, 240);
    harness.touchDown(at, 0);
    harness.step();
    harness.touchUp(at, 0);
    // A second finger id, so that this press is a touch of its own and not a continuation of the
    // first.
    harness.touchDown(at, 1);
    // With 0 no frame passes and both releases fall between the same two frames. With 40 the
    // release comes after the fade is over: 0.3 s is 18 frames at 60 a second.
    harness.step(c.framesHeld);
    harness.touchUp(at, 1);
    // Long enough for a whole 18-frame fade, so that a second scene change, had one been asked
    // for, would also have had time to show itself.
    harness.step(30);
    EXPECT_EQ(screen.presses, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, PressAcrossSceneChange,
                         ::testing::Values(PressCase{"fade_released_in_the_same_frame", 0.3f, 0},
                                           PressCase{"fade_released_a_frame_later", 0.3f, 1},
                                           PressCase{"fade_released_after_it", 0.3f, 40},
                                           PressCase{"plain_replace_released_in_the_same_frame", 0, 0},
                                           PressCase{"plain_replace_released_a_frame_later", 0, 1}),
                         [](const ::testing::TestParamInfo<PressCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(PressAcrossSceneChange, AListenerHoldingATouchHearsItCancelled) {
    Harness harness;
    auto scene = engine::Scene::create();
    harness.runScene(scene);
    harness.step();
    int ended = 0, cancelled = 0;
    auto listener = engine::EventListenerTouchOneByOne::create();
    // Answering true claims the touch. Without the claim the listener would hear neither the end
    // nor the cancel, and both counters would stay at 0 whatever the scene change did.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchEnded = [&](engine::Touch*, engine::Event*) { ++ended; };
    listener->onTouchCancelled = [&](engine::Touch*, engine::Event*) { ++cancelled; };
    // A fixed priority ties the listener to no node, so it outlives the first scene. The cancel it
    // hears must come from the scene change itself, not from a node taking its listeners away.
    harness.director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    harness.touchDown({10, 10});
    // The finger is still down here. The change has to cancel the touch, and the release further
    // down must then reach nobody as an ended touch.
    harness.runScene(engine::Scene::create());
    harness.step();
    harness.touchUp({10, 10});
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(cancelled, 1);
    // No node will remove it, and its call-backs refer to this test's counters, so it has to go
    // before they do.
    harness.director()->getEventDispatcher()->removeEventListener(listener.get());
}

// What a node paused before anything ran on it holds back.
struct PauseCase {
    const char* name;
    // Adds one thing to the node; `fired` counts when it runs.
    void (*add)(engine::Node* node, int* fired);
    // A touch listener runs only when something is tapped; the other kinds need nothing but
    // passing frames.
    bool isTouch;
};

void addAction(engine::Node* node, int* fired) {
    // 0.05 s is three frames, well inside the ten that each poke steps.
    node->runAction(engine::Sequence::create(engine::DelayTime::create(0.05f),
                                             engine::CallFunc::create([fired] { ++*fired; })));
}
void addTimer(engine::Node* node, int* fired) {
    node->schedule([fired](float) { ++*fired; }, 0.05f, "timer");
}
void addOnce(engine::Node* node, int* fired) {
    node->scheduleOnce([fired](float) { ++*fired; }, 0.05f, "once");
}
void addListener(engine::Node* node, int* fired) {
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [fired](engine::Touch*, engine::Event*) {
        ++*fired;
        return true;
    };
    // Listening on behalf of the node is what makes the node's pause and resume apply to this
    // listener.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  node);
}

class PausedNode : public ::testing::TestWithParam<PauseCase> {};

TEST_P(PausedNode, HoldsBackWhatIsAddedAfterThePauseUntilResumed) {
    const PauseCase c = GetParam();
    Harness harness;
    auto scene = engine::Scene::create();
    auto node = engine::Layer::create();
    scene->addChild(node);
    harness.runScene(scene);
    harness.step();
    // Paused while it has no action, timer or listener yet. The node must remember the pause and
    // apply it to what arrives later, since there is nothing to stop at this moment.
    node->pause();
    int fired = 0;
    c.add(node.get(), &fired);
    auto poke = [&] {
        // The listener does not check where the touch falls, so any point on the screen would do.
        if (c.isTouch) harness.tap({20, 20});
        harness.step(10);
    };
    poke();
    EXPECT_EQ(fired, 0) << "ran while paused";
    node->resume();
    poke();
    // At least once, not exactly once: the repeating timer fires about three times in ten frames.
    EXPECT_GE(fired, 1) << "held back after the resume";
}

INSTANTIATE_TEST_SUITE_P(Cases, PausedNode,
                         ::testing::Values(PauseCase{"action", addAction, false},
                                           PauseCase{"repeating_timer", addTimer, false},
                                           PauseCase{"one_shot_timer", addOnce, false},
                                           PauseCase{"touch_listener", addListener, true}),
                         [](const ::testing::TestParamInfo<PauseCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
