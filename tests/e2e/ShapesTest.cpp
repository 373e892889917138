// Every screen and the match on every phone shape from 3:4 to 9:21, played
// through real taps and drawn through the real GL backend at the phone's own
// pixel size: no row or column of a picture is left undrawn, and the batted
// ball is inside the window where it lands. The frames are played on the null
// backend (fast) and only the pictures taken are drawn with GL.
//
// With STROVELLE_SHAPES_OUT set, the pictures are written there
// (scripts/shapes-screens.sh writes docs/screens/shapes/).
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Autoplay/TapOutput.h"
#include "BallSprite.h"
#include "ClearLayer.h"
#include "EnemySprite.h"
#include "GameKeys.h"
#include "GameLayer.h"
#include "GameScene.h"
#include "ModalLayer.h"
#include "PauseLayer.h"
#include "PlayerSprite.h"
#include "PrivateUserDefault.h"
#include "SelectItemLayer.h"
#include "SelectLayer.h"
#include "TitleLayer.h"
#include "Utils/MenuItemSpriteFrame.h"
#include "e2e/PictureChecks.h"
#include "engine/io/FileUtils.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/sprites/Image.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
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

// ---- Where the buttons are: the boxes the player sees, from the running scene graph.

struct Box {
    std::string what;
    engine::Rect rect;  // window points
};

engine::Rect worldBox(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const engine::Vec2 corners[] = {
        node->convertToWorldSpace({0, 0}), node->convertToWorldSpace({size.width, 0}),
        node->convertToWorldSpace({0, size.height}), node->convertToWorldSpace({size.width, size.height})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const engine::Vec2& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    return engine::Rect(x0, y0, x1 - x0, y1 - y0);
}

// Children in the order they are drawn (by z, then by when they were added).
std::vector<engine::Node*> drawOrder(const engine::Node* node) {
    std::vector<engine::Node*> kids;
    for (const auto& child : node->getChildren())
        if (child) kids.push_back(child.get());
    std::stable_sort(kids.begin(), kids.end(), [](const engine::Node* a, const engine::Node* b) {
        return a->getLocalZOrder() < b->getLocalZOrder();
    });
    return kids;
}

// The overlay in view drawn last: only its buttons can be pressed while it is up.
const engine::Node* topOverlay(const engine::Node* node, const engine::Rect& window) {
    const engine::Node* found = nullptr;
    for (engine::Node* child : drawOrder(node)) {
        if (!child->isVisible()) continue;
        const engine::Rect box = worldBox(child);
        if (dynamic_cast<ModalLayer*>(child) && window.containsPoint({box.getMidX(), box.getMidY()}))
            found = child;
        if (const engine::Node* deeper = topOverlay(child, window)) found = deeper;
    }
    return found;
}

void collectButtons(const engine::Node* node, const std::string& path, std::vector<Box>& out) {
    for (engine::Node* child : drawOrder(node)) {
        if (!child->isVisible()) continue;
        const std::string name = path + "/" + std::to_string(child->getTag());
        if (auto* item = dynamic_cast<engine::MenuItem*>(child)) {
            // A toggle's pictures are items inside an item: the outer one is the button.
            out.push_back({name, worldBox(item)});
            continue;
        }
        collectButtons(child, name, out);
    }
}

bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    // Edges that touch are not an overlap; a tenth of a point is rounding.
    constexpr float kSlack = 0.1f;
    return a.getMinX() + kSlack < b.getMaxX() && b.getMinX() + kSlack < a.getMaxX() &&
           a.getMinY() + kSlack < b.getMaxY() && b.getMinY() + kSlack < a.getMaxY();
}

std::string describe(const engine::Rect& r) {
    std::ostringstream s;
    s << "(" << r.getMinX() << ", " << r.getMinY() << ")-(" << r.getMaxX() << ", " << r.getMaxY() << ")";
    return s.str();
}

// Buttons that can be pressed on the screen in view: none covers another or
// the match's readouts, and none reaches past the window's edge. A button
// wholly outside the window belongs to the other storey of the title.
void expectButtonsApartAndInside(const engine::Node* scene, const engine::Size& win,
                                 const std::vector<Box>& readouts) {
    const engine::Rect window(0, 0, win.width, win.height);
    const engine::Node* overlay = topOverlay(scene, window);
    std::vector<Box> buttons;
    collectButtons(overlay ? overlay : scene, "", buttons);
    std::vector<Box> shown;
    for (const Box& b : buttons) {
        if (!overlaps(b.rect, window)) continue;
        EXPECT_TRUE(b.rect.getMinX() >= -0.1f && b.rect.getMinY() >= -0.1f &&
                    b.rect.getMaxX() <= win.width + 0.1f && b.rect.getMaxY() <= win.height + 0.1f)
            << "button " << b.what << " " << describe(b.rect) << " reaches past the window " << win.width
            << "x" << win.height;
        shown.push_back(b);
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(overlaps(shown[i].rect, shown[j].rect))
                << "buttons " << shown[i].what << " " << describe(shown[i].rect) << " and " << shown[j].what
                << " " << describe(shown[j].rect) << " overlap";
        if (overlay) continue;
        for (const Box& r : readouts)
            EXPECT_FALSE(overlaps(shown[i].rect, r.rect))
                << "button " << shown[i].what << " " << describe(shown[i].rect) << " covers the " << r.what
                << " " << describe(r.rect);
    }
    EXPECT_FALSE(shown.empty()) << "no button in view";
}

// The drawn part of a sprite (its pixels of more than 40 % cover) in window
// points, read from its sheet's picture: the frames are padded for their poses.
engine::Rect drawnBox(const engine::Sprite* sprite, const std::string& sheetPicture) {
    const engine::SpriteFrame* frame = sprite->getSpriteFrame();
    engine::RefPtr<engine::Image> sheet = engine::Image::create();
    const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(sheetPicture);
    if (!frame || frame->isRotated() || !sheet->initWithImageFile(path)) return engine::Rect();
    const engine::Rect r = frame->getRectInPixels();
    const std::vector<uint8_t>& rgba = sheet->getData();
    int x0 = INT32_MAX, y0 = INT32_MAX, x1 = -1, y1 = -1;
    for (int y = int(r.getMinY()); y < int(r.getMaxY()); ++y)
        for (int x = int(r.getMinX()); x < int(r.getMaxX()); ++x)
            if (rgba[(size_t(y) * sheet->getWidth() + x) * 4 + 3] > 100) {
                x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
                y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
            }
    if (x1 < 0) return engine::Rect();
    // Sheet pixels (y down) to the node's points (y up).
    const engine::Size size = sprite->getContentSize();
    const float perPixel = size.width / r.size.width;
    const engine::Vec2 a = sprite->convertToWorldSpace(
        {(float(x0) - r.getMinX()) * perPixel, size.height - (float(y1) - r.getMinY()) * perPixel});
    const engine::Vec2 b = sprite->convertToWorldSpace(
        {(float(x1) - r.getMinX()) * perPixel, size.height - (float(y0) - r.getMinY()) * perPixel});
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

TEST(ButtonLayoutChecks, FindButtonsThatOverlapOrLeaveTheWindow) {
    // The check itself, on a hand-made scene: a clean pair passes, an
    // overlapping pair, one half outside and one over a readout fail.
    struct Case {
        const char* name;
        engine::Rect second;
        engine::Rect readout;
        int failures;
    };
    const Case cases[] = {
        {"apart", {60, 10, 40, 20}, {0, 200, 50, 20}, 0},
        {"touching edges", {50, 10, 40, 20}, {0, 200, 50, 20}, 0},
        {"overlapping", {45, 15, 40, 20}, {0, 200, 50, 20}, 1},
        {"past the right edge", {300, 10, 40, 20}, {0, 200, 50, 20}, 1},
        {"over a readout", {60, 10, 40, 20}, {70, 20, 50, 20}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::RefPtr<engine::Scene> scene = engine::Scene::create();
        engine::RefPtr<engine::Menu> menu = engine::Menu::create();
        menu->setPosition(0, 0);
        for (const engine::Rect& r : {engine::Rect(10, 10, 40, 20), c.second}) {
            engine::RefPtr<engine::MenuItem> item = engine::MenuItem::create();
            item->setAnchorPoint({0, 0});
            item->setContentSize(r.size);
            item->setPosition(r.origin);
            menu->addChild(item);
        }
        scene->addChild(menu);
        ::testing::TestPartResultArray failures;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            expectButtonsApartAndInside(scene.get(), engine::Size(320, 480), {{"readout", c.readout}});
        }
        EXPECT_EQ(failures.size(), c.failures);
    }
}

TEST(PictureChecks, FindTheRowsAndColumnsLeftBlack) {
    // 4 x 3, all drawn but row 1 and column 2; one dark but drawn pixel stays drawn.
    std::vector<uint8_t> rgba(size_t{4} * 3 * 4, 0);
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

        expectButtonsApartAndInside(running(), harness->director()->getWinSize(), readouts());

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
        tapOnFrameShown(*harness, engine::Vec2(winWidth() / 2, 100));
        harness->step();
        return layer->getIsSwing();
    }

    // The match's readouts along the top and the distance: nothing to press may cover them.
    std::vector<Box> readouts() const {
        std::vector<Box> out;
        GameScene* scene = match();
        if (!scene) return out;
        for (const int tag : {GameScene::kTagGaugeFrame, GameScene::kTagLeagueName})
            if (engine::Node* node = scene->getChildByTag(tag); node && node->isVisible())
                out.push_back({"readout " + std::to_string(tag), worldBox(node)});
        for (engine::Label* label : {scene->getDistanceLabel(), scene->getHitLabel()})
            if (label && label->isVisible()) out.push_back({"label " + label->getString(), worldBox(label)});
        return out;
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
    {
        // The players stand clear of every button, each one whole in view.
        std::vector<Box> buttons;
        collectButtons(title(), "", buttons);
        const std::pair<const char*, engine::Rect> players[] = {
            {"batter", drawnBox(title()->getBatter(), "main_gameimage_12.png")},
            {"pitcher", drawnBox(title()->getPitcher(), "main_gameimage_enemy.png")}};
        const engine::Rect window(0, 0, winWidth(), winHeight());
        for (const auto& [who, box] : players) {
            ASSERT_GT(box.size.width, 10) << who;
            EXPECT_TRUE(box.getMinX() >= 0 && box.getMaxX() <= winWidth() && box.getMinY() >= 0)
                << who << " " << describe(box);
            for (const Box& b : buttons) {
                if (!overlaps(b.rect, window)) continue;
                EXPECT_FALSE(overlaps(b.rect, box)) << "button " << b.what << " " << describe(b.rect)
                                                    << " covers the " << who << " " << describe(box);
            }
        }
    }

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
