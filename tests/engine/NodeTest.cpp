/*
 * Exercises the scene graph through its public calls: child order and lookup, transforms,
 * cascading colour, life-cycle events and drawing. Each test builds its own Harness, and the node
 * handles declared after it are released before it is torn down. Tests about running or drawing
 * hand a scene to `runScene`, advance it with `step`, and then read counters, a journal or the
 * quads of the last frame. The others only set properties and read back the result. Expected
 * numbers are worked out by hand from the values set a few lines above, so changing a setup value
 * means redoing them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CoreTestSupport.h"
#include "engine/core/Director.h"
#include "engine/core/LayerColor.h"
#include "engine/testing/Harness.h"

using namespace engine;
using coretest::Journaled;

namespace {

// Reads the child list as the parent stores it, so comparing the result with a vector checks the
// whole order and the count at once.
std::vector<int> tagsInOrder(const Node* parent) {
    std::vector<int> tags;
    for (const auto& c : parent->getChildren()) tags.push_back(c->getTag());
    return tags;
}

RefPtr<Node> nodeWithTag(int tag) {
    auto n = Node::create();
    n->setTag(tag);
    return n;
}

// Compares the lower corner and the size within 1e-3, since rotated boxes come from float
// trigonometry. `what` is attached to a failure so that a table-driven test shows which case
// broke.
void expectRect(const Rect& actual, const Rect& expected, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.getMinX(), expected.getMinX(), 1e-3);
    EXPECT_NEAR(actual.getMinY(), expected.getMinY(), 1e-3);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3);
}

}  // namespace

TEST(NodeChildren, SortedByZThenArrivalAndReorderMovesBehindEqualZ) {
    Harness h;
    auto parent = Node::create();
    parent->addChild(nodeWithTag(1), 5);
    parent->addChild(nodeWithTag(2), -1);
    parent->addChild(nodeWithTag(3), 5);
    parent->addChild(nodeWithTag(4), 0);
    parent->addChild(nodeWithTag(5), 5);
    // Tag 2 has z -1 and tag 4 has z 0, so they lead. Tags 1, 3 and 5 share z 5 and keep the order
    // in which they were added.
    EXPECT_EQ(tagsInOrder(parent.get()), (std::vector<int>{2, 4, 1, 3, 5}));

    // Reordering counts as a new arrival: the child goes after its equals.
    parent->reorderChild(parent->getChildByTag(1), 5);
    EXPECT_EQ(tagsInOrder(parent.get()), (std::vector<int>{2, 4, 3, 5, 1}));
    // Changing z on the child itself has to re-sort the parent's list too: 6 is above the 5 of the
    // others, so tag 2 goes from first to last.
    parent->getChildByTag(2)->setLocalZOrder(6);
    EXPECT_EQ(tagsInOrder(parent.get()), (std::vector<int>{4, 3, 5, 1, 2}));
}

TEST(NodeChildren, TagLookupFindsFirstInDrawOrderAndForgetsRemovedChildren) {
    Harness h;
    auto parent = Node::create();
    auto late = nodeWithTag(12);
    auto early = nodeWithTag(12);
    // `late` gets z 12 and keeps the tag it was made with; `early` gets z 3 and tag 12. The lookup
    // follows z, so `early` is found first although it was added second.
    parent->addChild(late, 12);
    parent->addChild(early, 3, 12);
    EXPECT_EQ(parent->getChildByTag(12), early.get());
    EXPECT_EQ(parent->getChildByTag(99), nullptr);
    EXPECT_EQ(parent->getChildByTag(Node::INVALID_TAG), nullptr);

    // Only the first match goes, so the same lookup then finds `late`. The local handle keeps
    // `early` alive, which lets its cleared parent be read after the removal.
    parent->removeChildByTag(12);
    EXPECT_EQ(parent->getChildByTag(12), late.get());
    EXPECT_EQ(early->getParent(), nullptr);
    parent->removeChild(late.get());
    EXPECT_EQ(parent->getChildByTag(12), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST(NodeChildren, ChildWithAParentIsNotAddedTwice) {
    Harness h;
    auto a = Node::create();
    auto b = Node::create();
    auto child = Node::create();
    a->addChild(child);
    // The child already belongs to `a`, so this add must leave both parents as they were; it does
    // not move the child. Adding null is likewise ignored and does not count as a child.
    b->addChild(child);
    a->addChild(nullptr);
    EXPECT_EQ(child->getParent(), a.get());
    EXPECT_EQ(b->getChildrenCount(), 0u);
    EXPECT_EQ(a->getChildrenCount(), 1u);
}

// The anchor is a fraction of the content size and is the pivot for scale and rotation. Scaled
// about the centre by (2, 3), the box reaches 40 left of and 30 below (100, 50), giving (60, 20)
// and 80 x 60. With the anchor ignored for position, the unscaled origin sits at (100, 50) and the
// pivot at (120, 60), so scaling by 2 gives a lower corner of (80, 40).
TEST(NodeTransform, BoundingBoxUnderAnchorScaleAndRotation) {
    Harness h;
    struct Case {
        const char* name;
        Vec2 anchor;
        Vec2 scale;
        float rotation;
        bool ignoreAnchor;
        // Lower corner and size in the parent's space. The size stays positive even when the scale
        // mirrors the node.
        Rect expected;
    };
    // Content 40 x 20 placed at (100, 50).
    const Case cases[] = {
        {"origin anchor", {0, 0}, {1, 1}, 0, false, {100, 50, 40, 20}},
        {"centre anchor", {0.5f, 0.5f}, {1, 1}, 0, false, {80, 40, 40, 20}},
        {"top-right anchor", {1, 1}, {1, 1}, 0, false, {60, 30, 40, 20}},
        {"scaled about centre", {0.5f, 0.5f}, {2, 3}, 0, false, {60, 20, 80, 60}},
        {"negative x scale mirrors", {0, 0}, {-1, 1}, 0, false, {60, 50, 40, 20}},
        {"quarter turn about centre", {0.5f, 0.5f}, {1, 1}, 90, false, {90, 30, 20, 40}},
        // Clockwise: the +x edge turns to point down.
        {"quarter turn about origin", {0, 0}, {1, 1}, 90, false, {100, 10, 20, 40}},
        {"ignored anchor places origin", {0.5f, 0.5f}, {1, 1}, 0, true, {100, 50, 40, 20}},
        {"ignored anchor still pivots scale", {0.5f, 0.5f}, {2, 2}, 0, true, {80, 40, 80, 40}},
    };
    for (const Case& c : cases) {
        // A fresh node for each case, so no setting carries over from the one before.
        auto n = Node::create();
        n->setContentSize(Size(40, 20));
        n->setPosition(100, 50);
        n->setAnchorPoint(c.anchor);
        n->setScale(c.scale.x, c.scale.y);
        n->setRotation(c.rotation);
        n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        expectRect(n->getBoundingBox(), c.expected, c.name);
    }
}

TEST(NodeTransform, WorldConversionsRoundTripThroughNestedTransformsAndCamera) {
    Harness h;
    auto root = Node::create();
    root->setPosition(10, 20);
    root->setScale(2);
    auto mid = Node::create();
    mid->setContentSize(Size(50, 30));
    mid->setAnchorPoint(Vec2(0.5f, 0.5f));
    mid->setPosition(40, 40);
    mid->setRotation(30);
    root->addChild(mid);
    auto leaf = Node::create();
    leaf->setContentSize(Size(8, 8));
    leaf->setAnchorPoint(Vec2(0.5f, 0.5f));
    leaf->setPosition(5, 6);
    leaf->setScale(0.5f, 1.5f);
    mid->addChild(leaf);

    // Plain scale and offset first: the root maps p to 2p + (10, 20).
    EXPECT_TRUE(root->convertToWorldSpace(Vec2(3, 4)).equals(Vec2(16, 28)));
    // The AR variants measure from the anchor: mid's anchor sits at its position.
    EXPECT_TRUE(mid->convertToWorldSpaceAR(Vec2::zero()).equals(root->convertToWorldSpace(Vec2(40, 40))));

    // The leaf's chain mixes an uneven scale, a 30 degree turn and two offsets, so the inverse has
    // to undo them in the right order. (100, 80) lies far outside the 8 x 8 content: conversion is
    // not limited to the node's box.
    for (Vec2 p : {Vec2(0, 0), Vec2(3.5f, -2), Vec2(100, 80)}) {
        EXPECT_TRUE(leaf->convertToNodeSpace(leaf->convertToWorldSpace(p)).equals(p, 1e-3f));
        EXPECT_TRUE(leaf->convertToNodeSpaceAR(leaf->convertToWorldSpaceAR(p)).equals(p, 1e-3f));
        EXPECT_TRUE(leaf->convertToWorldSpace(leaf->convertToNodeSpace(p)).equals(p, 1e-3f));
    }

    // The camera on root shifts root's content and everything under it by minus
    // the centre, in root's own (scaled) space.
    Vec2 before = leaf->convertToWorldSpace(Vec2(1, 1));
    // Both reference points are taken before root gets a content size. The checks below therefore
    // also rely on root's anchor being at its origin; any other anchor would shift the content
    // once the size is set.
    Vec2 rootBefore = root->convertToWorldSpace(Vec2(7, 7));
    root->setContentSize(Size(100, 100));
    // Taken after the size is set and before the camera moves, so only the camera could make the
    // later box differ.
    Rect rootBox = root->getBoundingBox();
    root->setCameraCenter(Vec2(15, -5));
    // The centre (15, -5) is in root's space, which is scaled by 2, so world positions move by
    // minus (30, -10).
    EXPECT_TRUE(leaf->convertToWorldSpace(Vec2(1, 1)).equals(before - Vec2(30, -10), 1e-3f));
    EXPECT_TRUE(root->convertToWorldSpace(Vec2(7, 7)).equals(rootBefore - Vec2(30, -10), 1e-3f));
    EXPECT_TRUE(leaf->convertToNodeSpace(leaf->convertToWorldSpace(Vec2(2, 3))).equals(Vec2(2, 3), 1e-3f));
    // The camera moves what the node draws, not where the node sits in its parent.
    expectRect(root->getBoundingBox(), rootBox, "camera leaves the parent-space box");
}

TEST(NodeTransform, CameraShiftMovesWhatIsDrawnAndWhatIsTouchedAlike) {
    Harness h;
    auto scene = Scene::create();
    auto layer = Layer::create();
    scene->addChild(layer);
    auto square = LayerColor::create(Color4B(255, 0, 0, 255), 10, 10);
    square->setPosition(100, 200);
    layer->addChild(square);
    // The square's origin is drawn at (100, 200) - (30, 150) = (70, 50), and its far corner 10
    // further on each axis, at (80, 60).
    layer->setCameraCenter(Vec2(30, 150));
    h.runScene(scene);
    h.step();

    // Stops the test here if nothing was drawn, because the next line indexes the first quad of
    // the first batch.
    ASSERT_EQ(h.lastFrameQuadCount(), 1u);
    const Quad& q = h.lastFrame()[0].quads[0];
    EXPECT_TRUE(q[0].position.equals(Vec2(70, 50)));
    EXPECT_TRUE(q[3].position.equals(Vec2(80, 60)));
    // A touch on the drawn square lands inside it in the square's own space.
    Vec2 local = square->convertToNodeSpace(Vec2(75, 55));
    EXPECT_TRUE(local.equals(Vec2(5, 5)));
}

TEST(NodeColor, OpacityAndColourCascadeOnlyWhereEnabled) {
    Harness h;
    auto parent = Node::create();
    auto child = Node::create();
    auto grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    child->setOpacity(128);
    grandchild->setOpacity(200);

    parent->setOpacity(102);
    EXPECT_EQ(child->getDisplayedOpacity(), 128) << "no cascade by default";

    parent->setCascadeOpacityEnabled(true);
    // Switching the cascade on is enough to refresh the child, with no new `setOpacity`. Integer
    // division gives 128 * 102 / 255 = 51.
    EXPECT_EQ(child->getDisplayedOpacity(), 128 * 102 / 255);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 200) << "child does not cascade";
    child->setCascadeOpacityEnabled(true);
    // The grandchild is scaled by the child's displayed 51, not by its own setting of 128: 200 *
    // 51 / 255 = 40. The division truncates at each level, so the expectation has to nest in the
    // same way.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 200 * (128 * 102 / 255) / 255);
    EXPECT_EQ(grandchild->getOpacity(), 200);

    // A fade on the parent reaches the whole chain; a late child joins in.
    parent->setOpacity(0);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 0);
    auto late = Node::create();
    child->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 0);
    child->removeChild(late.get());
    EXPECT_EQ(late->getDisplayedOpacity(), 255) << "a removed child is no longer dimmed";

    // The parent's opacity is still 0 here. Cutting its cascade returns the child to its own 128,
    // while the child goes on dimming the grandchild to 200 * 128 / 255 = 100.
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 200 * 128 / 255);

    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B(166, 166, 166));
    child->setColor(Color3B(255, 100, 0));
    // Colour has its own switch and multiplies per channel: 255 becomes 166, 100 becomes 65 and 0
    // stays 0. The colour that was set on the child is unchanged.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(166, 100 * 166 / 255, 0));
    EXPECT_EQ(child->getColor(), Color3B(255, 100, 0));
}

TEST(NodeLifeCycle, AddingToARunningParentEntersAndRemovingExits) {
    std::vector<std::string> journal;  // outlives the harness: scenes still report at teardown
    Harness h;
    auto scene = Scene::create();
    h.runScene(scene);
    auto child = Journaled<Node>::create("child", &journal);
    auto grandchild = Journaled<Node>::create("grand", &journal);
    child->addChild(grandchild);
    EXPECT_TRUE(journal.empty()) << "nothing runs off stage";

    scene->addChild(child);
    EXPECT_TRUE(child->isRunning());
    EXPECT_TRUE(grandchild->isRunning());
    // Each phase runs through the whole subtree, parent first, before the next phase begins, so
    // every node has entered before any hears `enterDone`.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"child:enter", "grand:enter", "child:enterDone", "grand:enterDone"}));

    journal.clear();
    child->removeFromParent();
    EXPECT_FALSE(child->isRunning());
    EXPECT_FALSE(grandchild->isRunning());
    // `removeFromParent` without an argument also cleans up, which is why two cleanup entries
    // follow the exits.
    EXPECT_EQ(journal, (std::vector<std::string>{"child:exitStart", "grand:exitStart", "child:exit",
                                                 "grand:exit", "child:cleanup", "grand:cleanup"}));
}

TEST(NodeLifeCycle, ReAddedNodeContinuesUnlessRemovedWithCleanup) {
    Harness h;
    auto scene = Scene::create();
    h.runScene(scene);
    auto node = Node::create();
    scene->addChild(node);
    int ticks = 0, actionSteps = 0;
    // With interval 0 the call-back runs once per step, so the counters can be compared directly
    // with the number of steps.
    node->schedule([&](float) { ++ticks; }, 0, "tick");
    node->runAction(coretest::EveryStep::create([&](float) { ++actionSteps; }));
    h.step(3);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(actionSteps, 3);

    node->removeFromParentAndCleanup(false);
    h.step(3);
    EXPECT_EQ(ticks, 3) << "off stage, schedules are paused";
    EXPECT_EQ(actionSteps, 3);
    // Schedule and action survived the removal and resume by themselves: 3 + 2 = 5, with no
    // catching up for the three steps spent off stage.
    scene->addChild(node);
    h.step(2);
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(actionSteps, 5);

    node->removeFromParent();
    EXPECT_FALSE(node->isScheduled("tick"));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Cleanup dropped the schedule and the action, so being on stage again starts nothing and both
    // counts stay at 5.
    scene->addChild(node);
    h.step(2);
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(actionSteps, 5);
}

TEST(NodeLifeCycle, DroppedTreesFreeEveryNode) {
    Harness h;
    // Taken once the Harness exists, so nodes it may own are part of the baseline.
    int64_t before = Node::liveNodeCount();
    int droppedTicks = 0, droppedSteps = 0;
    {
        auto scene = Scene::create();
        h.runScene(scene);
        for (int i = 0; i < 10; ++i) {
            auto n = Node::create();
            // The call-backs capture a raw pointer. Capturing the RefPtr would let the node's own
            // schedule keep the node alive, and it would never be freed.
            Node* raw = n.get();
            // The tag is read when the call-back runs, after `addChild` has set it. Only the first
            // node has tag 7, so ten call-backs add 1 per step.
            n->schedule([&droppedTicks, raw](float) { droppedTicks += raw->getTag() == 7; }, 0, "k");
            n->runAction(coretest::EveryStep::create(
                [&droppedSteps, raw](float) { droppedSteps += raw->getTag() == 7; }));
            n->addChild(Node::create());
            scene->addChild(n, 0, i == 0 ? 7 : 0);
        }
        h.step(2);
        EXPECT_EQ(droppedTicks, 2);
        EXPECT_EQ(droppedSteps, 2);
        // Removed without cleanup and dropped: its call-backs must go with it.
        scene->getChildByTag(7)->removeFromParentAndCleanup(false);
        // One scene plus ten nodes with a child each is 21; the removed node takes its child with
        // it, leaving 19 above the baseline.
        EXPECT_EQ(Node::liveNodeCount(), before + 1 + long{10} * 2 - 2);
        h.step(2);
        EXPECT_EQ(droppedTicks, 2);
        EXPECT_EQ(droppedSteps, 2);
        // Ends the director's hold on the running scene. The local handle goes at the closing
        // brace, so the count is compared after that.
        h.director()->end();
    }
    EXPECT_EQ(Node::liveNodeCount(), before);
    h.step();
}

TEST(NodeDrawing, VisitDrawsNegativeZBeforeParentAndSkipsInvisibleSubtrees) {
    Harness h;
    auto scene = Scene::create();
    // The red channel serves as an identity for each layer. Alpha is 255, so premultiplying leaves
    // these small values unchanged in the quads.
    auto parent = LayerColor::create(Color4B(1, 1, 1, 255), 10, 10);
    scene->addChild(parent);
    auto below = LayerColor::create(Color4B(2, 2, 2, 255), 10, 10);
    auto above = LayerColor::create(Color4B(3, 3, 3, 255), 10, 10);
    auto hidden = LayerColor::create(Color4B(4, 4, 4, 255), 10, 10);
    hidden->addChild(LayerColor::create(Color4B(5, 5, 5, 255), 10, 10));
    hidden->setVisible(false);
    parent->addChild(above, 1);
    parent->addChild(below, -1);
    parent->addChild(hidden, 2);
    h.runScene(scene);
    h.step();

    std::vector<int> order;
    // Collects quads across batches, so the check holds however the renderer groups them.
    for (const auto& batch : h.lastFrame()) {
        EXPECT_EQ(batch.texture, nullptr);
        for (const Quad& q : batch.quads) order.push_back(q[0].color.r);
    }
    // z -1 comes before the parent itself and z 1 after it. Neither 4 nor 5 appears: hiding a node
    // hides its child, though that child is visible itself.
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
}

TEST(NodeDrawing, ColourLayerDrawsItsPremultipliedColourOverItsContent) {
    Harness h;
    auto scene = Scene::create();
    auto layer = LayerColor::create(Color4B(200, 100, 0, 128));
    layer->setCascadeOpacityEnabled(true);
    scene->addChild(layer);
    h.runScene(scene);
    h.step();
    ASSERT_EQ(h.lastFrameQuadCount(), 1u);
    const auto& batch = h.lastFrame()[0];
    EXPECT_EQ(batch.blend, BlendFunc::alphaPremultiplied());
    const Quad& q = batch.quads[0];
    // Colour is multiplied by alpha with truncation: 200 * 128 / 255 = 100 and 100 * 128 / 255 =
    // 50.
    EXPECT_EQ(q[0].color, Color4B(100, 50, 0, 128));
    // The layer was created without a size, and the corners show that it then covers the window.
    // Corners run bottom-left, bottom-right, top-left, top-right.
    Size win = h.director()->getWinSize();
    EXPECT_TRUE(q[0].position.equals(Vec2(0, 0)));
    EXPECT_TRUE(q[1].position.equals(Vec2(win.width, 0)));
    EXPECT_TRUE(q[2].position.equals(Vec2(0, win.height)));
    EXPECT_TRUE(q[3].position.equals(Vec2(win.width, win.height)));

    // Fully transparent draws nothing at all.
    scene->setCascadeOpacityEnabled(true);
    // The fade comes from the scene: its cascade brings the layer's displayed opacity to 0 while
    // the layer's own alpha stays 128.
    scene->setOpacity(0);
    h.step();
    EXPECT_EQ(h.lastFrameQuadCount(), 0u);
}
