// Interval actions driven by progress directly: start, middle and end states,
// exact landings, shortest turns, reverses and clones.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Node.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

// Drives actions by hand, with no director: a test sets up the bare node, binds an action with
// startWithTarget, feeds update() a progress from 0 to 1 and reads the node back. No frames run,
// so a duration counts only for how a container shares out its progress. The node must have its
// starting state before startWithTarget, because relative actions are measured from there. One
// node serves a whole test, so tests that loop over cases set it again for each case. Tests that
// count log lines install a sink over a local vector, which TearDown takes out again.
class ActionsInterpolation : public ::testing::Test {
protected:
    void SetUp() override { node = Node::create(); }
    void TearDown() override { setLogSink(nullptr); }

    Harness harness;
    RefPtr<Node> node;
};

// Everything an interval action here can change, flattened so one table can
// compare any of them.
std::vector<float> snapshot(const Node* n) {
    // The order here is the one the mid and end rows are written in and the "field" messages count
    // by: 0-1 position, 2-3 scale, 4 rotation, 5 opacity, 6-8 colour. The loops index the rows by
    // this vector's size, so a field added here needs a value in every row too.
    Color3B c = n->getColor();
    return {n->getPositionX(),       n->getPositionY(),       n->getScaleX(),
            n->getScaleY(),          n->getRotation(),        static_cast<float>(n->getOpacity()),
            static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)};
}

// For each row setup runs before make, so the action is created and started with the node already
// in its starting state.
struct InterpolationCase {
    std::string name;
    std::function<void(Node*)> setup;
    std::function<RefPtr<FiniteTimeAction>()> make;
    std::vector<float> mid;  // at t = 0.5, in snapshot() order
    std::vector<float> end;  // at t = 1
};

// All rows share one node, so everything snapshot() reads is put back between them. ScaleBy, for
// example, leaves the scale at (4, 2), while the RotateBy row after it expects 1.
void defaults(Node* n) {
    n->setPosition(0, 0);
    n->setScale(1);
    n->setRotation(0);
    n->setOpacity(255);
    n->setColor(Color3B::white());
}

TEST_F(ActionsInterpolation, IntervalActionsReachTheirMiddleAndEndStates) {
    // Middles are linear between start and end. ScaleBy multiplies: (2, 4) by (2, 0.5) ends at (4,
    // 2), so its middle is (3, 3). Opacity and colour are whole numbers with halves rounded up:
    // FadeIn's 127.5 reads 128, and TintTo's red, halfway from 255 to 166, is 210.5 and reads 211.
    const std::vector<InterpolationCase> cases = {
        {"MoveTo",
         [](Node* n) { n->setPosition(10, 20); },
         [] { return MoveTo::create(1, Vec2(110, -80)); },
         {60, -30, 1, 1, 0, 255, 255, 255, 255},
         {110, -80, 1, 1, 0, 255, 255, 255, 255}},
        {"MoveBy",
         [](Node* n) { n->setPosition(10, 20); },
         [] { return MoveBy::create(1, Vec2(-40, 60)); },
         {-10, 50, 1, 1, 0, 255, 255, 255, 255},
         {-30, 80, 1, 1, 0, 255, 255, 255, 255}},
        {"ScaleTo uniform",
         [](Node* n) { n->setScale(2); },
         [] { return ScaleTo::create(1, 0); },
         {0, 0, 1, 1, 0, 255, 255, 255, 255},
         {0, 0, 0, 0, 0, 255, 255, 255, 255}},
        {"ScaleTo per axis",
         [](Node* n) { n->setScale(1, 2); },
         [] { return ScaleTo::create(1, 3, 1); },
         {0, 0, 2, 1.5f, 0, 255, 255, 255, 255},
         {0, 0, 3, 1, 0, 255, 255, 255, 255}},
        {"ScaleBy",
         [](Node* n) { n->setScale(2, 4); },
         [] { return ScaleBy::create(1, 2, 0.5f); },
         {0, 0, 3, 3, 0, 255, 255, 255, 255},
         {0, 0, 4, 2, 0, 255, 255, 255, 255}},
        {"RotateBy",
         [](Node* n) { n->setRotation(30); },
         [] { return RotateBy::create(1, -90); },
         {0, 0, 1, 1, -15, 255, 255, 255, 255},
         {0, 0, 1, 1, -60, 255, 255, 255, 255}},
        {"RotateTo",
         [](Node* n) { n->setRotation(30); },
         [] { return RotateTo::create(1, 130); },
         {0, 0, 1, 1, 80, 255, 255, 255, 255},
         {0, 0, 1, 1, 130, 255, 255, 255, 255}},
        {"FadeTo",
         [](Node* n) { n->setOpacity(55); },
         [] { return FadeTo::create(1, 255); },
         {0, 0, 1, 1, 0, 155, 255, 255, 255},
         {0, 0, 1, 1, 0, 255, 255, 255, 255}},
        {"FadeOut from part-way",
         [](Node* n) { n->setOpacity(200); },
         [] { return FadeOut::create(1); },
         {0, 0, 1, 1, 0, 100, 255, 255, 255},
         {0, 0, 1, 1, 0, 0, 255, 255, 255}},
        {"FadeIn",
         [](Node* n) { n->setOpacity(0); },
         [] { return FadeIn::create(1); },
         {0, 0, 1, 1, 0, 128, 255, 255, 255},
         {0, 0, 1, 1, 0, 255, 255, 255, 255}},
        {"TintTo",
         [](Node* n) { n->setColor(Color3B(255, 0, 100)); },
         [] { return TintTo::create(1, 166, 166, 166); },
         {0, 0, 1, 1, 0, 255, 211, 83, 133},
         {0, 0, 1, 1, 0, 255, 166, 166, 166}},
        {"DelayTime changes nothing",
         [](Node* n) { n->setPosition(5, 6); },
         [] { return DelayTime::create(1); },
         {5, 6, 1, 1, 0, 255, 255, 255, 255},
         {5, 6, 1, 1, 0, 255, 255, 255, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        defaults(node.get());
        c.setup(node.get());
        // Taken after setup, so the check at progress 0 shows whether merely starting the action
        // disturbs the node.
        const std::vector<float> before = snapshot(node.get());
        RefPtr<FiniteTimeAction> action = c.make();
        ASSERT_TRUE(action);
        action->startWithTarget(node.get());
        action->update(0);
        EXPECT_EQ(snapshot(node.get()), before) << "t = 0 must leave the node as it was";
        action->update(0.5f);
        std::vector<float> mid = snapshot(node.get());
        for (size_t i = 0; i < mid.size(); ++i) EXPECT_NEAR(mid[i], c.mid[i], 1e-4) << "field " << i;
        action->update(1);
        // Compared without tolerance, unlike the middle: an end worked out as start plus
        // difference could be off by a rounding error and would fail here.
        EXPECT_EQ(snapshot(node.get()), c.end) << "t = 1 must land exactly";
    }
}

TEST_F(ActionsInterpolation, JumpPeaksAtItsHeightAndLandsExactly) {
    struct JumpCase {
        const char* name;
        Vec2 start, target;
        float height;
        int jumps;
    };
    // The height is measured from the straight line between start and target, and a negative one
    // bends the path below that line.
    const JumpCase cases[] = {
        {"one hop up", {3.1f, 7.7f}, {57.3f, 12.9f}, 40, 1},
        {"one dip down", {160.0f, 403.3f}, {210.0f, 403.3f}, -25, 1},
        {"three hops", {0, 0}, {-90.7f, 33.3f}, 12.5f, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        node->setPosition(c.start);
        RefPtr<JumpTo> jump = JumpTo::create(0.175f, c.target, c.height, c.jumps);
        ASSERT_TRUE(jump);
        jump->startWithTarget(node.get());
        // Sample densely: the furthest excursion from the straight line is the height.
        float extreme = 0;
        // With 3000 samples per hop the top of each hop falls on a sample. For three hops the tops
        // are at samples 1500, 4500 and 7500 of 9000, so the height is not missed between two
        // samples.
        const int samples = 3000 * c.jumps;
        for (int i = 0; i <= samples; ++i) {
            float t = static_cast<float>(i) / samples;
            jump->update(t);
            float lineY = c.start.y + (c.target.y - c.start.y) * t;
            float off = node->getPositionY() - lineY;
            // Magnitudes are compared but the signed value is kept, so the dip must come out as
            // -25 and not as 25.
            if (std::fabs(off) > std::fabs(extreme)) extreme = off;
            EXPECT_NEAR(node->getPositionX(), c.start.x + (c.target.x - c.start.x) * t, 1e-3);
        }
        EXPECT_NEAR(extreme, c.height, 1e-3);
        // Middle of the first hop is its top.
        jump->update(0.5f / c.jumps);
        // For three hops the first top is at t = 1/6. The line has climbed 33.3 / 6 = 5.55 by
        // then, so y must be 5.55 + 12.5 = 18.05.
        EXPECT_NEAR(node->getPositionY() - (c.start.y + (c.target.y - c.start.y) * 0.5f / c.jumps), c.height,
                    1e-3);
        jump->update(1);
        // The coordinates are fractions that floats cannot hold exactly, so exact equality holds
        // only if the landing gives the target itself, with no rounding left over.
        EXPECT_EQ(node->getPosition(), c.target);
    }
}

TEST_F(ActionsInterpolation, JumpByIsRelativeToWhereTheNodeStarts) {
    node->setPosition(100, 50);
    RefPtr<JumpBy> jump = JumpBy::create(1, Vec2(-30, 10), 50, 2);
    jump->startWithTarget(node.get());
    jump->update(0.25f);
    // With two hops, a quarter of the way is the top of the first. x is 100 - 30 / 4 = 92.5, and y
    // is the line's 52.5 plus the height of 50.
    EXPECT_TRUE(node->getPosition().equals(Vec2(92.5f, 102.5f)))
        << node->getPositionX() << "," << node->getPositionY();
    jump->update(0.5f);  // between the two hops: back on the line
    EXPECT_TRUE(node->getPosition().equals(Vec2(85, 55)));
    jump->update(1);
    EXPECT_EQ(node->getPosition(), Vec2(70, 60));
}

TEST_F(ActionsInterpolation, BezierStartsAtTheNodeAndPassesThroughItsEnd) {
    // A curve like the pitch that swerves across the plate.
    const Vec2 start(160, 455);
    // The third value is the end point. The first control point sits on the start, so the middle
    // is (4 * start + 3 * second + end) / 8, which is (290, 346.25).
    BezierConfig absolute{start, Vec2(560, 300), Vec2(0, 50)};
    // A cubic Bezier at t = 0.5 weighs its four points 1, 3, 3 and 1, over 8.
    auto cubicMid = [&](Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3) { return (p0 + p1 * 3 + p2 * 3 + p3) / 8; };

    node->setPosition(start);
    RefPtr<BezierTo> to = BezierTo::create(1.25f, absolute);
    to->startWithTarget(node.get());
    to->update(0);
    EXPECT_EQ(node->getPosition(), start);
    to->update(0.5f);
    EXPECT_TRUE(node->getPosition().equals(
        cubicMid(start, absolute.controlPoint_1, absolute.controlPoint_2, absolute.endPosition), 1e-3f));
    to->update(1);
    EXPECT_EQ(node->getPosition(), absolute.endPosition);

    // The relative form from another start traces the same shape shifted.
    const Vec2 other(10, 20);
    node->setPosition(other);
    BezierConfig relative{Vec2(5, 100), Vec2(200, 100), Vec2(205, 0)};
    RefPtr<BezierBy> by = BezierBy::create(1, relative);
    by->startWithTarget(node.get());
    by->update(0.5f);
    // The offsets are added to the start, giving (10, 20), (15, 120), (210, 120) and (215, 20),
    // whose middle is (112.5, 95).
    EXPECT_TRUE(
        node->getPosition().equals(cubicMid(other, other + relative.controlPoint_1,
                                            other + relative.controlPoint_2, other + relative.endPosition),
                                   1e-3f));
    by->update(1);
    EXPECT_TRUE(node->getPosition().equals(Vec2(215, 20)));
}

TEST_F(ActionsInterpolation, RotateToTurnsTheShortWayAndEndsOnTheAngle) {
    struct TurnCase {
        float from, to, turn;
    };
    // Whole turns are dropped first: 0 to 540 is a turn of 180, and 720 to 10 is a turn of 10. A
    // half turn has no shorter side and comes out as +180 whichever way the angles are given, as 0
    // to 180 and 0 to -180 show.
    const TurnCase cases[] = {
        {10, 350, -20},   {350, 10, 20}, {0, 180, 180}, {0, -180, 180}, {170, -170, 20},
        {-170, 170, -20}, {0, 540, 180}, {720, 10, 10}, {45, 45, 0},    {-90, 90, 180},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
        EXPECT_NEAR(RotateTo::shortestTurn(c.from, c.to), c.turn, 1e-4);
        node->setRotation(c.from);
        RefPtr<RotateTo> rotate = RotateTo::create(1, c.to);
        rotate->startWithTarget(node.get());
        rotate->update(0.5f);
        // The middle is counted back from the target, not on from the node's own angle. For 10 to
        // 350 the turn is -20, so the middle reads 360: the start is taken as 370, the same
        // direction as 10, and the rotation then ends on 350 with no jump.
        EXPECT_NEAR(node->getRotation(), c.to - c.turn / 2, 1e-3);
        rotate->update(1);
        // The angle is kept as it was asked for: a target of 540 reads 540 afterwards, not 180.
        EXPECT_EQ(node->getRotation(), c.to);
    }
}

TEST_F(ActionsInterpolation, ReverseUndoesTheAction) {
    struct ReverseCase {
        std::string name;
        std::function<RefPtr<FiniteTimeAction>()> make;
    };
    const std::vector<ReverseCase> cases = {
        {"MoveBy", [] { return MoveBy::create(1, Vec2(30, -12)); }},
        {"JumpBy", [] { return JumpBy::create(1, Vec2(30, 5), 20, 2); }},
        {"BezierBy",
         [] {
             return BezierBy::create(1, BezierConfig{Vec2(0, 40), Vec2(60, 40), Vec2(60, 0)});
         }},
        {"ScaleBy", [] { return ScaleBy::create(1, 2, 0.5f); }},
        {"RotateBy", [] { return RotateBy::create(1, 135); }},
        {"Sequence",
         [] { return Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), RotateBy::create(0.5f, 40)); }},
        {"Spawn of unequal lengths",
         [] { return Spawn::create(MoveBy::create(0.25f, Vec2(10, 0)), ScaleBy::create(1, 3)); }},
        {"Repeat", [] { return Repeat::create(MoveBy::create(0.1f, Vec2(0, 7)), 3); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        defaults(node.get());
        node->setPosition(40, 60);
        node->setScale(1.5f);
        const std::vector<float> before = snapshot(node.get());
        RefPtr<FiniteTimeAction> forward = c.make();
        forward->startWithTarget(node.get());
        // One jump to the end, with no steps between, so a container has to carry each child
        // through to its own end within a single update.
        forward->update(1);
        forward->stop();
        // An action that did nothing would make the check after the reverse pass for no reason.
        EXPECT_NE(snapshot(node.get()), before);
        RefPtr<FiniteTimeAction> back = forward->reverse();
        ASSERT_TRUE(back);
        EXPECT_FLOAT_EQ(back->getDuration(), forward->getDuration());
        // The node is not reset: the reverse starts where the forward run ended. For Repeat, y
        // goes from 60 to 81 and must come back by 21.
        back->startWithTarget(node.get());
        back->update(1);
        std::vector<float> after = snapshot(node.get());
        for (size_t i = 0; i < after.size(); ++i) EXPECT_NEAR(after[i], before[i], 1e-4) << "field " << i;
    }
}

TEST_F(ActionsInterpolation, ActionsWithoutAReverseSayNoAndContainersFail) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_FALSE(MoveTo::create(1, Vec2(1, 1))->reverse());
    EXPECT_FALSE(FadeTo::create(1, 10)->reverse());
    EXPECT_FALSE(JumpTo::create(1, Vec2(1, 1), 5, 1)->reverse());
    // One child without a reverse is enough to fail the whole sequence, even though its MoveBy
    // could be reversed alone.
    EXPECT_FALSE(Sequence::create(MoveBy::create(1, Vec2(1, 0)), TintTo::create(1, 0, 0, 0))->reverse());
    // A lower bound, since a container may log a line of its own on top of its child's.
    EXPECT_GE(lines.size(), 4u);
    // Those that have one pair up.
    RefPtr<FiniteTimeAction> fadeBack = FadeIn::create(0.3f)->reverse();
    EXPECT_TRUE(dynamic_cast<FadeOut*>(fadeBack.get()));
    // The temporaries live until the end of the full expression, so the raw pointer is still valid
    // inside the cast.
    EXPECT_TRUE(dynamic_cast<Hide*>(Show::create()->reverse().get()));
}

TEST_F(ActionsInterpolation, CreationRejectsBadArgumentsWithALogLine) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    RefPtr<MoveBy> missing;  // as a failed create would hand over
    EXPECT_FALSE(Sequence::create(MoveBy::create(1, Vec2(1, 0)), missing));
    EXPECT_FALSE(Spawn::create({DelayTime::create(1), nullptr}));
    EXPECT_FALSE(Repeat::create(nullptr, 3));
    EXPECT_FALSE(RepeatForever::create(nullptr));
    EXPECT_FALSE(JumpBy::create(1, Vec2(10, 0), 5, 0));
    // Exactly one line for each of the five failed creates, so a failure that logs twice is caught
    // as well as a silent one.
    EXPECT_EQ(lines.size(), 5u);
}

TEST_F(ActionsInterpolation, ClonesRunIndependentlyOfTheOriginal) {
    RefPtr<Node> other = Node::create();
    int calls = 0;
    RefPtr<Sequence> original = Sequence::create(MoveBy::create(0.5f, Vec2(100, 0)), DelayTime::create(0.5f),
                                                 CallFunc::create([&] { ++calls; }));
    original->startWithTarget(node.get());
    // A quarter of the one-second sequence is half of its 0.5 s move, so the node stands at x =
    // 50.
    original->update(0.25f);  // part-way: the clone must still start from scratch

    RefPtr<Action> copy = original->clone();
    auto* seq = dynamic_cast<Sequence*>(copy.get());
    ASSERT_TRUE(seq);
    EXPECT_FLOAT_EQ(seq->getDuration(), 1.0f);
    ASSERT_EQ(seq->getActions().size(), 3u);
    // The children must be copies too. Starting the clone on another node would otherwise rebind
    // the child that the original is still part-way through.
    EXPECT_NE(seq->getActions()[0].get(), original->getActions()[0].get());

    other->setPosition(0, 10);
    seq->startWithTarget(other.get());
    seq->update(0.5f);
    EXPECT_TRUE(other->getPosition().equals(Vec2(100, 10))) << "the move is the first half of the sequence";
    EXPECT_TRUE(node->getPosition().equals(Vec2(50, 0)))
        << "the original's node is where the original left it";
    EXPECT_EQ(calls, 0);
    seq->update(1);
    EXPECT_EQ(calls, 1);
    original->update(1);
    // Both call-backs hold the same captured counter, so the original's own firing makes it two.
    // Going from 0.25 straight to 1 also has to finish the move.
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(node->getPosition().equals(Vec2(100, 0)));
}

}  // namespace
