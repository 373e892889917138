// A desktop window resized after launch keeps the game's shape: the screens
// laid out for the launch window are drawn whole, scaled to fit, with a
// drawn border in the rest; every button stays on screen and a click on it,
// mapped from window pixels, presses it. With STROVELLE_SHAPES_OUT set, the
// pictures are kept there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "SelectLayer.h"
#include "TitleLayer.h"
#include "e2e/PictureChecks.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Menu.h"
#include "game/ScreenWorld.h"

namespace {

struct Resize {
    const char* name;
    int width, height;
};

void PrintTo(const Resize& resize, std::ostream* out) { *out << resize.name; }

// One GL surface large enough for every frame below; each frame draws into its corner.
constexpr int kSurface = 960;
const Resize kResizes[] = {
    {"tall", 360, 900},
    {"wide", 900, 500},
    {"small", 333, 517},
    {"square", 700, 700},
};

class ResizedWindowTest : public ScreenWorld, public ::testing::WithParamInterface<Resize> {
protected:
    void SetUp() override {
        std::string error;
        context_ = engine::GLContext::create(kSurface, kSurface, &error);
        if (!context_) GTEST_SKIP() << "no GL context: " << error;
        auto backend = engine::GLRenderBackend::create();
        ASSERT_NE(backend, nullptr);
        gl_ = backend.get();
        glRenderer_ = std::make_unique<engine::Renderer>(std::move(backend));
    }

    void TearDown() override {
        stop();
        glRenderer_.reset();
        context_.reset();
    }

    engine::RefPtr<engine::Image> draw() {
        engine::RefPtr<engine::Image> image = engine::Image::create();
        EXPECT_TRUE(gl_->captureNextFrame([&](std::vector<uint8_t> rgba, int w, int h) {
            image->initWithRawData(std::move(rgba), w, h, true);
        }));
        harness->director()->drawScene(*glRenderer_);
        return image;
    }

    // A design point to the window pixel that shows it (origin top left).
    engine::Vec2 pixelOf(engine::Vec2 design) const {
        engine::GLView* view = harness->view();
        const engine::Vec2 margin = view->getLetterboxMargin();
        const float k = view->getScaleX();
        const float drawnHeight = view->getDesignResolutionSize().height + 2 * margin.y;
        return engine::Vec2((design.x + margin.x) * k, (drawnHeight - design.y - margin.y) * k);
    }

    // Where a button is, in window pixels.
    engine::Rect pixelBox(const engine::Node* node) const {
        const engine::Size size = node->getContentSize();
        const engine::Vec2 a = pixelOf(node->convertToWorldSpace(engine::Vec2(0, 0)));
        const engine::Vec2 b = pixelOf(node->convertToWorldSpace(engine::Vec2(size.width, size.height)));
        return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    }

    std::unique_ptr<engine::GLContext> context_;
    engine::GLRenderBackend* gl_ = nullptr;
    std::unique_ptr<engine::Renderer> glRenderer_;
};

TEST_P(ResizedWindowTest, TheTitleIsDrawnWholeInsideABorderAndItsButtonsAnswerClicks) {
    const Resize& resize = GetParam();
    launch(portrait(360, 640));
    settle(1.5f);
    auto* title = runningAs<TitleLayer>();
    ASSERT_NE(title, nullptr);
    const engine::Size design = harness->director()->getWinSize();

    engine::GLView* view = harness->view();
    view->resizeKeepingDesign(engine::Size(float(resize.width), float(resize.height)));
    harness->step();
    // The layout is the launch window's, whatever the new frame.
    EXPECT_EQ(harness->director()->getWinSize(), design);
    const engine::Size box = view->getDesignBoxInFrame();
    EXPECT_NEAR(box.width / box.height, design.width / design.height, 0.01f);

    engine::RefPtr<engine::Image> image = draw();
    ASSERT_EQ(image->getWidth(), resize.width);
    if (const char* out = std::getenv("STROVELLE_SHAPES_OUT")) {
        EXPECT_TRUE(image->saveToFile(std::string(out) + "/window-" + resize.name + ".png"));
    }
    const picture::Undrawn undrawn = picture::findUndrawn(*image);
    EXPECT_TRUE(undrawn.rows.empty()) << "undrawn rows " << picture::describe(undrawn.rows);
    EXPECT_TRUE(undrawn.columns.empty()) << "undrawn columns " << picture::describe(undrawn.columns);

    // The border is drawn over whatever the title holds beyond its window
    // (the stage list above it): the middle of each band is border colour.
    const engine::Vec2 margin = view->getLetterboxMargin() * view->getScaleX();
    ASSERT_TRUE(margin.x >= 2 || margin.y >= 2) << "this size should leave a border";
    const uint32_t border = 0x161C30FF;
    if (margin.y >= 2) {
        EXPECT_EQ(image->pixelAt(resize.width / 2, int(margin.y / 2)), border) << "above the game";
        EXPECT_EQ(image->pixelAt(resize.width / 2, resize.height - 1 - int(margin.y / 2)), border) << "below";
    }
    if (margin.x >= 2) {
        EXPECT_EQ(image->pixelAt(int(margin.x / 2), resize.height / 2), border) << "left of the game";
        EXPECT_EQ(image->pixelAt(resize.width - 1 - int(margin.x / 2), resize.height / 2), border) << "right";
    }

    // Every button of the title lies inside the window.
    const engine::Rect window(0, 0, float(resize.width), float(resize.height));
    for (int menuTag : {TitleLayer::kTagStartMenu, TitleLayer::kTagHouseAdMenu, TitleLayer::kTagTopMenu}) {
        auto* menu = title->getChildByTag(menuTag);
        ASSERT_NE(menu, nullptr);
        for (const auto& item : menu->getChildren()) {
            const engine::Rect at = pixelBox(item.get());
            EXPECT_TRUE(window.containsPoint(at.origin) &&
                        window.containsPoint(at.origin + engine::Vec2(at.size.width, at.size.height)))
                << "menu " << menuTag << " item " << item->getTag() << " at " << at.origin.x << ","
                << at.origin.y;
        }
    }

    // A click on the start button, in window pixels, starts the intro.
    auto* start = title->getChildByTag(TitleLayer::kTagStartMenu)->getChildByTag(TitleLayer::kTagStartButton);
    const engine::Rect startBox = pixelBox(start);
    const engine::Vec2 click(startBox.getMidX(), startBox.getMidY());
    harness->tap(view->frameToDesign(click));
    harness->step();
    EXPECT_EQ(effectsPlayed("SE_Button2.mp3"), 1u);
    auto* menu = dynamic_cast<engine::Menu*>(title->getChildByTag(TitleLayer::kTagStartMenu));
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->isEnabled()) << "the start button was not pressed";
}

INSTANTIATE_TEST_SUITE_P(Windows, ResizedWindowTest, ::testing::ValuesIn(kResizes),
                         [](const ::testing::TestParamInfo<Resize>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
