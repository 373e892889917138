/*
 * Checks how a view fits a 320x480 design onto frames of other shapes, and how frame pixels turn
 * into design points. The policy and the frame size together decide the scales, the final design
 * size and the visible part, and the point conversion then depends on those results.
 */
#include <gtest/gtest.h>

#include "engine/platform/GLView.h"

using namespace engine;

TEST(GLView, ResolutionPoliciesMapTheDesignOntoTheFrame) {
    struct Case {
        const char* name;
        Size frame;
        ResolutionPolicy policy;
        Size design;
        float scaleX, scaleY;
        Size visible;
        Vec2 visibleOrigin;
    };
    // The two candidate scales for a 640x1136 frame are 640 / 320 = 2 and 1136 / 480 = 2.3667.
    // Fixed width takes the first and grows the design height to 1136 / 2 = 568; fixed height
    // takes the second and cuts the width to 640 / 2.3667 = 270.42. Show all takes the smaller, no
    // border the larger, which hides (320 - 270.42) / 2 = 24.79 points on each side.
    const Case cases[] = {
        {"fixed width, tall phone",
         {640, 1136},
         ResolutionPolicy::FixedWidth,
         {320, 568},
         2,
         2,
         {320, 568},
         {0, 0}},
        {"fixed width, 4:3 tablet",
         {768, 1024},
         ResolutionPolicy::FixedWidth,
         {320, 426.6667f},
         2.4f,
         2.4f,
         {320, 426.6667f},
         {0, 0}},
        {"fixed height",
         {640, 1136},
         ResolutionPolicy::FixedHeight,
         {270.4225f, 480},
         2.3666667f,
         2.3666667f,
         {270.4225f, 480},
         {0, 0}},
        {"exact fit stretches",
         {640, 1136},
         ResolutionPolicy::ExactFit,
         {320, 480},
         2,
         2.3666667f,
         {320, 480},
         {0, 0}},
        {"show all letterboxes",
         {640, 1136},
         ResolutionPolicy::ShowAll,
         {320, 480},
         2,
         2,
         {320, 480},
         {0, 0}},
        {"no border crops",
         {640, 1136},
         ResolutionPolicy::NoBorder,
         {320, 480},
         2.3666667f,
         2.3666667f,
         {270.4225f, 480},
         {24.7887f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GLView view("Game", c.frame);
        view.setDesignResolutionSize(320, 480, c.policy);
        EXPECT_NEAR(view.getDesignResolutionSize().width, c.design.width, 1e-3);
        EXPECT_NEAR(view.getDesignResolutionSize().height, c.design.height, 1e-3);
        EXPECT_NEAR(view.getScaleX(), c.scaleX, 1e-4);
        EXPECT_NEAR(view.getScaleY(), c.scaleY, 1e-4);
        EXPECT_NEAR(view.getVisibleSize().width, c.visible.width, 1e-3);
        EXPECT_NEAR(view.getVisibleSize().height, c.visible.height, 1e-3);
        EXPECT_TRUE(view.getVisibleOrigin().equals(c.visibleOrigin, 1e-3f));
    }
}

TEST(GLView, FramePixelsConvertToDesignPointsWithYUp) {
    GLView view("Game", {640, 1136});
    view.setDesignResolutionSize(320, 480, ResolutionPolicy::FixedWidth);
    EXPECT_TRUE(view.frameToDesign(Vec2(0, 0)).equals(Vec2(0, 568)));
    EXPECT_TRUE(view.frameToDesign(Vec2(640, 1136)).equals(Vec2(320, 0)));
    // Frame y runs down from the top: 100 / 2 = 50 and (1136 - 1000) / 2 = 68.
    EXPECT_TRUE(view.frameToDesign(Vec2(100, 1000)).equals(Vec2(50, 68)));

    // Letterboxed: the bars sit outside the design rectangle.
    view.setDesignResolutionSize(320, 480, ResolutionPolicy::ShowAll);
    // At scale 2 the design is 960 pixels tall, which leaves 88 pixels above and below it.
    float bar = (1136 - 960) / 2.0f;
    EXPECT_TRUE(view.frameToDesign(Vec2(0, bar)).equals(Vec2(0, 480)));
    EXPECT_TRUE(view.frameToDesign(Vec2(640, 1136 - bar)).equals(Vec2(320, 0)));

    // A new frame size re-applies the policy.
    view.setDesignResolutionSize(320, 480, ResolutionPolicy::FixedWidth);
    view.setFrameSize({1080, 1920});
    // The scale is now 1080 / 320 = 3.375, and 1920 / 3.375 = 568.8889.
    EXPECT_NEAR(view.getDesignResolutionSize().height, 568.8889f, 1e-3);
    EXPECT_TRUE(view.frameToDesign(Vec2(540, 960)).equals(Vec2(160, 284.4444f), 1e-3f));
}
