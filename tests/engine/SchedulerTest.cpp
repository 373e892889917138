/*
 * Runs a scene frame by frame and records which callbacks fire, on which frame and in what order.
 * Some tests hang a node under the running scene, give it a timer and step the harness, one step
 * being a frame of 1/60 s; others hand the scheduler bare addresses as targets, or call the
 * director's main loop with a frame time of their own. Callbacks write by reference into locals of
 * the test body, while the harness and the scene belong to the fixture and outlast that body. A
 * callback must therefore not be stepped again once the locals it writes to are gone.
 */
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

// A running scene to hang scheduled nodes on.
class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        h.runScene(scene);
    }
    RefPtr<Node> addNode() {
        auto n = Node::create();
        scene->addChild(n);
        return n;
    }
    // Frame numbers (1-based, counted from now) at which the key fired.
    std::vector<int> firingFrames(Node* n, float interval, unsigned repeat, float delay, int frames) {
        // The callback shares the frame variable with the loop, which sets it before each step, so
        // a firing is noted under the number of the frame being run. A firing from inside
        // schedule() itself would show up as frame 0.
        std::vector<int> fired;
        int frame = 0;
        n->schedule([&](float) { fired.push_back(frame); }, interval, repeat, delay, "probe");
        for (frame = 1; frame <= frames; ++frame) h.step();
        // Read before the unschedule below, which would make the answer false for endless timers
        // too.
        stillScheduled = n->isScheduled("probe");
        n->unschedule("probe");  // the call-back refers to this frame's locals
        return fired;
    }
    bool stillScheduled = false;

    // Declared before the scene, so it is destroyed after it: the fixture's share of the scene
    // goes while the harness still stands.
    Harness h;
    RefPtr<Scene> scene;
};

// Both ends are included: range(15, 120, 15) gives the eight values 15, 30 and so on to 120. The
// stride must be above zero or the loop does not move towards its end.
std::vector<int> range(int from, int to, int stride = 1) {
    std::vector<int> v;
    for (int i = from; i <= to; i += stride) v.push_back(i);
    return v;
}

}  // namespace

TEST_F(SchedulerTest, IntervalsRepeatsAndDelaysFireOnTheExpectedFrames) {
    struct Case {
        const char* name;
        float interval;
        unsigned repeat;
        float delay;
        int frames;
        std::vector<int> expected;
    };
    // A firing lands on the first whole frame at or after its due time: 3.5 frames apart means due
    // at 3.5, 7, 10.5 and 14, hence 4, 7, 11, 14. A delay stands in for the first interval and is
    // not added to it: 0.5 s then 0.1 s gives 30 and 36, and a repeat of 2 makes three firings in
    // all.
    const Case cases[] = {
        {"zero interval fires every frame", 0, Node::REPEAT_FOREVER, 0, 5, range(1, 5)},
        {"interval under a frame fires once per frame", 0.00001f, Node::REPEAT_FOREVER, 0, 4, range(1, 4)},
        {"exactly one frame", 1.0f / 60, Node::REPEAT_FOREVER, 0, 4, range(1, 4)},
        // 0.25 s is 15 frames; a drifting timer would slip past frame 60.
        {"quarter second does not drift", 0.25f, Node::REPEAT_FOREVER, 0, 120, range(15, 120, 15)},
        // Three frames and a half: firings alternate 3 and 4 frames apart.
        {"fractional frames keep the remainder", 3.5f / 60, Node::REPEAT_FOREVER, 0, 14, {4, 7, 11, 14}},
        {"repeat counts extra firings", 0.1f, 2, 0, 60, {6, 12, 18}},
        {"delay before the first firing", 0.1f, 2, 0.5f, 120, {30, 36, 42}},
        {"once after a delay", 0, 0, 1.0f, 120, {60}},
        {"once at once", 0, 0, 0, 10, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = addNode();
        EXPECT_EQ(firingFrames(n.get(), c.interval, c.repeat, c.delay, c.frames), c.expected);
        // Every finite case runs for more frames than its last firing needs, so a timer still
        // listed here would be one that did not remove itself.
        bool finite = c.repeat != Node::REPEAT_FOREVER;
        EXPECT_EQ(stillScheduled, !finite) << "finished timers are removed";
    }
}

TEST_F(SchedulerTest, CallbackReceivesTimeSinceItsLastFiring) {
    auto n = addNode();
    std::vector<float> dts;
    n->schedule([&](float dt) { dts.push_back(dt); }, 0.1f, "k");
    // Twelve frames hold two intervals of six. The callback must be given the 0.1 s gathered since
    // its last firing, not the 1/60 s of the frame it fires in.
    h.step(12);
    ASSERT_EQ(dts.size(), 2u);
    EXPECT_NEAR(dts[0], 0.1f, 1e-4);
    EXPECT_NEAR(dts[1], 0.1f, 1e-4);
}

TEST_F(SchedulerTest, UnschedulingInsideCallbacksTakesEffectAtOnce) {
    auto a = addNode();
    auto b = addNode();
    int aFired = 0, bFired = 0, lateFired = 0;
    a->schedule(
        [&](float) {
            ++aFired;
            // The callback goes on using its captures after this call, so the function being run
            // has to outlive its own removal from the list.
            a->unschedule("self");
            b->unschedule("victim");  // due in this same frame, later in the list
            b->schedule([&](float) { ++lateFired; }, 0, "late");
        },
        0, "self");
    b->schedule([&](float) { ++bFired; }, 0, "victim");

    h.step();
    EXPECT_EQ(aFired, 1);
    EXPECT_EQ(bFired, 0);
    EXPECT_EQ(lateFired, 0) << "scheduled during the update: first tick next frame";
    // The late timer has a zero interval, so three more frames give three firings, while the two
    // unscheduled timers add nothing.
    h.step(3);
    EXPECT_EQ(aFired, 1);
    EXPECT_EQ(lateFired, 3);
}

TEST_F(SchedulerTest, ReschedulingAKeyRestartsIt) {
    auto n = addNode();
    int fired = 0;
    n->schedule([&](float) { ++fired; }, 0, 0, 0.5f, "k");
    h.step(20);
    // Adding 10 instead of 1 tells the callbacks apart: 1 would mean the old one fired, 11 both.
    // The first had 10 of its 30 frames left, so firing within the next 29 would mean that the old
    // time or callback was kept.
    n->schedule([&](float) { fired += 10; }, 0, 0, 0.5f, "k");
    h.step(29);
    EXPECT_EQ(fired, 0);
    h.step();
    EXPECT_EQ(fired, 10);
}

TEST_F(SchedulerTest, CallbackMayDestroyAnotherTarget) {
    auto killer = addNode();
    auto victim = addNode();
    int victimTicks = 0;
    killer->schedule(
        [&](float) {
            // The scene's share goes first and the test's handle second, since the call is made
            // through that handle. The killer has a repeat of 0 and so runs once; a second run
            // would call through a null handle.
            victim->removeFromParent();
            victim = nullptr;
        },
        0, 0, 0, "kill");
    victim->schedule([&](float) { ++victimTicks; }, 0, "v");  // due later in the same frame
    h.step(3);
    EXPECT_EQ(victim, nullptr);
    EXPECT_EQ(victimTicks, 0);
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenOrderBeforeTimedCallbacks) {
    Scheduler* s = h.director()->getScheduler();
    std::vector<std::string> order;
    // Only the addresses matter: the scheduler takes them as keys for its entries, so a target
    // need not be a node.
    int targets[5];
    // Scheduled first yet expected last, which shows that timers wait for all updates whatever the
    // order of arrival.
    s->schedule([&](float) { order.emplace_back("timer"); }, &targets[0], 0, false, "t");
    s->scheduleUpdate(&targets[1], 1, false, [&](float) { order.emplace_back("p1"); });
    s->scheduleUpdate(&targets[2], 0, false, [&](float) { order.emplace_back("p0a"); });
    s->scheduleUpdate(&targets[3], -5, false, [&](float) { order.emplace_back("p-5"); });
    s->scheduleUpdate(&targets[4], 0, false, [&](float) { order.emplace_back("p0b"); });
    h.step();
    EXPECT_EQ(order, (std::vector<std::string>{"p-5", "p0a", "p0b", "p1", "timer"}));
    // The scheduler outlives this body, and its callbacks refer to the local order list.
    for (int& t : targets) s->unscheduleAllForTarget(&t);
}

TEST_F(SchedulerTest, PausedTargetHoldsItsRemainingTime) {
    auto n = addNode();
    int fired = 0;
    n->scheduleOnce([&](float) { ++fired; }, 0.5f, "k");
    h.step(20);
    n->pause();
    h.step(60);
    EXPECT_EQ(fired, 0);
    n->resume();
    // 0.5 s is 30 frames: 20 ran before the pause and the 60 paused ones do not count, so these 9
    // make 29 and the next step is the thirtieth.
    h.step(9);
    EXPECT_EQ(fired, 0);
    h.step();
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, NodeUpdateRunsEveryFrameWithTheFrameTime) {
    struct Counter : Node {
        int calls = 0;
        float total = 0;
        void update(float dt) override {
            ++calls;
            total += dt;
        }
    };
    RefPtr<Counter> c = retained(new Counter());
    c->scheduleUpdate();
    // The update is scheduled while the node has no parent, so it is held back until the node
    // joins the running scene. Thirty frames from then on make 30 calls and 0.5 s.
    h.step(2);
    EXPECT_EQ(c->calls, 0) << "not running yet";
    scene->addChild(c);
    h.step(30);
    EXPECT_EQ(c->calls, 30);
    EXPECT_NEAR(c->total, 0.5f, 1e-4);
    c->unscheduleUpdate();
    h.step(2);
    EXPECT_EQ(c->calls, 30);
}

TEST_F(SchedulerTest, TimersOfWholeFramesFireOnTimeAtOtherFrameRates) {
    // The window steps by measured frame time, not always 1/60 s. Summed float
    // frames can land a hair short of the interval's own float value (three
    // 0.1 s frames make 0.3000000045 against 0.3000000119); each timer here
    // must still fire on its frame, not one late.
    struct Case {
        const char* name;
        float frameTime;
        float interval;
        unsigned repeat;
        float delay;
        int frames;
        std::vector<int> expected;
    };
    // Expected frames are the time divided by the frame time: 1.1 s at 0.1 s a frame is 11, then
    // 22, with 33 past the 30 frames run. In the last case 0.2 s is 5 frames, and three repeats
    // after the first firing make four.
    const Case cases[] = {
        {"0.3 s at 10 fps", 0.1f, 0.3f, Node::REPEAT_FOREVER, 0, 12, {3, 6, 9, 12}},
        {"0.2 s at 25 fps", 1.0f / 25, 0.2f, Node::REPEAT_FOREVER, 0, 20, {5, 10, 15, 20}},
        {"1.1 s at 10 fps", 0.1f, 1.1f, Node::REPEAT_FOREVER, 0, 30, {11, 22}},
        {"a 0.3 s delay at 10 fps", 0.1f, 0, 0, 0.3f, 10, {3}},
        {"a 0.2 s delay then three repeats at 25 fps", 1.0f / 25, 0.2f, 3, 0.2f, 40, {5, 10, 15, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = addNode();
        std::vector<int> fired;
        int frame = 0;
        n->schedule([&](float) { fired.push_back(frame); }, c.interval, c.repeat, c.delay, "probe");
        // Calls the main loop directly because the frame time differs from case to case.
        for (frame = 1; frame <= c.frames; ++frame) h.director()->mainLoop(c.frameTime);
        n->unschedule("probe");
        EXPECT_EQ(fired, c.expected);
    }
}

// Updates are walked in place: one scheduled from an update (here ahead of
// the running one by priority) waits for the next frame and then keeps its
// order, one unscheduled later in the list does not run, and unscheduling
// everything stops the walk's remaining updates at once.
TEST_F(SchedulerTest, UpdatesChangedFromAnUpdateKeepTheirTurns) {
    Scheduler* s = h.director()->getScheduler();
    std::vector<std::string> order;
    int targets[5];
    s->scheduleUpdate(&targets[0], 0, false, [&](float) {
        order.emplace_back("first");
        s->scheduleUpdate(&targets[1], -1, false, [&](float) { order.emplace_back("ahead"); });
        s->unscheduleUpdate(&targets[2]);
    });
    s->scheduleUpdate(&targets[2], 0, false, [&](float) { order.emplace_back("victim"); });
    s->scheduleUpdate(&targets[3], 0, false, [&](float) { order.emplace_back("last"); });
    h.step();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "last"}));
    order.clear();
    // Left in place, this update would schedule the one ahead of it again in the next frame and so
    // disturb the order being checked.
    s->unscheduleUpdate(&targets[0]);
    h.step();
    EXPECT_EQ(order, (std::vector<std::string>{"ahead", "last"}));

    order.clear();
    // Priority -2 puts it before the updates at -1 and 0, so both are still to come in the walk
    // when everything is unscheduled.
    s->scheduleUpdate(&targets[4], -2, false, [&](float) {
        order.emplace_back("stop");
        s->unscheduleAll();
    });
    h.step();
    EXPECT_EQ(order, (std::vector<std::string>{"stop"})) << "the updates after it in the walk do not run";
    order.clear();
    h.step();
    EXPECT_TRUE(order.empty());
    // Clearing the list from inside a walk must leave the scheduler usable: a new update runs once
    // in each of the two frames.
    s->scheduleUpdate(&targets[3], 0, false, [&](float) { order.emplace_back("again"); });
    h.step(2);
    EXPECT_EQ(order, (std::vector<std::string>{"again", "again"}));
    s->unscheduleAll();
}
