/*
 * Drives the director one frame at a time through a Harness and checks what a frame does and in
 * what order: queued tasks, scheduled steps, drawing, hooks and scene changes. Journaled scenes
 * record their life-cycle calls so that whole sequences can be compared, while plain counters
 * captured by reference show whether timers, actions and touches ran.
 */
#include <gtest/gtest.h>

#include <thread>

#include "CoreTestSupport.h"
#include "engine/core/Director.h"
#include "engine/core/LayerColor.h"
#include "engine/core/TransitionScene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/testing/Harness.h"

using namespace engine;
using coretest::Journaled;
using coretest::WaitThenCall;

namespace {

// Returning true claims the touch. The counter is held by pointer and must outlive the listener's
// last touch.
RefPtr<EventListenerTouchOneByOne> countingTouch(Node* node, int* began) {
    auto l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [began](Touch*, Event*) {
        ++*began;
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, node);
    return l;
}

}  // namespace

TEST(Director, PausedDirectorFreezesPendingStepsButTouchStillDispatches) {
    Harness h;
    auto scene = Scene::create();
    h.runScene(scene);
    int fired = 0, actionFired = 0, touches = 0;
    scene->scheduleOnce([&](float) { ++fired; }, 0.5f, "pending");
    scene->runAction(WaitThenCall::create(0.5f, [&] { ++actionFired; }));
    countingTouch(scene.get(), &touches);
    // 20 of the 30 frames that make up 0.5 s; the last 10 come after the pause.
    h.step(20);

    h.director()->pause();
    int drawn = h.backend()->framesDrawn();
    h.step(120);
    h.tap(Vec2(5, 5));
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(actionFired, 0);
    EXPECT_EQ(touches, 1);
    // 120 steps plus the one frame that the tap runs.
    EXPECT_EQ(h.backend()->framesDrawn(), drawn + 121) << "a paused director still draws (the pause menu)";

    h.director()->resume();
    // 20 + 9 = 29 frames, one short of 0.5 s, so the 120 paused frames added nothing to either
    // timer. The next step is the 30th and fires both.
    h.step(9);
    EXPECT_EQ(fired, 0);
    h.step(1);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(actionFired, 1);
}

TEST(Director, StoppedAnimationRunsOnlyMainThreadTasks) {
    Harness h;
    auto scene = Scene::create();
    h.runScene(scene);
    int ticks = 0, tasks = 0, hooks = 0;
    scene->schedule([&](float) { ++ticks; }, 0, "tick");
    h.director()->addFrameEndHook([&] { ++hooks; });
    h.director()->stopAnimation();
    int drawn = h.backend()->framesDrawn();

    std::thread worker([&] { h.director()->performInMainThread([&] { ++tasks; }); });
    // Joining first means the task is already queued when the count is checked, so zero shows that
    // it waits and not that the worker was late.
    worker.join();
    EXPECT_EQ(tasks, 0) << "tasks wait for the main loop";
    h.step(3);
    // One run over three frames: a task leaves the queue once it has run.
    EXPECT_EQ(tasks, 1);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(hooks, 0);
    EXPECT_EQ(h.backend()->framesDrawn(), drawn);

    h.director()->startAnimation();
    h.step();
    // One tick, not four: the stopped frames are not made up for.
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(hooks, 1);
    EXPECT_EQ(h.backend()->framesDrawn(), drawn + 1);
}

TEST(Director, FrameRunsTasksBeforeStepsAndHooksAfterDrawing) {
    Harness h;
    auto scene = Scene::create();
    h.runScene(scene);
    std::vector<std::string> order;
    scene->schedule([&](float) { order.emplace_back("step"); }, 0, "s");
    h.director()->addFrameEndHook([&] {
        // The count tells the order only because this is the harness's first drawn frame: a hook
        // run ahead of drawing would still see 0.
        order.emplace_back(h.backend()->framesDrawn() == 1 ? "hook after draw" : "hook before draw");
    });
    h.director()->performInMainThread([&] { order.emplace_back("task"); });
    h.step();
    EXPECT_EQ(order, (std::vector<std::string>{"task", "step", "hook after draw"}));
}

TEST(Director, ReplaceSceneTakesEffectNextFrameWithExitBeforeEnter) {
    std::vector<std::string> journal;  // outlives the harness: scenes still report at teardown
    Harness h;
    auto first = Journaled<Scene>::create("first", &journal);
    first->addChild(Journaled<Node>::create("child", &journal));
    h.runScene(first);
    // The whole tree is entered, parent before child, before any node hears that the transition is
    // done. No step is needed: runScene has done it on return.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"first:enter", "child:enter", "first:enterDone", "child:enterDone"}));
    int firstTicks = 0;
    first->schedule([&](float) { ++firstTicks; }, 0, "t");

    journal.clear();
    auto second = Journaled<Scene>::create("second", &journal);
    h.director()->replaceScene(second);
    EXPECT_EQ(h.director()->getRunningScene(), first.get());
    EXPECT_TRUE(journal.empty());

    h.step();
    EXPECT_EQ(h.director()->getRunningScene(), second.get());
    // Each phase passes through the whole old tree before the next begins, and the new scene
    // enters only after the old one's cleanup.
    EXPECT_EQ(journal, (std::vector<std::string>{"first:exitStart", "child:exitStart", "first:exit",
                                                 "child:exit", "first:cleanup", "child:cleanup",
                                                 "second:enter", "second:enterDone"}));
    // Zero also shows that the swap comes ahead of scheduled steps within a frame; the other way
    // round would have counted one tick.
    EXPECT_EQ(firstTicks, 0) << "the old scene's schedules end with it";
}

TEST(Director, FadeTransitionHandsOverAfterItsDurationAndHoldsTouchesMeanwhile) {
    std::vector<std::string> journal;  // outlives the harness: scenes still report at teardown
    Harness h;
    auto first = Journaled<Scene>::create("first", &journal);
    h.runScene(first);
    auto second = Journaled<Scene>::create("second", &journal);
    int touches = 0;
    countingTouch(second.get(), &touches);
    journal.clear();

    h.director()->replaceScene(TransitionFade::create(0.3f, second));
    h.step();
    // Both scenes are live during the fade: the first has begun to leave but has not exited, and
    // the second has entered without its enterDone.
    EXPECT_EQ(journal, (std::vector<std::string>{"first:exitStart", "second:enter"}));
    EXPECT_TRUE(second->isRunning());
    h.tap(Vec2(5, 5));
    EXPECT_EQ(touches, 0) << "no touches during the fade";

    // Halfway the colour covers the screen; the fade quad is the last drawn.
    h.step(8);
    // Ten frames in (1 + 1 for the tap + 8), near the middle of the 18 that 0.3 s takes. The
    // assert also guards the back() calls below, which need a non-empty list.
    ASSERT_FALSE(h.lastFrame().empty());
    uint8_t alpha = h.lastFrame().back().quads.back()[0].color.a;
    // Below the full 255 because the sampled frame need not fall exactly on the peak.
    EXPECT_GT(alpha, 200);

    journal.clear();
    h.advance(0.3f);
    EXPECT_EQ(h.director()->getRunningScene(), second.get());
    // The second scene is not entered again at the hand-over; it only gets the enterDone held back
    // until the first had exited.
    EXPECT_EQ(journal, (std::vector<std::string>{"first:exit", "second:enterDone", "first:cleanup"}));
    EXPECT_TRUE(second->isVisible());
    h.tap(Vec2(5, 5));
    EXPECT_EQ(touches, 1);
    EXPECT_EQ(h.lastFrameQuadCount(), 0u) << "the fade layer is gone";
}

TEST(Director, ReplacingAnUnfinishedTransitionExitsBothOfItsScenes) {
    std::vector<std::string> journal;  // outlives the harness: scenes still report at teardown
    Harness h;
    auto first = Journaled<Scene>::create("first", &journal);
    h.runScene(first);
    auto second = Journaled<Scene>::create("second", &journal);
    auto third = Journaled<Scene>::create("third", &journal);
    h.director()->replaceScene(TransitionFade::create(1.0f, second));
    // 5 of the fade's 60 frames, so the running scene is still the transition when it is replaced.
    h.step(5);
    journal.clear();
    h.director()->replaceScene(third);
    h.step();
    EXPECT_EQ(h.director()->getRunningScene(), third.get());
    EXPECT_FALSE(first->isRunning());
    EXPECT_FALSE(second->isRunning());
    EXPECT_TRUE(third->isRunning());
    EXPECT_EQ(journal.back(), "third:enterDone");
    // Runs well past the end of the 1 s fade: a hand-over left pending would bring the second
    // scene back here.
    h.advance(2.0f);
    EXPECT_EQ(h.director()->getRunningScene(), third.get());
}

TEST(Director, MetricsFollowTheFixedWidthDesign) {
    Harness h;
    Director* d = h.director();
    // 640 x 1136 pixels at a scale of 2 give 320 x 568 points, and a new scene takes that size
    // too.
    EXPECT_EQ(d->getWinSize(), Size(320, 568));
    EXPECT_EQ(d->getVisibleSize(), Size(320, 568));
    EXPECT_EQ(d->getVisibleOrigin(), Vec2(0, 0));
    EXPECT_EQ(d->getWinSizeInPixels(), Size(640, 1136));
    EXPECT_FLOAT_EQ(d->getContentScaleFactor(), 2.0f);
    EXPECT_EQ(Scene::create()->getContentSize(), Size(320, 568));
}

TEST(Director, DestroyInstanceEndsTheRunningScene) {
    std::vector<std::string> journal;
    // Compared with a starting count, not zero, so nodes left alive elsewhere in the process do
    // not matter.
    int64_t before = Node::liveNodeCount();
    {
        Harness h;
        auto scene = Journaled<Scene>::create("scene", &journal);
        // Still pending when the harness goes, after one frame of 5 s; if it kept its node alive,
        // the count below would stay higher.
        scene->runAction(WaitThenCall::create(5, [] {}));
        h.runScene(scene);
        h.step();
    }
    EXPECT_EQ(journal.back(), "scene:cleanup");
    EXPECT_EQ(Node::liveNodeCount(), before);
}
