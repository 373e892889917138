// The whole game from a fresh data folder, played by the perfect player
// through the real screens: every stage, every unlock, the first win's
// diamond tutorial, the gem chances and their items, the stage-clear screen
// after each stage, and what the store holds after it is opened again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Autoplay/AutoplayRunner.h"
#include "Autoplay/EventLog.h"
#include "Autoplay/HeadlessGame.h"
#include "Autoplay/PlayerModel.h"
#include "Autoplay/ScreenBot.h"
#include "AutoplayJson.h"
#include "ClearLayer.h"
#include "DataHelper.h"
#include "GameKeys.h"
#include "GameLayer.h"
#include "GameScene.h"
#include "PrivateUserDefault.h"
#include "engine/core/Director.h"
#include "engine/core/TransitionScene.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Menu.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMatches = DataHelper::kLevelCount;

std::string key(const char* stem, int stage) { return stem + std::to_string(stage); }

bool shows(const engine::Sprite* sprite, const std::string& frame) {
    return sprite &&
           sprite->getSpriteFrame() == engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
}

// One appearance of the stage-clear screen, as the player saw it.
struct ClearVisit {
    int64_t logLine = 0;  // log lines written before it showed
    int stageSelected = 0;
    int stageCleared = 0;
    bool cutinOfThatStage = false;
    bool nextStageButton = false;
    bool titleButtonInMainMenu = false;
    bool separateTitleMenu = false;
};

class WholeGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(STROVELLE_TEST_BINARY_DIR) / "whole_game" / ("run_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        store_ = (dir_ / "store.sqlite").string();
    }
    void TearDown() override {
        engine::UserDefault::destroyInstance();
        DataHelper::destroyInstance();
        engine::FileUtils::destroyInstance();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Watches every frame for a new stage-clear screen.
    void watchScreens(engine::Director* director, const EventLog& log) {
        engine::Scene* running = director->getRunningScene();
        if (!running || running == seen_ || dynamic_cast<engine::TransitionScene*>(running)) return;
        seen_ = running;
        auto* clear = dynamic_cast<ClearLayer*>(running->getChildByTag(1));
        if (!clear) return;
        ClearVisit v;
        v.logLine = log.linesWritten();
        v.stageSelected = DataHelper::getInstance()->getStageSelected();
        v.stageCleared = DataHelper::getInstance()->getStageClearedNumber();
        v.cutinOfThatStage =
            shows(clear->getCutinSprite(), "ending_cutin_" + std::to_string(v.stageCleared) + ".png");
        if (engine::Menu* menu = clear->getMainMenu()) {
            v.nextStageButton = !ScreenBot::buttons(menu, {"ending_btn_nextstage.png"}).empty();
            v.titleButtonInMainMenu = !ScreenBot::buttons(menu, {"ending_btn_title.png"}).empty();
        }
        v.separateTitleMenu = clear->getTitleMenu() != nullptr;
        clears_.push_back(v);
    }

    fs::path dir_;
    std::string store_;
    engine::Scene* seen_ = nullptr;
    std::vector<ClearVisit> clears_;
};

std::vector<Json> parse(const std::string& text) {
    std::vector<Json> events;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        auto e = parseJsonLine(line);
        EXPECT_TRUE(e) << line;
        if (e) events.push_back(*e);
    }
    return events;
}

TEST_F(WholeGameTest, PerfectPlayerClearsEveryStageAndTheStoreKeepsItAfterReopening) {
    std::ostringstream text;
    EventLog log(&text);
    {
        HeadlessGame game({STROVELLE_RESOURCES_DIR, store_, dir_.string()});
        game.seedRandom(21);
        ASSERT_TRUE(game.launch());
        engine::Director* director = game.harness().director();
        const PlayerPreset perfect = PlayerModel::presetNamed("perfect").value();
        ASSERT_TRUE(AutoplayRunner::playMatches(game, perfect, 97, log, kMatches,
                                                [&] { watchScreens(director, log); }));

        // The last popup is still open: close it and see the last clear screen.
        ScreenBot screens(tapsInto(game.harness()));
        for (int frame = 0; frame < 60 * 20 && clears_.size() < DataHelper::kStageCount; ++frame) {
            game.harness().step();
            watchScreens(director, log);
            auto* match = dynamic_cast<GameScene*>(director->getRunningScene());
            if (!match || !match->getGameLayer()) continue;
            screens.want(
                ScreenBot::find(ScreenBot::buttons(match->getGameLayer(), {"main_popup_btn_close.png"}),
                                "main_popup_btn_close.png"));
        }
        // Its entry transition ends and the play count is raised.
        game.harness().advance(2.0f);
    }

    const std::vector<Json> events = parse(text.str());
    std::vector<Json> starts, results, progress;
    int powerAwards = 0, slowAwards = 0, powerUsed = 0, slowUsed = 0, chances = 0;
    std::string firstAward;
    // Per match: the gem chances and item awards seen while it ran.
    std::vector<int> chancesIn(kMatches, 0), awardsIn(kMatches, 0);
    // Result and start counts before each log line, to place the clear screens.
    std::vector<int> resultsBefore, startsBefore;
    for (const Json& e : events) {
        resultsBefore.push_back(static_cast<int>(results.size()));
        startsBefore.push_back(static_cast<int>(starts.size()));
        const std::string name = e.at("event").get<std::string>();
        const int current = static_cast<int>(starts.size()) - 1;
        if (name == "match_start") {
            starts.push_back(e);
            for (const Json& item : e.at("items")) {
                powerUsed += item.get<std::string>() == "power";
                slowUsed += item.get<std::string>() == "slow";
            }
        } else if (name == "result") {
            results.push_back(e);
        } else if (name == "progress") {
            progress.push_back(e);
        } else if (name == "gem_chance") {
            ++chances;
            if (current >= 0) ++chancesIn[current];
        } else if (name == "item_award") {
            if (firstAward.empty()) firstAward = e.at("item").get<std::string>();
            powerAwards += e.at("item").get<std::string>() == "power";
            slowAwards += e.at("item").get<std::string>() == "slow";
            if (current >= 0) ++awardsIn[current];
        }
    }
    resultsBefore.push_back(static_cast<int>(results.size()));
    startsBefore.push_back(static_cast<int>(starts.size()));

    ASSERT_EQ(starts.size(), static_cast<size_t>(kMatches));
    ASSERT_EQ(results.size(), static_cast<size_t>(kMatches));
    ASSERT_EQ(progress.size(), static_cast<size_t>(kMatches));
    for (int n = 0; n < kMatches; ++n) {
        SCOPED_TRACE(testing::Message() << "match number " << n + 1);
        const int stage = n / DataHelper::kMatchesPerStage, match = n % DataHelper::kMatchesPerStage;
        // Every stage in order, each match once: every unlock opened the next.
        EXPECT_EQ(starts[n].at("stage").get<double>(), stage);
        EXPECT_EQ(starts[n].at("match").get<double>(), match);
        EXPECT_EQ(starts[n].at("tutorial").get<bool>(), n == 0);
        EXPECT_TRUE(results[n].at("win").get<bool>());
        const Json& after = progress[n];
        const bool cleared = match == DataHelper::kMatchesPerStage - 1;
        EXPECT_EQ(after.at("unlocked").get<double>(), cleared ? std::min(stage + 1, 5) : stage);
        EXPECT_EQ(after.at("gameWon").get<bool>(), n == kMatches - 1);
        EXPECT_EQ(after.at("stages")[static_cast<size_t>(stage)].at("reached").get<double>(),
                  cleared ? 5 : match + 1);

        // The gems: the reward, the first win's tutorial bonus, 20 per chance,
        // and one item per chance.
        const int reward = static_cast<int>(results[n].at("reward").get<double>());
        EXPECT_TRUE(reward == 3 || reward == 5) << reward;
        const int tutorialBonus = n == 0 ? 20 : 0;
        EXPECT_EQ(results[n].at("gemsAfter").get<double>(),
                  results[n].at("gemsBefore").get<double>() + reward + tutorialBonus - 20 * chancesIn[n]);
        EXPECT_EQ(awardsIn[n], chancesIn[n]);
        EXPECT_LT(results[n].at("gemsAfter").get<double>(), 20) << "a chance was left unspent";
        if (n > 0) {
            EXPECT_EQ(starts[n].at("gems").get<double>(), results[n - 1].at("gemsAfter").get<double>());
        }
    }
    // The first win: a count-up to its reward, the tutorial's 20, the chance's 20.
    EXPECT_EQ(chancesIn[0], 1);
    EXPECT_EQ(results[0].at("gemsAfter").get<double>(), results[0].at("reward").get<double>());
    EXPECT_EQ(firstAward, "power");

    // The clear screen after every stage, before the next stage's first match.
    ASSERT_EQ(clears_.size(), static_cast<size_t>(DataHelper::kStageCount));
    for (int k = 0; k < DataHelper::kStageCount; ++k) {
        SCOPED_TRACE(testing::Message() << "clear screen " << k + 1);
        const ClearVisit& v = clears_[k];
        ASSERT_LE(v.logLine, static_cast<int64_t>(events.size()));
        EXPECT_EQ(resultsBefore[v.logLine], 5 * (k + 1));
        EXPECT_EQ(startsBefore[v.logLine], 5 * (k + 1));
        EXPECT_EQ(v.stageSelected, std::min(k + 1, 5));
        // The sixth clear names the sixth league, though the selection stays on the last stage.
        EXPECT_EQ(v.stageCleared, k + 1);
        EXPECT_TRUE(v.cutinOfThatStage);
        const bool last = k == DataHelper::kStageCount - 1;
        // Once the whole game is won the way on is the title, inside the main menu.
        EXPECT_EQ(v.nextStageButton, !last);
        EXPECT_EQ(v.titleButtonInMainMenu, last);
        EXPECT_EQ(v.separateTitleMenu, !last);
    }

    // The store, opened again on the same file as a new process would.
    auto* files = engine::FileUtils::getInstance();
    files->setDefaultResourceRootPath(STROVELLE_RESOURCES_DIR "/");
    files->setSearchPaths({"particle", "images", "data", "fonts", "sounds"});
    engine::UserDefault::destroyInstance();
    DataHelper::destroyInstance();
    engine::UserDefault::setStoreFilePath(store_);
    engine::UserDefault* store = engine::UserDefault::getInstance();
    EXPECT_EQ(store->getIntegerForKey(GameKeys::kStageUnlock, -1), 5);
    EXPECT_TRUE(store->getBoolForKey(GameKeys::kIsWinGame, false));
    EXPECT_TRUE(store->getBoolForKey(GameKeys::kIsTutDiamond, false));
    EXPECT_FALSE(store->getBoolForKey(GameKeys::kIsFirstGet, true));
    for (int s = 0; s < DataHelper::kStageCount; ++s) {
        EXPECT_EQ(store->getIntegerForKey(key(GameKeys::kTempSavedStage, s), -1), 5) << s;
        EXPECT_EQ(store->getIntegerForKey(key(GameKeys::kIndexSavedStage, s), 0), 0) << s;
    }
    EXPECT_EQ(PrivateUserDefault::getNumberGem(), results.back().at("gemsAfter").get<double>());
    EXPECT_EQ(PrivateUserDefault::getNumberPower(), powerAwards - powerUsed);
    EXPECT_EQ(PrivateUserDefault::getNumberSlow(), slowAwards - slowUsed);
    EXPECT_EQ(powerAwards + slowAwards, chances);
    EXPECT_EQ(PrivateUserDefault::getPlayCount(), DataHelper::kStageCount);
    DataHelper* data = DataHelper::getInstance();
    EXPECT_EQ(data->getStageUnlocked(), 5);
    for (int s = 0; s < DataHelper::kStageCount; ++s) EXPECT_EQ(data->getMatchByStage(s), 0) << s;
}

}  // namespace
