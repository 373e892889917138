#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameKeys.h"
#include "MatchWorld.h"
#include "Utils/GameViewHelper.h"
#include "engine/actions/ActionCamera.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/ui/Menu.h"

namespace {

// The match on the shipped sheets and level tables: the art's real sizes
// decide where the catcher takes the ball and whether every frame resolves.
class RealArtMatchTest : public MatchWorld, public ::testing::WithParamInterface<int> {
protected:
    RealArtMatchTest() {
        auto* files = engine::FileUtils::getInstance();
        files->addSearchPath(STROVELLE_RESOURCES_DIR "/images");
        files->addSearchPath(STROVELLE_RESOURCES_DIR "/data", true);
        auto* frames = engine::SpriteFrameCache::getInstance();
        frames->removeSpriteFrames();
        const int stage = GetParam();
        std::vector<std::string> sheets = {
            "main_gameimage_12", "main_gameimage_enemy", "main_gameimage_select_1", "main_gameimage_select_2",
            "title_gameimage",   "ending_gameimage",     "ending_gameimage_cutin"};
        const int group = stage / 2;  // stages 0-1 A, 2-3 B, 4 C, 5 D
        const int first = 1 + 3 * (stage == 5 ? 3 : group);
        for (int n = first; n < first + (stage == 5 ? 2 : 3); ++n)
            sheets.push_back("main_gameimage_" + std::to_string(n));
        for (const auto& sheet : sheets) frames->addSpriteFramesWithFile(sheet + ".plist");

        DataHelper::destroyInstance();
        DataHelper* data = DataHelper::getInstance();
        data->setStageSelected(stage);
        data->setEnemyId(data->getEnemyIdBy(stage, 0));
        engine::UserDefault::getInstance()->setBoolForKey(GameKeys::kIsTutDiamond, true);
        logs.lines.clear();
    }
};

TEST_P(RealArtMatchTest, PerfectHitThenAnUnhitPitchOnTheShippedArt) {
    ASSERT_TRUE(DataHelper::getInstance()->isDataValid());
    ASSERT_TRUE(startMatch());
    ASSERT_TRUE(stepToZone(GameLayer::kZonePerfect));
    tap();
    EXPECT_EQ(layer()->getPerfectHitCount(), 1);
    ASSERT_TRUE(stepUntil([this] { return layer()->getIsReturn(); }));

    // The next pitch goes unhit: the catcher takes it below the lowest zone.
    ASSERT_TRUE(stepUntil([this] { return layer()->getIsTap() && !layer()->getIsReturn(); }));
    ASSERT_TRUE(stepUntil([this] { return !ball()->isVisible() && ball()->getPositionY() < 0.3f * kWinH; }));
    EXPECT_LT(ball()->getPositionY(), 0.275f * kWinH);
    EXPECT_GT(ball()->getPositionY(), 0.0f);
    ASSERT_TRUE(
        stepUntil([this] { return layer()->getPopupMenu() && layer()->getPopupMenu()->isEnabled(); }));

    EXPECT_EQ(linesContaining("no sprite frame named"), 0u);
}

// The ball park's pieces must meet on any phone: the camera shows every seam
// when it follows a hit, and a gap there is a black line across the field.
TEST_P(RealArtMatchTest, BallParkPiecesMeetOnTallAndShortWindows) {
    const struct {
        float w, h;
    } frames[] = {{640, 1136}, {720, 1280}, {1080, 2340}, {720, 1680}, {640, 960}, {768, 1024}};
    for (const auto& f : frames) {
        SCOPED_TRACE(testing::Message() << f.w << "x" << f.h);
        harness.view()->setFrameSize(engine::Size(f.w, f.h));
        GameViewHelper::resetCachesForTesting();
        ASSERT_TRUE(openMatch());
        std::vector<engine::Rect> pieces;
        for (const auto& child : layer()->getChildren())
            if (child->getLocalZOrder() == GameLayer::kZField && dynamic_cast<engine::Sprite*>(child.get()))
                pieces.push_back(child->getBoundingBox());
        ASSERT_EQ(pieces.size(), 6u);
        // Built in order: field, left side, right side, then the three stands.
        const engine::Rect& field = pieces[0];
        for (size_t i = 1; i < 3; ++i) {
            EXPECT_LE(pieces[i].getMinY(), field.getMinY() + 0.01f) << "side " << i;
            EXPECT_GE(pieces[i].getMaxY(), field.getMaxY() - 0.01f) << "side " << i;
        }
        for (size_t i = 3; i < 6; ++i) EXPECT_LE(pieces[i].getMinY(), field.getMaxY()) << "stand " << i;
        // Side by side, too: no column between the field and a side piece or stand.
        EXPECT_GE(pieces[1].getMaxX(), field.getMinX());
        EXPECT_LE(pieces[2].getMinX(), field.getMaxX());
        EXPECT_GE(pieces[3].getMaxX(), pieces[4].getMinX());
        EXPECT_LE(pieces[5].getMinX(), pieces[4].getMaxX());
        // A ball flying straight up takes the camera no higher than the stands reach.
        const float h = harness.director()->getWinSize().height;
        for (float y = h * 0.5f; y <= h * 2; y += 0.25f) {
            layer()->moveCamera(engine::Vec2(160, y));
            ASSERT_LE(layer()->getCamera()->getCenter().y + h, pieces[4].getMaxY() + 0.01f) << y;
        }
        // ... and as high as its rule allows, a window height above rest: the
        // stands are drawn tall enough for the tallest phone.
        EXPECT_GE(pieces[4].getMaxY(), 2 * h);
        EXPECT_GT(layer()->getCamera()->getCenter().y, h - 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, RealArtMatchTest, ::testing::Values(0, 2, 4, 5));

}  // namespace
