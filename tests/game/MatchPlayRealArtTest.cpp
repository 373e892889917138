#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameKeys.h"
#include "MatchWorld.h"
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

INSTANTIATE_TEST_SUITE_P(Stages, RealArtMatchTest, ::testing::Values(0, 2, 4, 5));

}  // namespace
