/*
 * Tests the harness that other engine tests step frame by frame: time becomes whole frames, a tap
 * becomes two touch events, and replaced clocks and random sources end with the harness. Work from
 * other threads and image loads is followed to the frame on which it arrives. The director's frame
 * count serves as the clock in several of these checks.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/platform/RandomSource.h"
#include "engine/platform/WallClock.h"
#include "engine/sprites/TextureCache.h"
#include "engine/testing/Harness.h"

using namespace engine;

TEST(Harness, AdvanceRoundsUpToWholeFrames) {
    struct Case {
        float seconds;
        int frames;
    };
    // At 60 frames a second 1.01 s is 60.6 frames and rounds up to 61, while an exact 1/60 s must
    // not spill into a second frame.
    const Case cases[] = {{0, 0},     {1.0f / 60, 1}, {0.001f, 1}, {0.5f, 30},
                          {1.0f, 60}, {1.01f, 61},    {2.25f, 135}};
    for (const Case& c : cases) {
        Harness h;
        h.advance(c.seconds);
        EXPECT_EQ(h.director()->getTotalFrames(), static_cast<uint64_t>(c.frames)) << c.seconds << " s";
    }
}

TEST(Harness, TapIsADownAndAnUpOneFrameApart) {
    Harness h;
    auto scene = Scene::create();
    h.runScene(scene);
    std::vector<uint64_t> frames;
    auto l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        frames.push_back(h.director()->getTotalFrames());
        // Answering true claims the touch; without that the listener would get no end event and
        // only one frame would be recorded.
        return t->getLocation() == Vec2(12, 34);
    };
    l->onTouchEnded = [&](Touch*, Event*) { frames.push_back(h.director()->getTotalFrames()); };
    h.director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, scene.get());
    h.tap(Vec2(12, 34));
    EXPECT_EQ(frames, (std::vector<uint64_t>{0, 1}));
}

TEST(Harness, EachHarnessStartsFromAFreshDirectorAndRestoresTheSeams) {
    {
        Harness h;
        h.runScene(Scene::create());
        h.setRandom([] { return 7u; }, [] { return 11L; });
        h.setClock([] { return 1000; });
        EXPECT_EQ(random32(), 7u);
        EXPECT_EQ(random48(), 11L);
        EXPECT_EQ(wallClockSeconds(), 1000);
    }
    // The first harness has left its block by now, so its destructor has run before this one is
    // built.
    Harness h({{1080, 1920}, {320, 480}, ResolutionPolicy::FixedWidth, 2.0f});
    EXPECT_EQ(h.director()->getRunningScene(), nullptr);
    EXPECT_EQ(h.director()->getTotalFrames(), 0u);
    EXPECT_NEAR(h.director()->getWinSize().height, 568.8889f, 1e-3);
    EXPECT_GT(wallClockSeconds(), 1600000000) << "the system clock is back";
    // 32 system draws all equal to the test value would be astronomically unlikely.
    bool sawOther = false;
    for (int i = 0; i < 32 && !sawOther; ++i) sawOther = random32() != 7u;
    EXPECT_TRUE(sawOther);
    long r = random48();
    EXPECT_GE(r, 0);
    EXPECT_LT(r, 1L << 31);
}

TEST(Harness, StepUntilWaitsForWorkPostedFromAnotherThread) {
    Harness h;
    bool arrived = false;
    std::thread worker([&] { h.director()->performInMainThread([&] { arrived = true; }); });
    // Joining first means the work is already posted when stepping starts, so the frame count
    // below does not depend on thread timing.
    worker.join();
    EXPECT_TRUE(h.stepUntil([&] { return arrived; }, 10));
    EXPECT_EQ(h.director()->getTotalFrames(), 1u) << "it arrives at the start of the first frame";

    int frames = 0;
    // The condition cannot hold within 5 frames, so the limit ends the wait: 1 earlier frame + 5 =
    // 6.
    EXPECT_FALSE(h.stepUntil([&] { return ++frames > 100; }, 5));
    EXPECT_EQ(h.director()->getTotalFrames(), 6u);
}

TEST(HarnessLoads, FinishingLoadsBetweenFramesCompletesThemOnTheNextFrame) {
    // Decoding this picture takes far longer than a frame of an empty scene,
    // so without the wait the call-back would come many frames later.
    const std::string path = std::string(STROVELLE_TEST_DATA_DIR) + "/sprites/large.png";
    engine::Harness::Options options;
    options.finishLoadsBetweenFrames = true;
    engine::Harness harness(options);
    std::vector<int> loadedOnFrame;
    int frame = 0;
    auto* textures = harness.director()->getTextureCache();
    for (int i = 0; i < 3; ++i) {
        // The call-back captures the loop's frame counter by reference, so it records the step
        // during which it runs, not the one when the load was asked for.
        textures->addImageAsync(path, [&](engine::Texture2D* texture) {
            EXPECT_NE(texture, nullptr);
            loadedOnFrame.push_back(frame);
        });
    }
    for (frame = 1; frame <= 3; ++frame) harness.step();
    EXPECT_EQ(loadedOnFrame, (std::vector<int>{1, 1, 1}));
}
