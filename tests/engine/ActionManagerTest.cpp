#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/testing/Harness.h"

using namespace engine;
using coretest::EveryStep;
using coretest::WaitThenCall;

namespace {

class ActionTimingTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        h.runScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    Harness h;
    RefPtr<Scene> scene;
    RefPtr<Node> node;
    int frame = 0;
    void stepCounting(int frames) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            h.step();
        }
    }
};

}  // namespace

TEST_F(ActionTimingTest, DelayThenCallFiresOneSecondOfFramesLater) {
    // Run from inside frame 0's schedules, as game code does.
    int firedAt = -1;
    node->scheduleOnce([&](float) { node->runAction(WaitThenCall::create(1.0f, [&] { firedAt = frame; })); },
                       0, "start");
    stepCounting(1);  // frame 1 starts it
    frame = 0;        // count from the frame that ran it
    stepCounting(70);
    EXPECT_EQ(firedAt, 60);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, ChainedWaitsFinishWithinAFrameOfTheirSum) {
    // Each wait starts the next from its own completion, the way a sequence hands over.
    const std::vector<float> waits = {0.3f, 0.45f, 0.15f, 1.1f};
    float total = 0;
    for (float w : waits) total += w;
    int finishedAt = -1;
    std::function<void(size_t)> runFrom = [&](size_t i) {
        if (i == waits.size()) {
            finishedAt = frame;
            return;
        }
        node->runAction(WaitThenCall::create(waits[i], [&, i] { runFrom(i + 1); }));
    };
    runFrom(0);
    stepCounting(200);
    int expected = Harness::framesFor(total);
    EXPECT_GE(finishedAt, expected);
    EXPECT_LE(finishedAt, expected + 1);
}

TEST_F(ActionTimingTest, IntervalProgressReachesExactlyOneOnTheLastStep) {
    struct Recorder : ActionInterval {
        std::vector<float> ts;
        RefPtr<Action> clone() const override { return nullptr; }
        void update(float t) override { ts.push_back(t); }
    };
    RefPtr<Recorder> r = retained(new Recorder());
    r->initWithDuration(0.1f);
    node->runAction(r);
    stepCounting(10);
    ASSERT_EQ(r->ts.size(), 6u);
    EXPECT_NEAR(r->ts[0], 1.0f / 6, 1e-4);
    EXPECT_FLOAT_EQ(r->ts.back(), 1.0f);
    EXPECT_EQ(r->getTarget(), nullptr) << "a finished action lets go of its target";
}

TEST_F(ActionTimingTest, RepeatingActionStopsWhenItsNodeIsRemoved) {
    int steps = 0;
    node->runAction(EveryStep::create([&](float) { ++steps; }));
    stepCounting(5);
    EXPECT_EQ(steps, 5);
    node->removeFromParent();
    stepCounting(5);
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(h.director()->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, PausedOrOffStageNodesDoNotStep) {
    int steps = 0;
    auto offStage = Node::create();
    offStage->runAction(EveryStep::create([&](float) { ++steps; }));
    node->runAction(EveryStep::create([&](float) { steps += 100; }));
    node->pause();
    stepCounting(5);
    EXPECT_EQ(steps, 0);
    node->resume();
    scene->addChild(offStage);
    stepCounting(2);
    EXPECT_EQ(steps, 202);
}

TEST_F(ActionTimingTest, StoppingAndRemovingDuringTheUpdateIsSafe) {
    auto other = Node::create();
    scene->addChild(other);
    int otherSteps = 0, laterSteps = 0;
    // The first action removes its own node (taking a second action of the same
    // node with it) and stops an action of another node due later in the frame.
    node->runAction(EveryStep::create([&](float) {
        other->stopAllActions();
        node->removeFromParent();
        node = nullptr;
    }));
    node->runAction(EveryStep::create([&](float) { ++laterSteps; }));
    other->runAction(EveryStep::create([&](float) { ++otherSteps; }));
    stepCounting(3);
    EXPECT_EQ(node, nullptr);
    EXPECT_EQ(laterSteps, 0);
    EXPECT_EQ(otherSteps, 0);
    EXPECT_EQ(h.director()->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, TaggedActionsAreFoundAndStopped) {
    auto a = EveryStep::create([](float) {});
    auto b = EveryStep::create([](float) {});
    auto c = EveryStep::create([](float) {});
    a->setTag(3);
    b->setTag(3);
    c->setTag(4);
    node->runAction(a);
    node->runAction(b);
    node->runAction(c);
    EXPECT_EQ(node->getActionByTag(3), a.get());
    node->stopActionByTag(3);
    EXPECT_EQ(node->getActionByTag(3), b.get());
    node->runAction(WaitThenCall::create(1, nullptr))->setTag(3);
    node->stopAllActionsByTag(3);
    EXPECT_EQ(node->getActionByTag(3), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAction(c.get());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(c->getTarget(), nullptr);
}

namespace {

// Runs a call-back from its onEnter, as a screen that starts its animations there.
class RunsOnEnter : public Node {
public:
    std::function<void(Node*)> onEntered;
    void onEnter() override {
        Node::onEnter();
        if (onEntered) onEntered(this);
    }
};

}  // namespace

TEST_F(ActionTimingTest, FirstStepComesInTheFrameAfterTheOneThatRanIt) {
    // Run from `where`; the frame (1-based) of its first step. Tasks and a new
    // scene's onEnter come before the frame's action update: an action they
    // start must still wait for the next frame, as one from a schedule does.
    using Start = std::function<void(Node*)>;
    struct Case {
        const char* where;
        std::function<void(const Start&)> from;
        int firstStep;
    };
    const Case cases[] = {
        {"between frames", [this](const Start& start) { start(node.get()); }, 1},
        {"a main-thread task",
         [this](const Start& start) {
             h.director()->performInMainThread([this, start] { start(node.get()); });
         },
         2},
        {"a schedule",
         [this](const Start& start) {
             node->scheduleOnce([this, start](float) { start(node.get()); }, 0, "start");
         },
         2},
        {"another action's step",
         [this](const Start& start) {
             node->runAction(WaitThenCall::create(0, [this, start] { start(node.get()); }));
         },
         2},
        // Last: it replaces the running scene.
        {"a new scene's onEnter",
         [this](const Start& start) {
             auto next = Scene::create();
             RefPtr<RunsOnEnter> entering = engine::retained(new RunsOnEnter());
             entering->init();
             entering->onEntered = start;
             next->addChild(entering);
             h.runScene(next);  // takes effect at the start of the next frame
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        node = Node::create();
        scene->addChild(node);
        frame = 0;
        std::vector<int> steps;
        RefPtr<Action> probe = EveryStep::create([&](float) { steps.push_back(frame); });
        c.from([&](Node* target) { target->runAction(probe); });
        stepCounting(3);
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.front(), c.firstStep);
        EXPECT_EQ(steps.size(), static_cast<size_t>(4 - c.firstStep)) << "then one step a frame";
        h.director()->getActionManager()->removeAllActions();
    }
}
