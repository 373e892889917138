/*
 * Checks the message box that is drawn as a node on the running scene. Installing it makes
 * engine::messageBox put such a box on the scene. The tests find the box among the scene's
 * children, read its labels and press its OK button through the harness. A counter fed by two
 * listeners on the game's side tells whether touches get past the box. Installation and the record
 * of shown messages outlive a single test, so each test has to undo both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/ModalMessageBox.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Label.h"

using engine::ModalMessageBox;
using engine::Vec2;

namespace {

// Keeps the last match, as later children are drawn above earlier ones. Null when no box is up.
ModalMessageBox* topBox(engine::Scene* scene) {
    ModalMessageBox* top = nullptr;
    for (const auto& child : scene->getChildren())
        if (auto* box = dynamic_cast<ModalMessageBox*>(child.get())) top = box;
    return top;
}

int boxCount(engine::Scene* scene) {
    int n = 0;
    // The comparison adds 1 for a box and 0 for any other child.
    for (const auto& child : scene->getChildren())
        n += dynamic_cast<ModalMessageBox*>(child.get()) != nullptr;
    return n;
}

// Walks the tree depth first, so a label comes before those nested inside it. Texts are found at
// any depth below the node, but the node itself is not looked at.
std::vector<std::string> labelTexts(engine::Node* node) {
    std::vector<std::string> texts;
    for (const auto& child : node->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child.get())) texts.push_back(label->getString());
        for (auto& t : labelTexts(child.get())) texts.push_back(t);
    }
    return texts;
}

// A running scene whose game layer counts the touches that reach it, both
// through the scene graph and through a fixed priority.
class ModalMessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setSearchPaths({"fonts"});
        engine::MessageBox::clearRecorded();
        scene_ = engine::Scene::create();
        auto layer = engine::Layer::create();
        scene_->addChild(layer);
        auto graph = engine::EventListenerTouchOneByOne::create();
        // The comma operator counts the touch, then returns true to claim it.
        graph->onTouchBegan = [this](engine::Touch*, engine::Event*) { return ++gameTouches_, true; };
        auto fixed = engine::EventListenerTouchOneByOne::create();
        // Counts without claiming, so the touch goes on to other listeners. One tap that gets
        // through to the game therefore adds 2 to the counter.
        fixed->onTouchBegan = [this](engine::Touch*, engine::Event*) { return ++gameTouches_, false; };
        auto* dispatcher = harness_.director()->getEventDispatcher();
        dispatcher->addEventListenerWithSceneGraphPriority(graph, layer.get());
        // This listener isn't tied to any node, so merely drawing the box above the game would not
        // hold it back. The count stays at zero only if the box stops touches ahead of fixed
        // listeners as well.
        dispatcher->addEventListenerWithFixedPriority(fixed, -1);
        harness_.runScene(scene_);
        ModalMessageBox::install();
    }
    void TearDown() override {
        ModalMessageBox::uninstall();
        engine::MessageBox::clearRecorded();
    }

    Vec2 okCentre(ModalMessageBox* box) const {
        // The rect's origin is a corner, so half the size is added to reach the centre.
        const engine::Rect r = box->getOkButtonWorldRect();
        return Vec2(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    }

    engine::Harness harness_;
    engine::RefPtr<engine::Scene> scene_;
    int gameTouches_ = 0;
};

TEST_F(ModalMessageBoxTest, MessageBoxShowsOnTopWithItsTextsAndBlocksTheGame) {
    engine::messageBox("お知らせ", "ネットワークに接続できません");
    harness_.step();
    ModalMessageBox* box = topBox(scene_.get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(scene_->getChildren().back().get(), box);
    const auto texts = labelTexts(box);
    // The order is fixed: title, message, then the button's lettering.
    EXPECT_EQ(texts, (std::vector<std::string>{"お知らせ", "ネットワークに接続できません", "OK"}));

    // Off the button: swallowed, nothing closes, the game hears nothing.
    const engine::Size win = harness_.director()->getWinSize();
    for (Vec2 p : {Vec2(5, 5), Vec2(win.width / 2, win.height - 5), Vec2(win.width / 2, win.height / 2)}) {
        harness_.tap(p);
        harness_.step();
    }
    EXPECT_EQ(gameTouches_, 0);
    EXPECT_EQ(boxCount(scene_.get()), 1);

    harness_.tap(okCentre(box));
    harness_.step();
    EXPECT_EQ(boxCount(scene_.get()), 0);
    // Closed means gone from the dispatcher too: the game gets touches again.
    harness_.tap(Vec2(5, 5));
    // One tap, counted once by each of the two listeners.
    EXPECT_EQ(gameTouches_, 2);
}

TEST_F(ModalMessageBoxTest, OnlyAPressThatStartsAndEndsOnOkCloses) {
    ModalMessageBox* box = ModalMessageBox::show("", "本文");
    ASSERT_NE(box, nullptr);
    const Vec2 ok = okCentre(box);
    // 200 above the button's centre, used as the point off the button.
    const Vec2 off(ok.x, ok.y + 200);

    // Both ends of a press must be on the button. The first three gestures break that in turn, and
    // the box stays up and usable until the fourth.
    harness_.touchDown(ok);
    harness_.touchMove(off);
    harness_.touchUp(off);
    EXPECT_EQ(boxCount(scene_.get()), 1) << "dragged off before release";

    harness_.touchDown(off);
    harness_.touchMove(ok);
    harness_.touchUp(ok);
    EXPECT_EQ(boxCount(scene_.get()), 1) << "started outside the button";

    harness_.touchDown(ok);
    harness_.touchCancel(ok);
    EXPECT_EQ(boxCount(scene_.get()), 1) << "cancelled";

    harness_.touchDown(ok);
    harness_.touchUp(ok);
    EXPECT_EQ(boxCount(scene_.get()), 0);
    // None of the gestures reached the game, including those that missed the button.
    EXPECT_EQ(gameTouches_, 0);
}

TEST_F(ModalMessageBoxTest, BoxesComeOneAtATimeAndWhatWaitsForThemComesAfterTheLast) {
    int waited = 0;
    // With nothing on screen the callback runs inside this call, so the count is already 1 on the
    // next line.
    engine::MessageBox::whenNoneShown([&] { ++waited; });
    EXPECT_EQ(waited, 1) << "with no box up it runs at once";

    engine::messageBox("一", "first");
    engine::messageBox("二", "second");
    // Registered while one box is up and another is queued. It has to wait for both, not just for
    // the one showing.
    engine::MessageBox::whenNoneShown([&] { ++waited; });
    harness_.step();
    ASSERT_EQ(boxCount(scene_.get()), 1) << "the second waits for the first";
    EXPECT_EQ(labelTexts(topBox(scene_.get())).front(), "一");
    EXPECT_EQ(waited, 1);

    // Closing the first box lets the queued one appear, and at no time are two on the scene.
    harness_.tap(okCentre(topBox(scene_.get())));
    harness_.step();
    ASSERT_EQ(boxCount(scene_.get()), 1);
    EXPECT_EQ(labelTexts(topBox(scene_.get())).front(), "二");
    EXPECT_EQ(waited, 1) << "a box is still up";

    harness_.tap(okCentre(topBox(scene_.get())));
    harness_.step();
    EXPECT_EQ(boxCount(scene_.get()), 0);
    EXPECT_EQ(waited, 2);
    EXPECT_FALSE(engine::MessageBox::isShowing());
}

TEST_F(ModalMessageBoxTest, TheGamesLookSetsTheDimPanelAndLettering) {
    ModalMessageBox::Style look;
    look.dim = engine::Color4B(10, 20, 30, 180);
    look.titleText = engine::Color3B(255, 255, 255);
    look.titleOutline = engine::Color3B(1, 2, 3);
    look.titleOutlineWidth = 1.5f;
    look.outline = engine::Color4B(42, 35, 64, 255);
    look.outlineWidth = 2;
    // A frame the sheets do not hold: the plain button, lettered "OK", stands in.
    look.buttonFrame = "no_such_button.png";
    ModalMessageBox::setStyle(look);
    ModalMessageBox* box = ModalMessageBox::show("題", "本文");
    // Resetting the style at once keeps this look out of later tests. It also shows that the open
    // box keeps the look it was created with, as the checks below still expect it.
    ModalMessageBox::setStyle(ModalMessageBox::Style());
    ASSERT_NE(box, nullptr);

    const engine::LayerColor* dim = nullptr;
    int titleOutlines = 0;
    for (const auto& child : box->getChildren()) {
        if (auto* layer = dynamic_cast<engine::LayerColor*>(child.get())) dim = layer;
        // Counts title labels in the outline colour. The outline consists of eight such copies,
        // and the white title itself is not among them.
        if (auto* label = dynamic_cast<engine::Label*>(child.get()))
            titleOutlines += label->getString() == "題" && label->getColor() == look.titleOutline;
    }
    ASSERT_NE(dim, nullptr);
    // The alpha of the dim colour becomes the layer's opacity, and the other three channels become
    // its colour.
    EXPECT_EQ(dim->getOpacity(), 180);
    EXPECT_EQ(dim->getColor(), engine::Color3B(10, 20, 30));
    EXPECT_EQ(titleOutlines, 8);
    const std::vector<std::string> texts = labelTexts(box);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "OK"), texts.end());
    harness_.tap(okCentre(box));
    EXPECT_EQ(boxCount(scene_.get()), 0);
}

TEST_F(ModalMessageBoxTest, WorksWhileTheDirectorIsPaused) {
    harness_.director()->pause();
    ModalMessageBox* box = ModalMessageBox::show("停止中", "paused");
    ASSERT_NE(box, nullptr);
    // No frame is stepped before the check, so the release itself closes the box and nothing
    // depends on the paused director.
    harness_.tap(okCentre(box));
    EXPECT_EQ(boxCount(scene_.get()), 0);
}

TEST(ModalMessageBoxNoSceneTest, WithoutARunningSceneItOnlyLogs) {
    engine::Harness harness;
    std::vector<std::string> lines;
    engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    ModalMessageBox::install();
    engine::messageBox("題", "本文");
    // Uninstalling and detaching the sink come before the checks. A failed ASSERT returns at once,
    // and the sink would be left holding a reference to a vector that is gone.
    ModalMessageBox::uninstall();
    engine::setLogSink(nullptr);
    // Guards the access to the second line, which carries the reason the box was not shown.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("no running scene"), std::string::npos) << lines[1];
    // The message is recorded even though nothing could be drawn.
    EXPECT_EQ(engine::MessageBox::recorded().size(), 1u);
    engine::MessageBox::clearRecorded();
}

}  // namespace
