// Every screen and the match on every phone shape from 3:4 to 9:21, played
// through real taps and drawn through the real GL backend at the phone's own
// pixel size: no row or column of a picture is left undrawn, and the batted
// ball is inside the window where it lands. The frames are played on the null
// backend (fast) and only the pictures taken are drawn with GL.
//
// With STROVELLE_SHAPES_OUT set, the pictures are written there
// (scripts/shapes-screens.sh writes docs/screens/shapes/).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "BallSprite.h"
#include "ClearLayer.h"
#include "EnemySprite.h"
#include "GameKeys.h"
#include "GameLayer.h"
#include "GameScene.h"
#include "PauseLayer.h"
#include "PrivateUserDefault.h"
#include "SelectItemLayer.h"
#include "SelectLayer.h"
#include "TitleLayer.h"
#include "Utils/MenuItemSpriteFrame.h"
#include "e2e/PictureChecks.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/sprites/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "game/ScreenWorld.h"

namespace {

struct Shape {
    const char* name;
    int width, height;
};

void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.name; }

const Shape kShapes[] = {
    {"3x4", 480, 640},  {"2x3", 320, 480},  {"9x16", 360, 640},        {"9x19.5", 360, 780},
    {"9x20", 360, 800}, {"9x21", 360, 840}, {"1080x2400", 1080, 2400},
};

// The big phone's pictures are kept at half size; the checks see every pixel.
engine::RefPtr<engine::Image> halved(const engine::Image& image) {
    const int w = image.getWidth() / 2, h = image.getHeight() / 2;
    std::vector<uint8_t> out(size_t(w) * h * 4);
    const std::vector<uint8_t>& in = image.getData();
    const int stride = image.getWidth() * 4;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                const size_t at = size_t(2 * y) * stride + size_t(2 * x) * 4 + c;
                out[(size_t(y) * w + x) * 4 + c] =
                    uint8_t((in[at] + in[at + 4] + in[at + stride] + in[at + stride + 4] + 2) / 4);
            }
    engine::RefPtr<engine::Image> small = engine::Image::create();
    small->initWithRawData(std::move(out), w, h, true);
    return small;
}

TEST(PictureChecks, FindTheRowsAndColumnsLeftBlack) {
    // 4 x 3, all drawn but row 1 and column 2; one dark but drawn pixel stays drawn.
    std::vector<uint8_t> rgba(4 * 3 * 4, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            uint8_t* p = &rgba[(size_t(y) * 4 + x) * 4];
            const bool black = y == 1 || x == 2;
            p[0] = black ? 0 : 200, p[1] = black ? 0 : 90, p[2] = black ? 0 : 40, p[3] = 255;
        }
    rgba[(0 * 4 + 2) * 4 + 2] = 11;  // the night sky under a dim
    engine::RefPtr<engine::Image> image = engine::Image::create();
    ASSERT_TRUE(image->initWithRawData(std::move(rgba), 4, 3, true));
    const picture::Undrawn found = picture::findUndrawn(*image);
    EXPECT_EQ(found.rows, std::vector<int>{1});
    EXPECT_EQ(found.columns, std::vector<int>{});
}

class ShapesTest : public ScreenWorld, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        const Shape& shape = GetParam();
        std::string error;
        context_ = engine::GLContext::create(shape.width, shape.height, &error);
        if (!context_) GTEST_SKIP() << "no GL context: " << error;
        auto backend = engine::GLRenderBackend::create();
        ASSERT_NE(backend, nullptr);
        gl_ = backend.get();
        glRenderer_ = std::make_unique<engine::Renderer>(std::move(backend));
        if (const char* out = std::getenv("STROVELLE_SHAPES_OUT")) {
            outDir_ = out;
            std::filesystem::create_directories(outDir_);
        }
    }

    void TearDown() override {
        // Textures let go of their GL names while the context still exists.
        stop();
        glRenderer_.reset();
        context_.reset();
    }

    TitleLayer* title() const { return runningAs<TitleLayer>(); }
    SelectLayer* select() const { return title() ? title()->getSelectLayer() : nullptr; }
    GameScene* match() const { return runningAs<GameScene>(); }
    float winWidth() const { return harness->director()->getWinSize().width; }
    float winHeight() const { return harness->director()->getWinSize().height; }

    engine::MenuItem* stageButton(int stage) const {
        for (const auto& child : select()->getStageList()->getChildren())
            if (auto* menu = dynamic_cast<engine::Menu*>(child.get()))
                for (const auto& item : menu->getChildren())
                    if (item->getTag() == stage) return dynamic_cast<engine::MenuItem*>(item.get());
        return nullptr;
    }
    engine::MenuItem* loadingPlayButton() const {
        auto* loading = select()->getChildByTag(SelectLayer::kTagLoading);
        auto* menu = loading ? loading->getChildByTag(9) : nullptr;
        return menu ? dynamic_cast<engine::MenuItem*>(menu->getChildByTag(10)) : nullptr;
    }

    // Draws the running scene with GL at the phone's size, checks it and keeps it.
    void shoot(const std::string& screen) {
        SCOPED_TRACE(screen);
        const Shape& shape = GetParam();
        engine::RefPtr<engine::Image> image = engine::Image::create();
        ASSERT_TRUE(gl_->captureNextFrame([&](std::vector<uint8_t> rgba, int w, int h) {
            image->initWithRawData(std::move(rgba), w, h, true);
        }));
        harness->director()->drawScene(*glRenderer_);
        ASSERT_EQ(image->getWidth(), shape.width);
        ASSERT_EQ(image->getHeight(), shape.height);

        const picture::Undrawn undrawn = picture::findUndrawn(*image);
        EXPECT_TRUE(undrawn.rows.empty())
            << shape.name << " " << screen << ": undrawn rows " << picture::describe(undrawn.rows);
        EXPECT_TRUE(undrawn.columns.empty())
            << shape.name << " " << screen << ": undrawn columns " << picture::describe(undrawn.columns);
        ++shots_;
        if (outDir_.empty()) return;
        engine::RefPtr<engine::Image> kept = shape.width > 720 ? halved(*image) : image;
        const std::string path = outDir_ + "/" + shape.name + "-" + screen + ".png";
        EXPECT_TRUE(kept->saveToFile(path)) << path;
    }

    bool stepUntil(const std::function<bool()>& done, float seconds) {
        return harness->stepUntil(done, engine::Harness::framesFor(seconds));
    }

    // Taps when the pitch is in the zone's band; answers whether it connected.
    bool hitInZone(int zone) {
        GameLayer* layer = match()->getGameLayer();
        if (!stepUntil([=] { return layer->getIsTap() && layer->getBallSprite()->getTag() == zone; }, 12))
            return false;
        harness->tap(engine::Vec2(winWidth() / 2, 100));
        harness->step();
        return layer->getIsSwing();
    }

    SelectItemLayer* itemChance() const { return match()->getGameLayer()->getItemChance(); }

    // Where the ball is in the window, the match camera included.
    engine::Vec2 ballOnScreen() const {
        BallSprite* ball = match()->getGameLayer()->getBallSprite();
        return ball->getParent()->convertToWorldSpace(ball->getPosition());
    }

    std::unique_ptr<engine::GLContext> context_;
    engine::GLRenderBackend* gl_ = nullptr;
    std::unique_ptr<engine::Renderer> glRenderer_;
    std::string outDir_;
    int shots_ = 0;
};

TEST_P(ShapesTest, EveryScreenIsDrawnEdgeToEdgeAndTheBatHitLandsInView) {
    engine::Harness::Options options = portrait(float(GetParam().width), float(GetParam().height));
    options.finishLoadsBetweenFrames = true;
    launch(options);
    // Seeded, so the sparks and the pitches, and with them the kept pictures, are the same every run.
    auto generator = std::make_shared<std::mt19937>(29);
    harness->setRandom([generator] { return uint32_t((*generator)()); },
                       [generator] { return long((*generator)() >> 1); });
    // Enough gems that the win opens the item chance; the diamond tutorial already seen.
    PrivateUserDefault::setNumberGem(19);
    store()->setBoolForKey(GameKeys::kIsTutDiamond, true);
    settle(1.5f);
    ASSERT_NE(title(), nullptr);
    shoot("title");

    auto* startMenu = title()->getChildByTag(TitleLayer::kTagStartMenu);
    ASSERT_NE(startMenu, nullptr);
    tapOn(startMenu->getChildByTag(TitleLayer::kTagStartButton));
    settle(2.2f);
    shoot("stages");

    tapOn(stageButton(0));
    harness->advance(0.3f);
    ASSERT_NE(loadingPlayButton(), nullptr);
    shoot("loading");
    ASSERT_TRUE(stepUntil([this] { return loadingPlayButton()->isEnabled(); }, 5));
    tapOn(loadingPlayButton());
    // The second match: the first one's tutorial holds the ball for the player.
    data()->setMatchByStage(1, 0);
    select()->createSelect2(0);
    settle(0.8f);
    shoot("detail");

    tapOn(select()->getPlayButton());
    settle(1.0f);
    ASSERT_NE(match(), nullptr);
    GameLayer* layer = match()->getGameLayer();
    const float pitcherY = layer->getEnemySprite()->getPositionY();
    ASSERT_TRUE(stepUntil(
        [&] {
            BallSprite* ball = layer->getBallSprite();
            return ball->isVisible() && ball->getPositionY() < pitcherY - 40;
        },
        8));
    shoot("throw");

    // A perfect hit to the centre, then a late one to the right and an early
    // one to the left. Each lands in view: the camera follows every hit that
    // does not decide the match (the one that does is left to fly, and the
    // popup follows it).
    BallSprite* ball = layer->getBallSprite();
    int checked = 0;
    for (const int zone : {3, 5, 1}) {
        SCOPED_TRACE(testing::Message() << "zone " << zone);
        ASSERT_TRUE(stepUntil([&] { return layer->getIsTap(); }, 6));
        ASSERT_TRUE(hitInZone(zone));
        // The ball hides its shadow on landing, just before it reports it.
        ASSERT_TRUE(
            stepUntil([&] { return layer->getIsReturn() && !ball->getShadowSprite()->isVisible(); }, 8));
        if (layer->getIsGameOver()) break;
        const engine::Vec2 landed = ballOnScreen();
        EXPECT_GE(landed.x, 0);
        EXPECT_LE(landed.x, winWidth());
        EXPECT_GE(landed.y, 0);
        EXPECT_LE(landed.y, winHeight()) << "the ball lands above the view";
        ++checked;
        if (zone == 3) shoot("landing");
    }
    EXPECT_GE(checked, 2) << "the centre and the right were not both seen landing";
    // Perfect hits until the gauge is empty and the popup is up.
    for (int pitch = 0; pitch < 4 && !layer->getPopup(); ++pitch) {
        ASSERT_TRUE(stepUntil(
            [&] { return layer->getPopup() || (layer->getIsTap() && !layer->getIsGameOver()); }, 8));
        if (!layer->getPopup()) {
            ASSERT_TRUE(hitInZone(3));
        }
    }
    ASSERT_TRUE(stepUntil([&] { return layer->getPopup() != nullptr; }, 8));
    harness->advance(1.4f);
    shoot("popup");
    ASSERT_TRUE(stepUntil([&] { return itemChance() != nullptr; }, 8));
    harness->advance(1.0f);
    shoot("chance");

    // The last match of the stage won: the stage-clear screen.
    data()->setMatchByStage(4, 0);
    data()->nextMatch();
    match()->gameEnd(true);
    settle(2.5f);
    ASSERT_NE(dynamic_cast<ClearLayer*>(running()->getChildByTag(1)), nullptr);
    shoot("result");
    EXPECT_EQ(shots_, 9);
}

INSTANTIATE_TEST_SUITE_P(Phones, ShapesTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == '.') c = '_';
                             return "shape_" + name;
                         });

}  // namespace
