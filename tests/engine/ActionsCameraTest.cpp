// The camera action as the screens use it: a match layer whose view follows
// a batted ball every frame, and a title scene panning to the storey above.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

constexpr Color4B kBallColor(250, 10, 10, 255);
constexpr Color4B kPictureColor(10, 250, 10, 255);
constexpr Color4B kSelectColor(10, 10, 250, 255);

class ActionsCamera : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        harness.runScene(scene);
        harness.step();
        win = harness.director()->getWinSize();
    }

    // Bottom-left corner of the quad drawn last frame in this colour.
    std::optional<Vec2> drawnAt(Color4B color) const {
        for (const auto& batch : harness.lastFrame())
            for (const auto& quad : batch.quads)
                if (quad[0].color == color) return quad[0].position;
        return std::nullopt;
    }

    // Points the camera so that p is at the window centre, as the screens do.
    void lookAt(ActionCamera* camera, Vec2 p) const {
        float dx = p.x - win.width / 2, dy = p.y - win.height / 2;
        camera->setCenter(Vec3(dx, dy, 0));
        camera->setEye(Vec3(dx, dy, 1));
    }

    Harness harness;
    RefPtr<Scene> scene;
    Size win;
};

TEST_F(ActionsCamera, MatchLayerViewFollowsTheBattedBallEveryFrame) {
    RefPtr<Layer> layer = Layer::create();
    scene->addChild(layer);
    RefPtr<LayerColor> ball = LayerColor::create(kBallColor, 10, 10);
    ball->setPosition(win.width / 2, 100);
    layer->addChild(ball, 7, 7);
    // The rating picture is a child of the scene: it stays put while the view moves.
    RefPtr<LayerColor> picture = LayerColor::create(kPictureColor, 20, 20);
    picture->setPosition(150, 240);
    scene->addChild(picture, 10);

    RefPtr<ActionCamera> camera = ActionCamera::create();
    layer->runAction(camera);
    // Like the match layer: follow while the ball is in the upper half and
    // the view would not run more than a window height up.
    bool following = true;
    bool movedThisFrame = false;
    layer->schedule(
        [&](float) {
            movedThisFrame = false;
            if (!following) return;
            Vec2 p = ball->getPosition();
            if (p.y < win.height / 2 || p.y - win.height / 2 > win.height) return;
            lookAt(camera.get(), p);
            movedThisFrame = true;
        },
        0, "follow");
    const float flight = 1.5f;
    const Vec2 rise(0, 2.2f * win.height);
    ball->runAction(MoveBy::create(flight, rise));
    const float perFrame = rise.y / flight / 60;

    int followedFrames = 0;
    for (int f = 0; f < 100; ++f) {
        harness.step();
        std::optional<Vec2> drawn = drawnAt(kBallColor);
        ASSERT_TRUE(drawn) << "frame " << f;
        const Vec2 shift = layer->getCameraCenter();
        // Whatever the camera does, the ball is drawn where the view puts it,
        // and touches map through the same shift.
        EXPECT_TRUE(drawn->equals(ball->getPosition() - shift, 1e-2f)) << "frame " << f;
        EXPECT_TRUE(ball->convertToWorldSpace(Vec2::zero()).equals(*drawn, 1e-2f));
        if (movedThisFrame) {
            ++followedFrames;
            // The follow runs before this frame's move, so it trails by at most one frame's travel.
            EXPECT_NEAR(drawn->y, win.height / 2, perFrame + 1e-2f) << "frame " << f;
        }
        ASSERT_EQ(drawnAt(kPictureColor).value_or(Vec2(-1, -1)), Vec2(150, 240)) << "frame " << f;
    }
    EXPECT_GT(followedFrames, 30);
    EXPECT_LE(layer->getCameraCenter().y, win.height) << "the view stops a window height up";
    EXPECT_GT(drawnAt(kBallColor)->y, win.height) << "and the ball flies on out of view";

    // The next pitch stops everything on the layer, then puts the view back at rest.
    following = false;
    layer->stopAllActions();
    lookAt(camera.get(), Vec2(win.width / 2, win.height / 2));
    ball->setPosition(win.width / 2, 455);
    harness.step();
    EXPECT_EQ(layer->getCameraCenter(), Vec2::zero());
    EXPECT_TRUE(drawnAt(kBallColor)->equals(Vec2(win.width / 2, 455)));
}

TEST_F(ActionsCamera, TitlePansUpToTheSelectStoreyAndBack) {
    RefPtr<LayerColor> select = LayerColor::create(kSelectColor, win.width, win.height);
    select->setPosition(0, win.height - 0.5f);
    scene->addChild(select, 1, 1);

    RefPtr<ActionCamera> camera = ActionCamera::create();
    camera->startWithTarget(scene.get());
    scene->runAction(camera);
    harness.step(2);
    EXPECT_EQ(scene->getNumberOfRunningActions(), 0u) << "a camera is done after its single step";
    EXPECT_EQ(camera->getViewNode(), scene.get());

    lookAt(camera.get(), Vec2(win.width / 2, win.height * 1.5f));
    EXPECT_EQ(camera->getCenter(), Vec3(0, win.height, 0));
    EXPECT_EQ(camera->getEye(), Vec3(0, win.height, 1));
    harness.step();
    EXPECT_TRUE(drawnAt(kSelectColor)->equals(Vec2(0, -0.5f)));
    // A tap near the bottom of the screen lands near the bottom of the select layer.
    EXPECT_TRUE(select->convertToNodeSpace(Vec2(10, 10)).equals(Vec2(10, 10.5f)));

    lookAt(camera.get(), Vec2(win.width / 2, win.height / 2));
    harness.step();
    EXPECT_TRUE(drawnAt(kSelectColor)->equals(Vec2(0, win.height - 0.5f)));
}

TEST_F(ActionsCamera, CentreSetBeforeStartingAppliesWhenStartedAndClonesAreUnbound) {
    RefPtr<Layer> layer = Layer::create();
    scene->addChild(layer);
    RefPtr<ActionCamera> camera = ActionCamera::create();
    camera->setCenter(Vec3(12, 34, 0));
    EXPECT_EQ(layer->getCameraCenter(), Vec2::zero()) << "no node yet";
    EXPECT_EQ(camera->getViewNode(), nullptr);

    RefPtr<Action> copy = camera->clone();
    auto* twin = dynamic_cast<ActionCamera*>(copy.get());
    ASSERT_TRUE(twin);
    EXPECT_EQ(twin->getCenter(), Vec3(12, 34, 0));

    layer->runAction(camera);
    EXPECT_EQ(layer->getCameraCenter(), Vec2(12, 34));
    twin->setCenter(Vec3(-5, -6, 0));
    EXPECT_EQ(layer->getCameraCenter(), Vec2(12, 34)) << "the clone steers nothing until started";

    RefPtr<Layer> other = Layer::create();
    scene->addChild(other);
    other->runAction(retained(twin));
    EXPECT_EQ(other->getCameraCenter(), Vec2(-5, -6));
    EXPECT_EQ(layer->getCameraCenter(), Vec2(12, 34));
}

}  // namespace
