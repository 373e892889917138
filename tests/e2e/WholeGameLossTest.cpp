// Losing on purpose through the real screens: the stage falls back to its
// checkpoint in memory and in the store, and the match detail the player
// comes back to stands the player at that match.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "Autoplay/AutoplayRunner.h"
#include "Autoplay/EventLog.h"
#include "Autoplay/HeadlessGame.h"
#include "Autoplay/PlayerModel.h"
#include "Autoplay/ScreenBot.h"
#include "AutoplayJson.h"
#include "DataHelper.h"
#include "GameKeys.h"
#include "GameLayer.h"
#include "GameScene.h"
#include "SelectLayer.h"
#include "TitleLayer.h"
#include "Utils/MenuItemSpriteFrame.h"
#include "engine/core/Director.h"
#include "engine/io/UserDefault.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/testing/Harness.h"

namespace fs = std::filesystem;

namespace {

// Taps far too late: every pitch is out of the zone.
const PlayerPreset kLatePlayer{"late", 0.0f, 400.0f};

std::string key(const char* stem, int stage) { return stem + std::to_string(stage); }

// The name plates under the detail page's six slots, left to right; the
// player marker stands on the plate of the match to be played.
std::vector<engine::Vec2> platePositions(engine::Node* detail) {
    std::vector<engine::Vec2> out;
    engine::SpriteFrame* plate =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("main_select2_blank.png");
    for (const auto& child : detail->getChildren())
        if (auto* s = dynamic_cast<engine::Sprite*>(child.get()); s && s->getSpriteFrame() == plate)
            out.push_back(s->getPosition());
    return out;
}

struct LossCase {
    int stage;
};
std::ostream& operator<<(std::ostream& out, const LossCase& c) { return out << "stage " << c.stage; }

class WholeGameLossTest : public ::testing::TestWithParam<LossCase> {};

TEST_P(WholeGameLossTest, ALossAtTheThirdMatchFallsBackToCheckpointOne) {
    const int stage = GetParam().stage;
    const fs::path dir = fs::path(STROVELLE_TEST_BINARY_DIR) / "whole_game" /
                         ("loss_" + std::to_string(stage) + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ostringstream text;
    EventLog log(&text);
    {
        HeadlessGame game({STROVELLE_RESOURCES_DIR, (dir / "store.sqlite").string(), dir.string()});
        game.seedRandom(5);
        // A player who reached this stage before: it is open, its third match
        // reached, its checkpoint the second.
        engine::UserDefault::getInstance()->setIntegerForKey(GameKeys::kStageUnlock, stage);
        ASSERT_TRUE(game.launch());
        DataHelper* data = DataHelper::getInstance();
        data->saveIndexSavedByStage(1, stage);
        data->saveTempSavedByStage(2, stage);

        ASSERT_TRUE(AutoplayRunner::playMatches(game, kLatePlayer, 3, log, 1));
        std::vector<Json> starts, results;
        std::istringstream in(text.str());
        for (std::string line; std::getline(in, line);) {
            auto e = parseJsonLine(line);
            ASSERT_TRUE(e) << line;
            if (e->at("event").get<std::string>() == "match_start") starts.push_back(*e);
            if (e->at("event").get<std::string>() == "result") results.push_back(*e);
        }
        ASSERT_EQ(starts.size(), 1u);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(starts[0].at("stage").get<double>(), stage);
        EXPECT_EQ(starts[0].at("match").get<double>(), 2);
        EXPECT_FALSE(results[0].at("win").get<bool>());

        engine::UserDefault* store = engine::UserDefault::getInstance();
        EXPECT_EQ(data->getMatchByStage(stage), 1);
        EXPECT_EQ(store->getIntegerForKey(key(GameKeys::kTempSavedStage, stage), -1), 1);
        EXPECT_EQ(store->getIntegerForKey(key(GameKeys::kIndexSavedStage, stage), -1), 1);

        // Close the popup: back to the title, opened at this stage's detail.
        engine::Harness& harness = game.harness();
        ScreenBot screens(tapsInto(harness));
        TitleLayer* title = nullptr;
        for (int frame = 0; frame < 60 * 20 && !title; ++frame) {
            harness.step();
            auto* match = dynamic_cast<GameScene*>(harness.director()->getRunningScene());
            if (match && match->getGameLayer())
                screens.want(
                    ScreenBot::find(ScreenBot::buttons(match->getGameLayer(), {"main_popup_btn_close.png"}),
                                    "main_popup_btn_close.png"));
            title = dynamic_cast<TitleLayer*>(harness.director()->getRunningScene());
        }
        ASSERT_NE(title, nullptr);
        harness.advance(2.0f);
        SelectLayer* select = title->getSelectLayer();
        ASSERT_NE(select, nullptr);
        EXPECT_FLOAT_EQ(select->getDetail()->getPositionX(), 0);
        EXPECT_EQ(data->getStageSelected(), stage);
        EXPECT_EQ(data->getMatchByStage(stage), 1);
        const std::vector<engine::Vec2> plates = platePositions(select->getDetail());
        ASSERT_EQ(plates.size(), static_cast<size_t>(DataHelper::kMatchesPerStage + 1));
        ASSERT_NE(select->getPlayerMarker(), nullptr);
        EXPECT_EQ(select->getPlayerMarker()->getPosition(), plates[1]);
        // The checkpoint is where the player stands: nothing new to save.
        ASSERT_NE(select->getSaveButton(), nullptr);
        EXPECT_FALSE(select->getSaveButton()->isEnabled());
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

INSTANTIATE_TEST_SUITE_P(Stages, WholeGameLossTest, ::testing::Values(LossCase{0}, LossCase{3}),
                         [](const auto& info) { return "Stage" + std::to_string(info.param.stage); });

}  // namespace
