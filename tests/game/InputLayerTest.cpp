/*
 * Drives touches through a match scene's input layer and checks what comes out: the calls a
 * recording delegate receives, the tap count and the touch status. During play a touch reaches the
 * delegate as the raw event first, then as the half of the window it lies in, then as a change of
 * half or a movement. Before play, outside a match scene or with touch disabled, nothing is
 * forwarded. In the tutorial, taps are counted instead, and the second counted one starts play.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameKeys.h"
#include "MatchWorld.h"
#include "TouchDelegate.h"
#include "engine/io/UserDefault.h"
#include "engine/ui/Menu.h"

namespace {

using engine::Vec2;

// Writes each delegate call as a short string, so that comparing one vector checks the kind, the
// order and the arguments of the calls together.
class Recorder : public TouchDelegate {
public:
    void setTouchStatus(InputLayer::TouchStatus s) override { calls.push_back("status " + name(s)); }
    void changeTouchStatus(InputLayer::TouchStatus s) override { calls.push_back("change " + name(s)); }
    void changeTouchMoved(const Vec2& m) override {
        // The casts drop fractions: a move from (150, 50) to (200, 60) is recorded as "moved
        // 50,10".
        calls.push_back("moved " + std::to_string(int(m.x)) + "," + std::to_string(int(m.y)));
    }
    void touchBegan(const Vec2&) override { calls.emplace_back("began"); }
    void touchMoved(const Vec2&) override { calls.emplace_back("move"); }
    void touchEnded(const Vec2&) override { calls.emplace_back("ended"); }

    static std::string name(InputLayer::TouchStatus s) {
        switch (s) {
            case InputLayer::TouchStatus::Left:
                return "left";
            case InputLayer::TouchStatus::Right:
                return "right";
            default:
                return "none";
        }
    }
    std::vector<std::string> calls;
};

class InputLayerTest : public MatchWorld {
protected:
    // Hands over the calls made since the last take and leaves the recorder empty, so each
    // comparison covers just its own step.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(recorder.calls);
        return out;
    }
    Recorder recorder;
};

TEST_F(InputLayerTest, DuringPlayTouchesAreForwardedWithHalfOfTheWindowAndMovement) {
    ASSERT_TRUE(startMatch());
    InputLayer* input = scene_->getInputLayer();
    input->setTouchDelegate(&recorder);

    // Exactly half the width counts as the left half.
    harness.touchDown(Vec2(160, 50));
    EXPECT_EQ(take(), (std::vector<std::string>{"began", "status left", "change left"}));
    harness.touchMove(Vec2(150, 50));
    // No earlier move exists to measure from, so the movement is zero although the finger went 10
    // points left. The half stays the same, so no change call appears.
    EXPECT_EQ(take(), (std::vector<std::string>{"move", "status left", "moved 0,0"}));
    harness.touchMove(Vec2(200, 60));
    // Crossing the middle adds the change call between status and movement; 200 - 150 = 50 and 60
    // - 50 = 10.
    EXPECT_EQ(take(), (std::vector<std::string>{"move", "status right", "change right", "moved 50,10"}));
    harness.touchUp(Vec2(200, 60));
    EXPECT_EQ(take(), (std::vector<std::string>{"ended", "status none", "change none"}));
    EXPECT_EQ(input->getTouchStatus(), InputLayer::TouchStatus::None);

    // The next touch's first move is measured from the last move of the previous one.
    harness.touchDown(Vec2(210, 60));
    harness.touchMove(Vec2(215, 70));
    // Press and move are taken together. The movement is 215 - 200 and 70 - 60, counted from the
    // last touch's move and not from the press at 210.
    EXPECT_EQ(take(), (std::vector<std::string>{"began", "status right", "change right", "move",
                                                "status right", "moved 15,10"}));
    harness.touchUp(Vec2(215, 70));
}

TEST_F(InputLayerTest, WithoutADelegateTouchesOnlyKeepTheStatus) {
    ASSERT_TRUE(startMatch());
    InputLayer* input = scene_->getInputLayer();
    input->setTouchDelegate(nullptr);
    harness.touchDown(Vec2(300, 50));
    EXPECT_EQ(input->getTouchStatus(), InputLayer::TouchStatus::Right);
    harness.touchUp(Vec2(300, 50));
    EXPECT_EQ(input->getTouchStatus(), InputLayer::TouchStatus::None);
    // No swing reached the match layer.
    EXPECT_TRUE(layer()->getIsTap());
}

// The move crosses the middle of the window, yet neither the delegate nor the status may notice it
// before play.
TEST_F(InputLayerTest, BeforePlayNothingIsForwarded) {
    ASSERT_TRUE(openMatch());
    scene_->getInputLayer()->setTouchDelegate(&recorder);
    harness.touchDown(Vec2(100, 100));
    harness.touchMove(Vec2(250, 100));
    harness.touchUp(Vec2(250, 100));
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(scene_->getInputLayer()->getTouchStatus(), InputLayer::TouchStatus::None);
}

TEST_F(InputLayerTest, TutorialTapsAdvanceOnlyOnceThePanelIsInAndTheSecondStartsPlay) {
    DataHelper::getInstance()->setIsShowTutorial(true);
    ASSERT_TRUE(openMatch());
    InputLayer* input = scene_->getInputLayer();
    harness.step();

    // Still sliding in: not counted.
    tap();
    EXPECT_EQ(input->getTapCount(), 0);
    // This flag turns true when the panel has arrived, and only then does a tap count.
    ASSERT_TRUE(stepUntil([this] { return scene_->getIsTutMove(); }));

    tap();
    EXPECT_EQ(input->getTapCount(), 1);
    engine::Node* panel = scene_->getChildByTag(GameScene::kTagTutorialPanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(childShowing(panel, "main_tutorial_text_2.png"), nullptr);
    EXPECT_NE(childShowing(scene_.get(), "main_frame_gauge_tutorial.png", GameScene::kZGaugeHighlight),
              nullptr);
    EXPECT_FALSE(input->getIsTapStart());
    // The second panel has just replaced the first and is still moving, so this tap leaves the
    // count at 1.
    tap();
    EXPECT_EQ(input->getTapCount(), 1);

    ASSERT_TRUE(stepUntil([this] { return scene_->getIsTutMove(); }));
    tap();
    EXPECT_EQ(input->getTapCount(), 2);
    EXPECT_TRUE(input->getIsTapStart());
    EXPECT_EQ(scene_->getChildByTag(GameScene::kTagTutorialPanel), nullptr);
    EXPECT_EQ(scene_->getChildByTag(GameScene::kTagTutorialExtra), nullptr);
    EXPECT_TRUE(scene_->getPauseMenu()->isEnabled());
    EXPECT_EQ(soundsPlayed("SE_PlayBall1.mp3"), 1u);
    // The default is true, so false can come only from a stored value; a key that was never
    // written would fail here.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey(GameKeys::kIsFirstTut, true));

    ASSERT_TRUE(stepUntil([this] { return layer()->getIsStartSession(); }, 120));
    EXPECT_EQ(musicPlays("BGM_InGame2.mp3"), 1u);
    // Further releases are play, not tutorial.
    tap();
    EXPECT_EQ(input->getTapCount(), 2);
}

TEST_F(InputLayerTest, OutsideAMatchSceneNothingStarts) {
    // The layer sits one node below a plain scene, so it has a running scene around it but no
    // match to start.
    auto plain = engine::Scene::create();
    auto holder = engine::Node::create();
    auto input = InputLayer::create();
    holder->addChild(input);
    plain->addChild(holder);
    harness.runScene(plain);
    harness.step();
    input->setTouchDelegate(&recorder);

    tap();
    EXPECT_EQ(input->getTapCount(), 0);
    EXPECT_FALSE(input->getIsTapStart());
    // Even with the start flag forced on, a layer outside a match is not in game and forwards
    // nothing.
    input->setIsTapStart(true);
    EXPECT_FALSE(input->isInGame());
    tap();
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(InputLayerTest, DisabledTouchDeliversNothing) {
    ASSERT_TRUE(startMatch());
    InputLayer* input = scene_->getInputLayer();
    input->setTouchDelegate(&recorder);
    input->setTouchEnabled(false);
    tap();
    EXPECT_TRUE(recorder.calls.empty());
    // The delegate was not set again, so calls now prove that the silence before came from the
    // switch alone.
    input->setTouchEnabled(true);
    tap();
    EXPECT_FALSE(recorder.calls.empty());
}

}  // namespace
