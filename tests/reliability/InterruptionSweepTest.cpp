// Leaving at any moment of a match's end loses nothing. For a win (with the
// diamond tutorial and the gem chance), a loss (with the gem chance), a stage
// clear and the last stage's clear, the match end is played once through to
// the next screen; then, at every frame of it (background and kill) and at
// the first and last frame of every distinct moment plus a regular sample
// (pause and title), the player leaves. After each: the store holds every
// match the player saw won, every gem the popup counted, no spent gems
// without their item; no stage is playable without its sheets; and the game,
// reopened from the store, reaches a match. The frames between the deciding
// tap and the ball meeting the bat are swept one by one.
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "BallSprite.h"
#include "ClearLayer.h"
#include "GameKeys.h"
#include "GameLayer.h"
#include "GameScene.h"
#include "LatencyOffset.h"
#include "PauseLayer.h"
#include "PlayRecords.h"
#include "PrivateUserDefault.h"
#include "SelectItemLayer.h"
#include "SelectLayer.h"
#include "TitleLayer.h"
#include "engine/actions/ActionCamera.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "game/ScreenWorld.h"
#include "reliability/PlayDriver.h"

namespace {

namespace fs = std::filesystem;

struct Scenario {
    const char* name;
    int stage;
    int match;
    bool win;
    int gems;
    bool tutorialDone;
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

// The background set, and so the sheet group, a stage's match draws from.
int backgroundSet(int stage) {
    if (stage <= 1) return 1;
    if (stage <= 3) return 2;
    return stage == 4 ? 3 : 4;
}
std::vector<std::string> sheetsOf(int stage) {
    static const std::vector<std::vector<std::string>> groups = {
        {"main_gameimage_1", "main_gameimage_2", "main_gameimage_3"},
        {"main_gameimage_4", "main_gameimage_5", "main_gameimage_6"},
        {"main_gameimage_7", "main_gameimage_8", "main_gameimage_9"},
        {"main_gameimage_10", "main_gameimage_11"}};
    return groups[static_cast<size_t>(backgroundSet(stage) - 1)];
}
bool stageSheetsLoaded(int stage) {
    const std::string frame = "main_back_" + std::to_string(backgroundSet(stage)) + "_2.png";
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame) != nullptr;
}

// What the store holds after a kill: the committed rows, read through a
// second connection, copied to a file of their own.
void snapshotStore(const std::string& from, const std::string& to) {
    fs::remove(to);
    sqlite3 *src = nullptr, *dst = nullptr;
    ASSERT_EQ(sqlite3_open_v2(from.c_str(), &src, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_open(to.c_str(), &dst), SQLITE_OK);
    sqlite3_backup* backup = sqlite3_backup_init(dst, "main", src, "main");
    ASSERT_NE(backup, nullptr);
    EXPECT_EQ(sqlite3_backup_step(backup, -1), SQLITE_DONE);
    sqlite3_backup_finish(backup);
    sqlite3_close(dst);
    sqlite3_close(src);
}

// Every row but the two clocks of the time-away rule, which change each frame
// and decide only whether a movie button is offered.
std::string storeFingerprint(const std::string& path) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return "?";
    sqlite3_stmt* rows = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, value FROM settings ORDER BY key", -1, &rows, nullptr);
    while (rows && sqlite3_step(rows) == SQLITE_ROW) {
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
        if (key == GameKeys::kTotalTimer || key == GameKeys::kTimeOff) continue;
        const unsigned char* value = sqlite3_column_text(rows, 1);
        out += key + "=" + (value ? reinterpret_cast<const char*>(value) : "") + ";";
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return out;
}

class InterruptionSweepTest : public ScreenWorld, public ::testing::WithParamInterface<Scenario> {
protected:
    // What the player has been shown so far in one run.
    struct Seen {
        bool won = false;  // the gauge emptied
        int gemsShown = 0;
    };

    void SetUp() override {
        launch();
        scenario_ = GetParam();
        storePath_ = engine::UserDefault::getStoreFilePath();
        // Every frame of the sweep commits; in memory those commits cost no
        // disk flush. The kill is the copy of committed rows either way.
        std::error_code ec;
        if (fs::is_directory("/dev/shm", ec)) {
            shmDir_ = fs::path("/dev/shm") / ("strovelle-sweep-" + std::to_string(std::random_device{}()));
            if (fs::create_directories(shmDir_, ec)) storePath_ = (shmDir_ / "store.sqlite").string();
        }
        // The stage's sheets, as its loading screen leaves them: only its group.
        auto* frames = engine::SpriteFrameCache::getInstance();
        for (int i = 1; i <= PauseLayer::kMatchSheetCount; ++i)
            frames->removeSpriteFramesFromFile("main_gameimage_" + std::to_string(i) + ".plist");
        for (const std::string& sheet : sheetsOf(scenario_.stage))
            frames->addSpriteFramesWithFile(sheet + ".plist");
    }

    // The store and progress as the scenario starts, then its match running.
    void startMatch() {
        harness->runScene(engine::Scene::create());
        harness->step(2);
        engine::UserDefault::destroyInstance();
        for (const char* tail : {"", "-wal", "-shm"}) fs::remove(storePath_ + tail);
        engine::UserDefault::setStoreFilePath(storePath_);
        const Scenario& c = scenario_;
        store()->setIntegerForKey(GameKeys::kStageUnlock, c.stage);
        store()->setIntegerForKey(GameKeys::kTempSavedStage + std::to_string(c.stage), c.match);
        store()->setIntegerForKey(GameKeys::kIndexSavedStage + std::to_string(c.stage), c.win ? c.match : 1);
        store()->setBoolForKey(GameKeys::kIsTutDiamond, c.tutorialDone);
        store()->setBoolForKey(GameKeys::kIsFirstGet, false);
        PrivateUserDefault::setNumberGem(c.gems);
        store()->flush();
        DataHelper::destroyInstance();
        DataHelper* d = data();
        std::vector<int> paths(LevelModel::kPathCount, 0);
        paths[0] = 99;
        std::vector<LevelModel> levels;
        // One hit wins: the sweep is about the end, not the play.
        levels.reserve(DataHelper::kLevelCount);
        for (int k = 0; k < DataHelper::kLevelCount; ++k)
            levels.emplace_back(k, 1, std::vector<int>(LevelModel::kMarkerCount, 0), paths,
                                std::vector<int>{99, 0, 0, 0, 0});
        d->setLevelModel(levels);
        d->setStageSelected(c.stage);
        d->setMatchByStage(c.match, c.stage);
        d->setEnemyId(d->getEnemyIdBy(c.stage, c.match));
        d->setIsShowTutorial(false);
        random_.seed(7);
        harness->setRandom([this] { return static_cast<uint32_t>(random_()); },
                           [this] { return static_cast<long>(random_() & 0x7fffffff); });
        harness->setClock([] { return 1700000000; });
        harness->runScene(GameScene::sceneWithGameMode(GameMode::Normal));
        ASSERT_TRUE(harness->stepUntil([this] { return runningAs<GameScene>() != nullptr; }, 5));
        match_ = retained(runningAs<GameScene>());
        seen_ = Seen{};
        seen_.gemsShown = c.gems;
        waitedFrames_ = 0;
        decisiveFrame_ = -1;
        frame_ = 0;
    }

    GameLayer* layer() const {
        return match_ && runningAs<GameScene>() == match_.get() ? match_->getGameLayer() : nullptr;
    }

    // One decision of the player, then one frame.
    void playFrame() {
        if (GameLayer* l = layer())
            decideInMatch(l);
        else if (ClearLayer* result = resultShown(); result && ++waitedFrames_ > 30) {
            if (engine::Menu* menu = result->getMainMenu()) tapOn(menu->getChildren().back().get());
            waitedFrames_ = 0;
        }
        harness->step();
        ++frame_;
        noteWhatIsShown();
    }

    void decideInMatch(GameLayer* l) {
        if (!l->getIsGameOver()) {
            BallSprite* ball = l->getBallSprite();
            if (scenario_.win && ball && l->getIsTap() && l->getIsStartSession() &&
                ball->getTag() == tapZone_) {
                // Judged on the frame just run, as a finger that came down as it was shown.
                const double at = harness->director()->getFrameClockMs() + LatencyOffset::getMs();
                harness->touchDown({100, 100}, 0, at);
                harness->step();
                harness->touchUp({100, 100}, 0, at);
                if (decisiveFrame_ < 0) decisiveFrame_ = frame_;
            }
            return;
        }
        if (decisiveFrame_ < 0) decisiveFrame_ = frame_;  // the missed ball
        if (!l->getPopup() || ++waitedFrames_ < 12) return;
        waitedFrames_ = 0;
        if (l->getIsPanel1Waiting() || l->getIsPanel2Waiting()) return harness->tap({5, 5});
        if (SelectItemLayer* chance = l->getItemChance()) {
            engine::Menu* boxes = chance->getBoxMenu();
            if (boxes && boxes->isEnabled()) tapOn(boxes->getChildren().front().get());
            return;
        }
        engine::Menu* menu = l->getPopupMenu();
        if (menu && menu->isEnabled()) tapOn(menu->getChildren().front().get());
    }

    ClearLayer* resultShown() const {
        engine::Scene* scene = running();
        return scene ? dynamic_cast<ClearLayer*>(scene->getChildByTag(ClearLayer::kTagBackground)) : nullptr;
    }
    bool atNextScreen() const {
        return !dynamic_cast<engine::TransitionScene*>(running()) &&
               (runningAs<TitleLayer>() || resultShown());
    }

    void noteWhatIsShown() {
        GameLayer* l = layer();
        if (!l) return;
        if (scenario_.win && l->getIsGameOver()) seen_.won = true;
        if (engine::Label* label = l->getGemLabel(); label && l->getPopup())
            seen_.gemsShown = std::max(seen_.gemsShown, std::stoi(label->getString()));
    }

    // A short name for the moment the run is in: a new name opens a window.
    std::string moment() const {
        std::ostringstream m;
        GameLayer* l = layer();
        m << (l ? "match" : runningAs<TitleLayer>() ? "title" : resultShown() ? "result" : "other");
        if (!l) return m.str();
        m << l->getIsGameOver() << l->getIsDecided() << (l->getPopup() != nullptr);
        if (l->getGemLabel() && l->getPopup()) m << ":" << l->getGemLabel()->getString();
        m << l->getIsPanel1Waiting() << l->getIsPanel2Waiting();
        m << (l->getPopupMenu() && l->getPopupMenu()->isEnabled());
        if (SelectItemLayer* chance = l->getItemChance())
            m << "chance" << (chance->getBoxMenu() && chance->getBoxMenu()->isEnabled());
        return m.str();
    }

    // The store, as it is now, against what the player was shown.
    void expectNothingLost(const char* how) {
        SCOPED_TRACE(how);
        const Scenario& c = scenario_;
        const int gems = PrivateUserDefault::getNumberGem();
        const int items = PrivateUserDefault::getNumberPower() + PrivateUserDefault::getNumberSlow();
        const int heldAndSpent = gems + 20 * items;
        const bool tutorialPaid = !c.tutorialDone && store()->getBoolForKey(GameKeys::kIsTutDiamond, false);
        if (seen_.won) {
            const int reached =
                store()->getIntegerForKey(GameKeys::kTempSavedStage + std::to_string(c.stage), 0);
            EXPECT_EQ(reached, c.match + 1) << "the win the player saw is not stored";
            if (c.match == 4 && c.stage < 5) {
                EXPECT_GE(store()->getIntegerForKey(GameKeys::kStageUnlock, 0), c.stage + 1);
            }
            if (c.match == 4 && c.stage == 5) {
                EXPECT_TRUE(store()->getBoolForKey(GameKeys::kIsWinGame, false));
            }
        }
        if (c.win && !seen_.won) {
            // Left before the ball met the bat: the match was never decided on screen.
            EXPECT_EQ(store()->getIntegerForKey(GameKeys::kTempSavedStage + std::to_string(c.stage), 0),
                      c.match)
                << "a win the player never saw is stored";
            EXPECT_EQ(heldAndSpent, c.gems) << "gems paid for a match the player never saw end";
        }
        EXPECT_GE(heldAndSpent, seen_.gemsShown)
            << "gems shown as counted are not stored, or spent without their item";
        // A win of perfect hits pays 5, of other hits 3.
        const int reward = c.win ? (tapZone_ == GameLayer::kZonePerfect ? 5 : 3) : 1;
        EXPECT_LE(heldAndSpent, c.gems + reward + (tutorialPaid ? 20 : 0))
            << "gems paid twice, or spent without item";
        if (tutorialPaid) {
            EXPECT_EQ(heldAndSpent, c.gems + reward + 20) << "the diamond bonus is lost";
        }
    }

    // The screen after leaving: a stage offered for play has its sheets.
    void expectNoStageWithoutSheets() {
        auto* title = runningAs<TitleLayer>();
        if (!title || !title->getSelectLayer()) return;
        SelectLayer* select = title->getSelectLayer();
        const bool detailShown = title->getCamera() && title->getCamera()->getCenter().y > 1 &&
                                 select->getDetail() && std::abs(select->getDetail()->getPositionX()) < 1;
        if (detailShown) {
            EXPECT_TRUE(stageSheetsLoaded(data()->getStageSelected()))
                << "stage " << data()->getStageSelected() << " offered without its sheets";
        }
    }

    // Background, then the kill: what is committed is kept for a reopening.
    // Before the match is decided the background step opens the pause menu
    // and changes nothing stored, so there the kill alone is taken.
    void backgroundAndKill(int frame) {
        GameLayer* l = layer();
        const bool undecided = l && !l->getIsDecided();
        if (!undecided) app->applicationDidEnterBackground();
        EXPECT_FALSE(l && match_->getChildByTag(GameScene::kTagPauseLayer))
            << "the background paused a decided match";
        expectNothingLost("killed in the background");
        keepForReopening(".kill" + std::to_string(frame));
        if (!undecided) app->applicationWillEnterForeground();
    }

    // A copy of the committed store for a reopening, one per distinct content.
    void keepForReopening(const std::string& suffix) {
        const std::string print = storeFingerprint(storePath_);
        if (reopenings_.count(print)) return;
        const std::string copy = storePath_ + suffix;
        snapshotStore(storePath_, copy);
        reopenings_.emplace(print, copy);
    }

    // Pause, then title: on a decided match the pause button is gone; before
    // that the pause menu's title button leads out.
    void pauseAndTitle(int frame) {
        GameLayer* l = layer();
        if (!l) return;
        engine::Menu* pause = match_->getPauseMenu();
        const bool offered = pause && pause->isEnabled() && pause->isVisible();
        if (l->getIsDecided()) {
            EXPECT_FALSE(offered) << "pause offered on a decided match";
        }
        if (offered) tapOn(pause->getChildren().front().get());
        // The press took a frame, in which the ball may have met the bat.
        noteWhatIsShown();
        if (!match_->getChildByTag(GameScene::kTagPauseLayer)) return;  // refused: the run goes on
        pressOnPauseMenu(PauseLayer::kTitleTag);
        ASSERT_TRUE(harness->stepUntil([this] { return atNextScreen(); }, 120)) << "no screen after title";
        harness->step(60);
        expectNothingLost("pause and title");
        expectNoStageWithoutSheets();
        keepForReopening(".title" + std::to_string(frame));
    }

    // A press on the open pause menu, as a player makes it: after reading it.
    void pressOnPauseMenu(int tag) {
        auto* menu = dynamic_cast<PauseLayer*>(match_->getChildByTag(GameScene::kTagPauseLayer));
        ASSERT_NE(menu, nullptr);
        harness->step(30);
        tapOn(menu->getChildByTag(PauseLayer::kPauseMenuTag)->getChildByTag(tag));
    }

    // A new process on each distinct store left behind reaches a running match.
    void reopenEach() {
        match_ = nullptr;
        stop();
        for (const auto& [print, path] : reopenings_) {
            SCOPED_TRACE("reopened on " + print);
            PlayDriver::Options options;
            options.storePath = path;
            PlayDriver game(options);
            ASSERT_TRUE(game.launch());
            const bool playing = game.playUntil(
                [&] {
                    auto* m = dynamic_cast<GameScene*>(game.harness().director()->getRunningScene());
                    return m && m->getIsGameStart();
                },
                90.0f);
            EXPECT_TRUE(playing) << game.describe();
            if (playing) {
                EXPECT_TRUE(stageSheetsLoaded(DataHelper::getInstance()->getStageSelected()));
            }
            for (const char* tail : {"", "-wal", "-shm"}) fs::remove(path + tail);
        }
    }

    void TearDown() override {
        match_ = nullptr;
        stop();
        engine::UserDefault::destroyInstance();
        std::error_code ec;
        if (!shmDir_.empty()) fs::remove_all(shmDir_, ec);
    }

    Scenario scenario_{};
    fs::path shmDir_;
    std::string storePath_;
    std::mt19937 random_;
    engine::RefPtr<GameScene> match_;
    Seen seen_;
    int waitedFrames_ = 0;
    int decisiveFrame_ = -1;
    int frame_ = 0;
    // Where the bot swings: the early band leaves the longest wait for the bat.
    int tapZone_ = GameLayer::kZonePerfect;
    std::map<std::string, std::string> reopenings_;
};

TEST_P(InterruptionSweepTest, LeavingAtAnyFrameOfTheMatchEndLosesNothing) {
    // The run through, killed (in effect) at every frame of the end.
    startMatch();
    std::vector<std::string> moments;
    constexpr int kMaxFrames = 60 * 60;
    while (!atNextScreen() && frame_ < kMaxFrames) {
        playFrame();
        if (decisiveFrame_ < 0) continue;
        moments.push_back(moment());
        backgroundAndKill(frame_);
    }
    ASSERT_TRUE(atNextScreen()) << "the match end did not reach the next screen";
    ASSERT_GE(decisiveFrame_, 0);
    expectNothingLost("at the next screen");
    const int start = decisiveFrame_ + 1, end = frame_;
    if (scenario_.win) {
        // The run went through every part of the end it claims to cover.
        EXPECT_TRUE(std::any_of(moments.begin(), moments.end(),
                                [](const std::string& m) { return m.find("chance") != std::string::npos; }) ||
                    scenario_.gems + 5 < 20);
    }

    // Pause and title at the edges of every moment, and every 30th frame.
    std::set<int> samples;
    for (size_t i = 0; i < moments.size(); ++i) {
        const bool opens = i == 0 || moments[i] != moments[i - 1];
        const bool closes = i + 1 == moments.size() || moments[i] != moments[i + 1];
        if (opens || closes || i % 30 == 0) samples.insert(start + static_cast<int>(i));
    }
    for (int frame : samples) {
        SCOPED_TRACE("pause at frame " + std::to_string(frame) + " of " + std::to_string(end));
        startMatch();
        while (frame_ < frame && !atNextScreen()) playFrame();
        pauseAndTitle(frame);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(samples.size(), 4u);
    reopenEach();
}

// The deciding tap is made and the ball is on its way to the bat: the match is
// not decided yet, so pause is still offered. Leaving from that pause (or from
// the pause the background opens) must leave the store as it was, and a
// resume must still play the win out and keep it.
// Only won matches: a lost one is decided by the pitch itself, with no tap to wait on.
class DecidingTapSweepTest : public InterruptionSweepTest {};

TEST_P(DecidingTapSweepTest, LeavingBetweenTheDecidingTapAndContactStoresWhatWasShown) {
    tapZone_ = GameLayer::kZoneEarly;
    startMatch();
    int contactFrame = -1;
    while (contactFrame < 0 && frame_ < 60 * 60) {
        playFrame();
        if (GameLayer* l = layer(); l && l->getIsDecided()) contactFrame = frame_;
    }
    ASSERT_GE(decisiveFrame_, 0);
    ASSERT_GT(contactFrame, decisiveFrame_ + 1) << "no frame between the tap and the ball meeting the bat";

    enum class Way { PauseTitle, BackgroundTitle, PauseResume };
    const struct {
        Way way;
        const char* name;
    } ways[] = {{Way::PauseTitle, "pause, then title"},
                {Way::BackgroundTitle, "background, back, then title"},
                {Way::PauseResume, "pause, then resume"}};
    for (int frame = decisiveFrame_ + 1; frame <= contactFrame + 1; ++frame) {
        for (const auto& w : ways) {
            SCOPED_TRACE(std::string(w.name) + " at frame " + std::to_string(frame) + ", contact at " +
                         std::to_string(contactFrame));
            startMatch();
            const int hitsAtStart = PlayRecords::getTotalHits();
            while (frame_ < frame && !atNextScreen()) playFrame();
            GameLayer* l = layer();
            ASSERT_NE(l, nullptr);
            const bool decidedBefore = l->getIsDecided();
            if (w.way == Way::BackgroundTitle) {
                app->applicationDidEnterBackground();
                harness->step(5);
                app->applicationWillEnterForeground();
            } else if (engine::Menu* pause = match_->getPauseMenu(); pause && pause->isEnabled()) {
                tapOn(pause->getChildren().front().get());
            }
            // The press takes a frame, in which the ball may meet the bat.
            noteWhatIsShown();
            const bool paused = match_->getChildByTag(GameScene::kTagPauseLayer) != nullptr;
            if (decidedBefore) {
                EXPECT_FALSE(paused) << "pause offered on a decided match";
                continue;  // the sweep of the match end covers what follows
            }
            ASSERT_TRUE(paused) << "pause refused on an open match";
            const bool decided = l->getIsDecided();
            const std::string before = storeFingerprint(storePath_);
            if (w.way == Way::PauseResume) {
                pressOnPauseMenu(PauseLayer::kResumeTag);
                while (!atNextScreen() && frame_ < 60 * 60) playFrame();
                EXPECT_TRUE(seen_.won) << "the resumed swing did not win";
                expectNothingLost("resumed");
                continue;
            }
            pressOnPauseMenu(PauseLayer::kTitleTag);
            ASSERT_TRUE(harness->stepUntil([this] { return atNextScreen(); }, 120))
                << "no screen after title";
            harness->step(60);
            if (!decided) {
                EXPECT_NE(runningAs<TitleLayer>(), nullptr) << "left an undecided match for a result screen";
                EXPECT_EQ(storeFingerprint(storePath_), before)
                    << "the store changed after leaving an open match";
                EXPECT_EQ(PlayRecords::getTotalHits(), hitsAtStart)
                    << "a hit the player never saw was counted";
            } else if (scenario_.match == 4) {
                EXPECT_NE(resultShown(), nullptr) << "a stage clear left from its pause skipped the result";
            }
            expectNothingLost(decided ? "decided as the pause opened, then title" : "left before contact");
            expectNoStageWithoutSheets();
        }
    }
}

const Scenario kWin{"win_with_diamond_tutorial_and_chance", 0, 1, true, 17, false};
const Scenario kLoss{"loss_with_chance", 0, 2, false, 19, true};
const Scenario kStageClear{"stage_clear", 1, 4, true, 3, true};
const Scenario kLastStageClear{"last_stage_clear", 5, 4, true, 30, true};

std::string scenarioName(const ::testing::TestParamInfo<Scenario>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(MatchEnds, InterruptionSweepTest,
                         ::testing::Values(kWin, kLoss, kStageClear, kLastStageClear), scenarioName);
INSTANTIATE_TEST_SUITE_P(Wins, DecidingTapSweepTest, ::testing::Values(kWin, kStageClear, kLastStageClear),
                         scenarioName);

}  // namespace
