// Actions run through the director at 60 frames per second: on which frame
// call-backs fire, how long containers last, that repeats keep their beat,
// and that stopping or removing mid-way is clean.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

// The tests run actions on nodes one harness frame at a time and compare the frames on which
// call-backs fired with frames worked out from the durations. A test starts its actions through
// atFrameZero, which zeroes the shared `frame` counter, then advances with runFrames, which raises
// the counter before each step. The call-backs that note builds append that counter to a vector
// owned by the test. An action started at frame 0 therefore takes its first step in frame 1, and a
// wait of 0.5 s is reached on frame 30.
class ActionsTiming : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        harness.runScene(scene);
        // A scene handed to runScene takes effect at the start of the next frame, so one step is
        // spent here before nodes are added and frames are counted.
        harness.step();
        node = Node::create();
        scene->addChild(node);
    }

    // Game code runs actions from inside a frame (schedules, call-backs); do the
    // same: `start` runs during frame 0, and counting begins after it.
    void atFrameZero(const std::function<void()>& start) {
        // Proves that the schedule fired inside the single step below. Without the check, a start
        // that never ran would leave tests that expect empty logs passing for nothing.
        bool ran = false;
        scene->scheduleOnce(
            [&](float) {
                start();
                ran = true;
            },
            0, "start");
        harness.step();
        ASSERT_TRUE(ran);
        // Zeroed after the step, not before, so the frame that ran `start` is number 0 and the
        // next one stepped is number 1.
        frame = 0;
    }

    // Steps frame by frame; `frame` is the number of the frame being run, so
    // call-backs can note when they fired. The action was run at frame 0.
    void runFrames(int count) {
        for (int i = 0; i < count; ++i) {
            // Raised before the step, so a call-back running inside the step reads the number of
            // its own frame and not of the one before.
            ++frame;
            harness.step();
        }
    }

    // The call-back holds a reference to `log`, so the vector must outlive each step in which the
    // action can still fire.
    RefPtr<CallFunc> note(std::vector<int>& log) {
        return keep(CallFunc::create([this, &log] { log.push_back(frame); }));
    }
    // Hands back the same action while `kept` holds a second reference, so the action outlives the
    // expression that made it, up to the end of the test.
    template <typename T>
    RefPtr<T> keep(const RefPtr<T>& action) {
        kept.push_back(action);
        return action;
    }

    // Members are destroyed in reverse order: being declared first, the harness goes last, after
    // `kept`, `node` and `scene` have dropped their references.
    Harness harness;
    RefPtr<Scene> scene;
    RefPtr<Node> node;
    int frame = 0;
    std::vector<RefPtr<Action>> kept;
};

// The first frame whose summed time reaches `seconds` (frame k ends at k/60 s).
int frameReaching(double seconds) { return static_cast<int>(std::ceil(seconds * 60 - 1e-4)); }

TEST_F(ActionsTiming, CallbackAfterADelayFiresOnTheFrameTheDelayIsReached) {
    // Some delays end between frames: 0.675 s is 40.5 frames, so the call-back is due on frame 41.
    // As a float, 0.3 comes to slightly over 18 frames, and the small margin in frameReaching
    // keeps that at 18 rather than 19.
    const float delays[] = {1.0f / 60, 0.15f, 0.3f, 0.5f, 0.675f, 1.0f, 1.7f * 0.75f, 2.5f, 3.0f};
    for (float d : delays) {
        SCOPED_TRACE(::testing::Message() << "delay " << d);
        std::vector<int> fired;
        // A trailing wait keeps the call-back off the sequence's last step.
        atFrameZero([&] {
            node->runAction(Sequence::create(DelayTime::create(d), note(fired), DelayTime::create(0.25f)));
        });
        // Runs two frames past the trailing wait, so the whole sequence must have ended before the
        // running actions are counted. For a delay of 0.5 s that is 45 + 2 = 47 frames.
        runFrames(frameReaching(d + 0.25) + 2);
        ASSERT_EQ(fired.size(), 1u);
        EXPECT_EQ(fired[0], frameReaching(d));
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionsTiming, SequenceFiresEachCallbackOnItsFrameEvenSeveralInOneFrame) {
    // Expected frames follow from the running sum of durations: 0.5 s gives 30, 0.6 s gives 36,
    // 0.705 s is 42.3 frames and gives 43, and 0.9 s gives 54. If the wait after the move counted
    // from frame 43 instead of 42.3, its 11.7 frames would end on frame 55.
    std::vector<int> a, b, c, d, e, f;
    // Leading call-back, two back to back, one inside a nested sequence, and a
    // move whose overshoot must not delay what follows.
    atFrameZero([&] {
        node->runAction(Sequence::create({
            note(a),
            keep(DelayTime::create(0.5f)),
            note(b),
            note(c),
            keep(Sequence::create(DelayTime::create(0.1f), note(d))),
            keep(MoveBy::create(0.105f, Vec2(10, 0))),  // ends between frames 42 and 43
            note(e),
            keep(DelayTime::create(0.195f)),  // 0.9 s in all
            note(f),
        }));
    });
    runFrames(70);
    EXPECT_EQ(a, std::vector<int>{1});
    EXPECT_EQ(b, std::vector<int>{30});
    EXPECT_EQ(c, std::vector<int>{30});
    EXPECT_EQ(d, std::vector<int>{36});
    EXPECT_EQ(e, std::vector<int>{43});
    EXPECT_EQ(f, std::vector<int>{54});
    EXPECT_EQ(node->getPosition(), Vec2(10, 0));
}

TEST_F(ActionsTiming, ChainedWaitsFinishWithinAFrameOfTheirSum) {
    struct WaitCase {
        std::vector<float> waits;
    };
    const WaitCase cases[] = {
        {{0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f}},
        {{1.7f * 0.75f, 0.15f, 0.05f, 0.025f}},  // the pitch's wait - swing - tap close - outcome
        {{0.3f, 0.5f, 0.75f, 0.35f, 0.3f}},
        {std::vector<float>(60, 1.0f / 60)},
        {{2.0f, 3.0f, 2.5f, 2.5f}},
    };
    for (const auto& c : cases) {
        // Summed in double, so that the expected frame does not pick up the rounding of a long
        // chain of float additions.
        double sum = 0;
        std::vector<RefPtr<FiniteTimeAction>> steps;
        for (float w : c.waits) {
            sum += w;
            steps.emplace_back(DelayTime::create(w));
        }
        SCOPED_TRACE(::testing::Message() << "sum " << sum);
        std::vector<int> done;
        steps.emplace_back(note(done));
        atFrameZero([&] { node->runAction(Sequence::create(steps)); });
        // The three spare frames leave room for a finish one frame late. The case of sixty
        // one-frame waits runs 63 frames, so losing a frame at each hand-over would leave `done`
        // empty.
        runFrames(frameReaching(sum) + 3);
        ASSERT_EQ(done.size(), 1u);
        // One frame either way is allowed, because here the call-back is the sequence's last step
        // and the float waits may add up to just above or below a frame boundary.
        EXPECT_LE(std::abs(done[0] - frameReaching(sum)), 1);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionsTiming, ZeroLengthAndEmptySequencesFinishOnTheirFirstStep) {
    std::vector<int> first, second;
    atFrameZero([&] {
        node->runAction(Sequence::create(note(first), note(second)));
        node->runAction(Sequence::create(std::vector<RefPtr<FiniteTimeAction>>{}));
        node->runAction(Sequence::create(DelayTime::create(0), keep(Show::create())));
    });
    // Running an action does not step it: even these zero-length sequences stay registered until
    // frame 1, when all three finish together.
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    runFrames(1);
    EXPECT_EQ(first, std::vector<int>{1});
    EXPECT_EQ(second, std::vector<int>{1});
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Two more frames show that a finished sequence does not fire its call-back again.
    runFrames(2);
    EXPECT_EQ(first.size(), 1u);
}

TEST_F(ActionsTiming, SpawnLastsAsLongAsItsLongestAction) {
    node->setPosition(0, 0);
    std::vector<int> after;
    RefPtr<Spawn> spawn = Spawn::create(MoveTo::create(0.5f, Vec2(100, 0)), ScaleTo::create(1.0f, 3.0f),
                                        FadeOut::create(0.25f));
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1.0f);
    atFrameZero([&] { node->runAction(Sequence::create(spawn, note(after))); });
    // Frame 30 is 0.5 s: the fade ended at frame 15, the move ends now, and the scale is halfway
    // from 1 to 3, hence 2.
    runFrames(30);
    EXPECT_EQ(node->getPosition(), Vec2(100, 0)) << "the move ends on its own time";
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_NEAR(node->getScale(), 2.0f, 1e-3);
    EXPECT_TRUE(after.empty());
    runFrames(35);
    EXPECT_EQ(after, std::vector<int>{60});
    // Compared exactly, unlike the halfway value: the last step must land on the target itself and
    // not on a rounded sum.
    EXPECT_EQ(node->getScale(), 3.0f);
}

TEST_F(ActionsTiming, RepeatRunsItsActionTheGivenNumberOfTimes) {
    std::vector<int> ticks, instant, ends;
    atFrameZero([&] {
        node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), note(ticks)), 5));
        node->runAction(Repeat::create(note(instant), 3));
        node->runAction(Sequence::create(Repeat::create(MoveBy::create(0.1f, Vec2(7, 0)), 3), note(ends)));
    });
    runFrames(60);
    // Each round lasts 0.1 s, or 6 frames, so five rounds tick on multiples of 6. An instant
    // action has no length, so its three rounds all fit in frame 1.
    EXPECT_EQ(ticks, (std::vector<int>{6, 12, 18, 24, 30}));
    EXPECT_EQ(instant, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(ends, std::vector<int>{18});
    // Three relative moves of 7 add up to 21; the tolerance covers the float rounding of the added
    // steps.
    EXPECT_NEAR(node->getPositionX(), 21, 1e-4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTiming, RepeatForeverBlinkKeepsItsBeatOverTenSeconds) {
    // Half periods that are a whole number of frames and ones that are not.
    const float halves[] = {0.15f, 0.2f, 0.125f, 0.1375f};
    // For 0.125 s, a half period is 7.5 frames, so edges fall on frames 8, 15, 23, 30: gaps of 7
    // and 8 in turn. Restarting each wait on a whole frame would make every gap 8 and drift off
    // the beat.
    for (float half : halves) {
        SCOPED_TRACE(::testing::Message() << "half period " << half);
        RefPtr<Node> label = Node::create();
        scene->addChild(label);
        // Hidden at the start, so the first Show counts as a change and becomes edge 0.
        label->setVisible(false);
        atFrameZero([&] {
            label->runAction(RepeatForever::create(Sequence::create(
                Show::create(), DelayTime::create(half), Hide::create(), DelayTime::create(half))));
        });
        std::vector<int> changes;
        bool visible = false;
        // Visibility is polled once a frame, which misses no edge because the shortest half period
        // is 7.5 frames.
        for (int i = 0; i < 600; ++i) {
            runFrames(1);
            if (label->isVisible() != visible) {
                visible = label->isVisible();
                changes.push_back(frame);
            }
        }
        // The k-th change is the blink's k-th edge: at k half periods, the first
        // (showing) one on the first frame.
        ASSERT_GT(changes.size(), 10u);
        for (size_t k = 0; k < changes.size(); ++k) {
            // Edge 0 works out as frame 0, but the first step comes in frame 1, so the result is
            // raised to 1.
            int expected = std::max(1, frameReaching(half * static_cast<double>(k)));
            ASSERT_EQ(changes[k], expected) << "edge " << k;
        }
        // Edges up to and including 10 s, plus edge 0: a half period of 0.2 s gives 50 + 1 = 51,
        // the last on frame 600. The small addition stops float rounding from turning 50 into 49.
        EXPECT_EQ(static_cast<int>(changes.size()), static_cast<int>(std::floor(10.0 / half + 1e-6)) + 1);
        EXPECT_EQ(label->getNumberOfRunningActions(), 1u);
        label->removeFromParent();
    }
}

TEST_F(ActionsTiming, RepeatForeverSpinKeepsTurningAtItsRate) {
    // The pitched ball spins 40 degrees every 0.05 s.
    node->setRotation(0);
    atFrameZero([&] { node->runAction(RepeatForever::create(RotateBy::create(0.05f, 40))); });
    // 600 frames are 10 s, or 200 rounds of 3 frames, and 200 x 40 = 8000 degrees; the angle is
    // not wrapped at 360. Losing one frame per round would leave only 6000.
    runFrames(600);
    EXPECT_NEAR(node->getRotation(), 8000, 0.05);
}

TEST_F(ActionsTiming, RemoveSelfInsideASequenceRemovesTheNodeAndStopsTheRest) {
    // Taken before the effect node exists, so a return to this count later shows that the node was
    // freed.
    const int64_t before = Node::liveNodeCount();
    std::vector<int> beforeRemoval, afterRemoval, sibling;
    atFrameZero([&] {
        RefPtr<Node> effect = Node::create();
        scene->addChild(effect);
        // A second, endless action on the same node: the removal must end this one too, and it
        // must not keep the node alive.
        effect->runAction(RepeatForever::create(RotateBy::create(0.1f, 10)));
        effect->runAction(Sequence::create(
            {DelayTime::create(0.5f), note(beforeRemoval), RemoveSelf::create(), note(afterRemoval)}));
        node->runAction(Sequence::create(DelayTime::create(1.0f), note(sibling)));
    });  // the scene is now the effect's only owner
    EXPECT_EQ(Node::liveNodeCount(), before + 1);
    // Stops one frame short of the 0.5 s wait, to show that the node is still in the scene until
    // exactly frame 30.
    runFrames(29);
    EXPECT_EQ(scene->getChildrenCount(), 2u);
    runFrames(1);
    EXPECT_EQ(beforeRemoval, std::vector<int>{30});
    EXPECT_TRUE(afterRemoval.empty()) << "the clean-up stopped the sequence";
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(Node::liveNodeCount(), before) << "the removed node is freed";
    runFrames(40);
    EXPECT_TRUE(afterRemoval.empty());
    EXPECT_EQ(sibling, std::vector<int>{60}) << "other nodes' actions go on";
}

TEST_F(ActionsTiming, StoppingByTagMidWayLeavesTheNodeWhereItWas) {
    // The constant is above the largest 32-bit int, so the cast makes the tag negative; finding an
    // action by tag has to work for such values too.
    constexpr int kMoveTag = static_cast<int>(0xC0C05002u);  // the menu items' zoom tag
    constexpr int kPendingTag = 3;
    std::vector<int> pending;
    node->setPosition(0, 0);
    atFrameZero([&] {
        node->runAction(MoveTo::create(1.0f, Vec2(60, 120)))->setTag(kMoveTag);
        node->runAction(Sequence::create(DelayTime::create(0.75f), note(pending)))->setTag(kPendingTag);
        node->runAction(ScaleTo::create(1.0f, 2.0f));
    });

    runFrames(30);
    const Vec2 halfway = node->getPosition();
    EXPECT_TRUE(halfway.equals(Vec2(30, 60), 1e-3f));
    node->stopActionByTag(kMoveTag);
    node->stopActionByTag(kPendingTag);
    // Goes on to frame 90, well past frame 45, where the pending call-back would have fired, and
    // frame 60, where the move would have ended.
    runFrames(60);
    EXPECT_EQ(node->getPosition(), halfway);
    EXPECT_TRUE(pending.empty()) << "a stopped sequence never fires its call-back";
    EXPECT_EQ(node->getScale(), 2.0f) << "untagged actions run on";
}

TEST_F(ActionsTiming, CallbackStoppingAllActionsEndsItsOwnSequence) {
    // The pitch sequence: a miss stops every action of the layer from inside a step.
    std::vector<int> later;
    atFrameZero([&] {
        // Started before the move, so it is stepped first in each frame. On frame 6 it stops
        // everything before the move's turn, leaving five steps of 1 unit each: x is 5.
        node->runAction(
            Sequence::create({DelayTime::create(0.1f), CallFunc::create([this] { node->stopAllActions(); }),
                              DelayTime::create(0.1f), note(later)}));
        node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    });
    runFrames(30);
    EXPECT_TRUE(later.empty());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(node->getPosition().equals(Vec2(5, 0), 1e-3f))
        << "the move was stopped before its sixth step";
}

TEST_F(ActionsTiming, PausedNodeHoldsItsActionsAndResumesWhereItLeftOff) {
    std::vector<int> fired;
    atFrameZero([&] { node->runAction(Sequence::create(DelayTime::create(0.5f), note(fired))); });
    runFrames(20);
    node->pause();
    runFrames(60);
    EXPECT_TRUE(fired.empty());
    node->resume();
    runFrames(10);
    // `frame` goes on counting through the pause: 20 frames before it and 10 after make up the 30
    // of the wait, and the 60 paused ones put the call-back at 90.
    EXPECT_EQ(fired, std::vector<int>{90});
}

TEST_F(ActionsTiming, SchedulesMadeInsideAnActionStartCountingOnTheNextFrame) {
    // The same one-second timer and per-frame step, made at frame 30 either by a
    // sequence's call-back or by a timed call-back: both must count from frame 31.
    struct Counter : Node {
        // Both pointers must be set before scheduleUpdate is called, since update follows them
        // without a check.
        std::vector<int>* frames = nullptr;
        const int* frame = nullptr;
        void update(float) override { frames->push_back(*frame); }
    };
    struct MakerCase {
        const char* name;
        std::function<void(Node*, const std::function<void()>&)> makeAt30;
    };
    const MakerCase makers[] = {
        {"action",
         [](Node* n, const std::function<void()>& make) {
             n->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create(make)));
         }},
        {"schedule",
         [](Node* n, const std::function<void()>& make) {
             // `make` is captured by value because the parameter refers to a temporary that is
             // gone long before the timer fires at frame 30.
             n->scheduleOnce([make](float) { make(); }, 0.5f, "maker");
         }},
    };
    for (const auto& maker : makers) {
        SCOPED_TRACE(maker.name);
        RefPtr<Counter> counter = retained(new Counter());
        std::vector<int> updates, fired;
        counter->frames = &updates;
        counter->frame = &frame;
        scene->addChild(counter);
        int madeAt = -1;
        atFrameZero([&] {
            maker.makeAt30(counter.get(), [&] {
                madeAt = frame;
                counter->scheduleUpdate();
                counter->scheduleOnce([&](float) { fired.push_back(frame); }, 1.0f, "second");
            });
        });
        runFrames(100);
        EXPECT_EQ(madeAt, 30);
        // Made at frame 30 and counting from 31, a one-second timer is due 60 frames later, on 90;
        // counting the making frame as well would give 89.
        EXPECT_EQ(fired, std::vector<int>{90});
        ASSERT_FALSE(updates.empty());
        EXPECT_EQ(updates.front(), 31);
        // Its update appends to `updates` every frame, so the counter must leave the scene before
        // that vector goes out of scope at the end of the round.
        counter->removeFromParent();
    }
}

TEST_F(ActionsTiming, NodeFreedWithoutCleanupMidStepTakesNoFurtherStep) {
    // Taking a node out without clean-up (to re-parent it) frees it when nothing
    // else holds it; the containers running on it must not step it afterwards.
    // Wraps the call-back that drops the node and a move after it.
    using Wrap = std::function<RefPtr<FiniteTimeAction>(RefPtr<FiniteTimeAction>, RefPtr<FiniteTimeAction>)>;
    struct ContainerCase {
        const char* name;
        Wrap wrap;
    };
    const ContainerCase cases[] = {
        {"sequence",
         [](RefPtr<FiniteTimeAction> drop, RefPtr<FiniteTimeAction> move) {
             return RefPtr<FiniteTimeAction>(Sequence::create(drop, move));
         }},
        {"spawn",
         [](RefPtr<FiniteTimeAction> drop, RefPtr<FiniteTimeAction> move) {
             // In a spawn both actions are due in the same step, so the move's turn comes right
             // after the node it would move has been freed.
             return RefPtr<FiniteTimeAction>(Spawn::create(drop, move));
         }},
        {"repeat",
         [](RefPtr<FiniteTimeAction> drop, RefPtr<FiniteTimeAction> move) {
             return RefPtr<FiniteTimeAction>(Repeat::create(Sequence::create(drop, move), 3));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t before = Node::liveNodeCount();
        std::vector<int> after;
        atFrameZero([&] {
            RefPtr<Node> effect = Node::create();
            scene->addChild(effect);
            // The call-back captures a plain pointer: a counted one would keep the node alive
            // through the action stored in `kept`, and the node would never be freed mid-step.
            Node* raw = effect.get();
            RefPtr<FiniteTimeAction> body =
                c.wrap(keep(CallFunc::create([this, raw] { scene->removeChild(raw, false); })),
                       keep(MoveBy::create(0.5f, Vec2(10, 0))));
            // The outer sequence checks the level above as well: once the node is gone, neither
            // the container under test nor the one around it may go on to `after`.
            raw->runAction(Sequence::create(body, note(after)));
        });
        // Longer than the half-second move, so in the sequence and spawn cases `after` would have
        // fired by about frame 30 if stepping had gone on.
        runFrames(40);
        EXPECT_EQ(Node::liveNodeCount(), before);
        EXPECT_TRUE(after.empty());
        EXPECT_EQ(Director::getInstance()->getActionManager()->getNumberOfRunningActions(), 0u);
    }
}

}  // namespace
