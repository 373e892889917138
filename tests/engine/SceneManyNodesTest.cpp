// Many nodes scheduling, leaving and finishing at once: removals leave empty
// slots that are swept later, and the order of whatever is left must hold
// across every sweep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

constexpr int kNodes = 300;  // well past the point where empty slots are swept

class SceneManyNodesTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        h.runScene(scene);
        h.step();
        for (int i = 0; i < kNodes; ++i) {
            RefPtr<Node> n = Node::create();
            n->setTag(i);
            scene->addChild(n);
            nodes.push_back(n);
        }
    }
    std::vector<int> childTags() const {
        std::vector<int> tags;
        for (const auto& child : scene->getChildren()) tags.push_back(child->getTag());
        return tags;
    }

    Harness h;
    RefPtr<Scene> scene;
    std::vector<RefPtr<Node>> nodes;
};

}  // namespace

TEST_F(SceneManyNodesTest, RemovingMostChildrenKeepsTheRestInDrawOrder) {
    std::vector<int> kept;
    for (int i = 0; i < kNodes; ++i) {
        if (i % 3 == 0) {
            kept.push_back(i);
        } else {
            nodes[static_cast<size_t>(i)]->removeFromParent();
        }
        // Asked in the middle of the removals too, as a game does.
        if (i == kNodes / 2) {
            EXPECT_EQ(scene->getChildByTag(0), nodes[0].get());
        }
    }
    EXPECT_EQ(scene->getChildrenCount(), kept.size());
    EXPECT_EQ(childTags(), kept);
    EXPECT_EQ(scene->getChildByTag(1), nullptr);

    // Removed nodes come back at the end of their z, after every child already there.
    scene->addChild(nodes[1]);
    nodes[3]->setLocalZOrder(-1);
    std::vector<int> expected = {3};
    for (int tag : kept) {
        if (tag != 3) expected.push_back(tag);
    }
    expected.push_back(1);
    EXPECT_EQ(childTags(), expected);
    h.step();
    EXPECT_EQ(h.lastFrameQuadCount(), 0u);  // plain nodes draw nothing, and nothing crashed
}

TEST_F(SceneManyNodesTest, UpdatesKeepPriorityThenArrivalAcrossManyUnschedules) {
    std::vector<int> ran;
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    for (int i = 0; i < kNodes; ++i) {
        // Every tenth at priority -1 (runs first), the rest at 0.
        const int priority = i % 10 == 0 ? -1 : 0;
        scheduler->scheduleUpdate(nodes[static_cast<size_t>(i)].get(), priority, false,
                                  [&ran, i](float) { ran.push_back(i); });
    }
    for (int i = 0; i < kNodes; ++i) {
        if (i % 4 != 0) scheduler->unscheduleUpdate(nodes[static_cast<size_t>(i)].get());
    }
    // Back after being unscheduled: behind everything else of its priority.
    scheduler->scheduleUpdate(nodes[5].get(), 0, false, [&ran](float) { ran.push_back(5); });
    h.step();  // the re-scheduled update waits for the next frame
    ran.clear();
    h.step();

    std::vector<int> expected;
    for (int i = 0; i < kNodes; i += 4) {
        if (i % 10 == 0) expected.push_back(i);
    }
    for (int i = 0; i < kNodes; i += 4) {
        if (i % 10 != 0) expected.push_back(i);
    }
    expected.push_back(5);
    EXPECT_EQ(ran, expected);
    EXPECT_TRUE(scheduler->isUpdateScheduled(nodes[5].get()));
    EXPECT_FALSE(scheduler->isUpdateScheduled(nodes[6].get()));
    for (auto& n : nodes) scheduler->unscheduleUpdate(n.get());
}

TEST_F(SceneManyNodesTest, TimersRestartedInPlaceKeepTheirTurnAfterASweep) {
    std::vector<int> fired;
    for (int i = 0; i < kNodes; ++i) {
        nodes[static_cast<size_t>(i)]->schedule([&fired, i](float) { fired.push_back(i); }, 0, "tick");
    }
    for (int i = 0; i < kNodes; ++i) {
        if (i % 5 != 0) nodes[static_cast<size_t>(i)]->unschedule("tick");
    }
    // Scheduling the key again restarts it where it stood.
    nodes[0]->schedule([&fired](float) { fired.push_back(1000); }, 0, "tick");
    h.step();
    h.step();
    fired.clear();
    h.step();
    std::vector<int> expected = {1000};
    for (int i = 5; i < kNodes; i += 5) expected.push_back(i);
    EXPECT_EQ(fired, expected);
    EXPECT_FALSE(nodes[1]->isScheduled("tick"));
    EXPECT_TRUE(nodes[5]->isScheduled("tick"));
    for (auto& n : nodes) n->unschedule("tick");
}

TEST_F(SceneManyNodesTest, ActionsFinishingTogetherLeaveTheOthersStepping) {
    std::vector<int> finished;
    std::vector<int> stepsOfLong(kNodes, 0);
    for (int i = 0; i < kNodes; ++i) {
        Node* n = nodes[static_cast<size_t>(i)].get();
        // Most nodes' only action ends on the first step; every seventh keeps one running.
        n->runAction(coretest::WaitThenCall::create(0, [&finished, i] { finished.push_back(i); }));
        if (i % 7 == 0)
            n->runAction(coretest::EveryStep::create([&stepsOfLong, i](float) { ++stepsOfLong[size_t(i)]; }));
    }
    h.step();
    h.step();
    EXPECT_EQ(static_cast<int>(finished.size()), kNodes);
    for (int i = 0; i < kNodes; ++i) {
        const size_t running = Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(
            nodes[static_cast<size_t>(i)].get());
        EXPECT_EQ(running, i % 7 == 0 ? 1u : 0u) << "node " << i;
    }
    // New actions on emptied targets run after the targets still holding one.
    std::vector<int> order;
    nodes[1]->runAction(coretest::WaitThenCall::create(0, [&order] { order.push_back(1); }));
    nodes[0]->runAction(coretest::WaitThenCall::create(0, [&order] { order.push_back(0); }));
    h.step();
    EXPECT_EQ(order, (std::vector<int>{0, 1}));
    EXPECT_EQ(stepsOfLong[0], stepsOfLong[7]);
    EXPECT_GT(stepsOfLong[0], 0);
}
