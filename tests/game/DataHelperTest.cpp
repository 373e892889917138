/*
 * Checks how the data singleton loads the stage and level tables, refuses broken ones, and keeps a
 * player's progress through wins, losses and a relaunch. Each test starts with a table of six
 * stages and one of thirty levels written to a test environment, and the singleton is fetched
 * through an accessor when needed. A test that swaps a table destroys the instance first, so that
 * the next access reads the new file. The progress tests set up a stage's state, call nextMatch or
 * loseMatch, then compare the values in memory and in the persistent store.
 */
#include <gtest/gtest.h>

#include "DataHelper.h"
#include "GameKeys.h"
#include "GameTestEnvironment.h"
#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"

namespace {

class DataHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        env.writeData("Stage.plist", makeStagePlist(6));
        env.writeData("Levels.plist", makeLevelsPlist(30));
    }
    // Fetched on each call rather than kept, because destroyInstance would leave a stored pointer
    // dangling.
    DataHelper* data() { return DataHelper::getInstance(); }
    engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

    GameTestEnvironment env;
};

TEST_F(DataHelperTest, TablesAreReadByPositionNeverFromElementZero) {
    EXPECT_TRUE(data()->isDataValid());
    ASSERT_EQ(data()->getLevelModel().size(), 30u);
    EXPECT_EQ(data()->getSpeeds(), (std::vector<float>{1.5f, 1.2f, 0.9f, 0.8f, 0.7f}));
    // Element 0 carries an "hp" key but is never a level.
    EXPECT_EQ(data()->getLevelModelAt(0).getHP(), 100);  // 100.75 truncated toward zero
    // Stage 2, match 1 is record 11.
    EXPECT_EQ(data()->getLevelModelAt(5 * 2 + 1).getMatchId(), 11);
    // The fixture's weights encode their place: path1 of record 11 is 11 * 100 + 1 = 1101.
    EXPECT_EQ(data()->getLevelModelAt(11).getPathRate().front(), 1101);
    EXPECT_EQ(data()->getStageModelAt(0).getStage(), 100);
    // Enemy ids encode their place as stage * 10 + match + 1, so stage 3, match 4 gives 35. The
    // progress tests below rely on the same numbering.
    EXPECT_EQ(data()->getEnemyIdBy(3, 4), 35);
}

TEST_F(DataHelperTest, UnknownKeysIgnoredAndMissingOnesReadZero) {
    DataHelper::destroyInstance();
    // The loop that follows cuts from the key to the end of its value, 10 being the length of the
    // closing integer tag. Each pass removes one occurrence, so the search runs out.
    std::string levels = makeLevelsPlist(30, "<key>path17</key><integer>5</integer>");
    // Drop path16 from every level.
    for (size_t at; (at = levels.find("<key>path16</key>")) != std::string::npos;)
        levels.erase(at, levels.find("</integer>", at) + 10 - at);
    env.writeData("Levels.plist", levels);
    LevelModel level = data()->getLevelModelAt(3);
    // The list keeps its fixed length: path17 does not extend it, and the missing path16 leaves a
    // zero at index 15 instead of shortening it.
    ASSERT_EQ(level.getPathRate().size(), 16u);
    EXPECT_EQ(level.getPathRate()[15], 0);
    EXPECT_EQ(level.getMarkersIdRate().size(), 11u);
}

TEST_F(DataHelperTest, CopiesHandedOutAreIndependent) {
    LevelModel copy = data()->getLevelModelAt(4);
    copy.setPathRate({1, 2, 3});
    // Level 4 should still hold its own sixteen weights, starting at 4 * 100 + 1 = 401, after both
    // the model copy and this vector are changed.
    std::vector<int> rates = data()->getLevelModelAt(4).getPathRate();
    rates[0] = -1;
    EXPECT_EQ(data()->getLevelModelAt(4).getPathRate().size(), 16u);
    EXPECT_EQ(data()->getLevelModelAt(4).getPathRate()[0], 401);
    std::vector<LevelModel> all = data()->getLevelModel();
    all.clear();
    EXPECT_EQ(data()->getLevelModel().size(), 30u);
}

TEST_F(DataHelperTest, BrokenTablesAreRefusedWithoutOutOfRangeReads) {
    struct Case {
        const char* what;
        std::string stage;
        std::string levels;
    };
    // An empty string means the file is not written at all. The last case pairs a sound stage
    // table with a bad level table, so one bad table must be enough to make the data invalid.
    const Case cases[] = {
        {"absent files", "", ""},
        {"root not an array", "<plist><dict/></plist>", "<plist><string>x</string></plist>"},
        {"too short", makeStagePlist(5), makeLevelsPlist(29)},
        {"level lacks a sub-dictionary", makeStagePlist(6),
         [] {
             // Only the first occurrence is renamed, 19 being the length of the whole key element.
             // One level without its weights is enough to refuse the table.
             std::string t = makeLevelsPlist(30);
             t.replace(t.find("<key>pathRate</key>"), 19, "<key>pathRateX</key>");
             return t;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataHelper::destroyInstance();
        // Both files go first, otherwise the absent case would load what SetUp or the previous
        // case wrote.
        std::filesystem::remove(env.root() / "data" / "Stage.plist");
        std::filesystem::remove(env.root() / "data" / "Levels.plist");
        if (!c.stage.empty()) env.writeData("Stage.plist", c.stage);
        if (!c.levels.empty()) env.writeData("Levels.plist", c.levels);
        EXPECT_FALSE(data()->isDataValid());
        // With a sound stage table the enemy id need not be zero, so this check is only for the
        // cases that break that table.
        if (c.stage != makeStagePlist(6)) {
            EXPECT_EQ(data()->getEnemyIdBy(5, 4), 0);
        }
        EXPECT_EQ(data()->getLevelModelAt(29).getHP(), 0);
        EXPECT_EQ(data()->getSpeedAt(4), 0.0f);
        data()->nextMatch();  // must not read past the tables
    }
}

// The level with matchId 7 (element 8 of the file) gets `value` for `key`.
std::string levelsWith(const std::string& key, const std::string& value,
                       std::string text = makeLevelsPlist(30)) {
    // The key is searched for from the matchId onwards, so this works only for keys written after
    // matchId within the level.
    size_t at = text.find("<key>matchId</key><integer>7</integer>");
    at = text.find("<key>" + key + "</key>", at);
    // The key's opening and closing tags take 5 + 6 = 11 characters, which puts valueAt on the
    // first character of the old value. That value must be an integer element, since the
    // replacement runs to the next closing integer tag.
    const size_t valueAt = at + key.size() + 11;
    text.replace(valueAt, text.find("</integer>", valueAt) + 10 - valueAt, value);
    return text;
}

TEST_F(DataHelperTest, WeightsThatAreNegativeOrOverflowAnIntRefuseTheLevelTable) {
    std::vector<std::string> lines;
    engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    struct Case {
        const char* what;
        std::string levels;
        const char* says;  // null: the table is sound
    };
    const std::string big = "<integer>2000000000</integer>";
    // Each weight fits an int by itself, but 2000000000 + 2000000000 = 4000000000 is past the
    // limit of 2147483647.
    const std::string twoHuge = levelsWith("path2", big, levelsWith("path1", big));
    const Case cases[] = {
        {"a negative path weight", levelsWith("path3", "<integer>-5</integer>"), "pathRate: path3 is -5"},
        {"a negative speed weight", levelsWith("fast1", "<integer>-1</integer>"), "speeds: fast1 is -1"},
        {"the most negative marker weight", levelsWith("marker2", "<integer>-2147483648</integer>"),
         "markerIdRate: marker2 is -2.14748e+09"},
        {"a weight past an int", levelsWith("path1", "<integer>3000000000</integer>"), "path1 is 3e+09"},
        {"a negative real", levelsWith("medium", "<real>-0.5</real>"), "medium is -0.5"},
        {"two weights whose sum is past an int", twoHuge, "more than an int holds"},
        {"one weight past what the others leave", levelsWith("path1", "<integer>2147483647</integer>"),
         "more than an int holds"},
        {"a large weight that fits", levelsWith("path1", "<integer>1000000000</integer>"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataHelper::destroyInstance();
        env.writeData("Levels.plist", c.levels);
        // Cleared before data() reloads the table on the next line, so the captured lines belong
        // to this case alone.
        lines.clear();
        EXPECT_EQ(data()->isDataValid(), c.says == nullptr);
        if (!c.says) {
            EXPECT_TRUE(lines.empty()) << lines.front();
            continue;
        }
        // One bad weight discards all thirty levels, not just the level that holds it.
        EXPECT_TRUE(data()->getLevelModel().empty());
        ASSERT_EQ(lines.size(), 1u);
        // Element 0 is never a level, so record 7 sits at element 8, and the message counts
        // elements of the file.
        EXPECT_NE(lines[0].find("Levels.plist: element 8 "), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("level table refused"), std::string::npos) << lines[0];
    }
    // The sink writes into the local vector by reference, so it must not stay installed once that
    // vector is gone.
    engine::setLogSink(nullptr);
}

TEST_F(DataHelperTest, FreshInstallStartsAtTheBeginning) {
    EXPECT_EQ(data()->getStageUnlocked(), 0);
    EXPECT_EQ(data()->getTotalTimer(), 0.0f);
    EXPECT_EQ(data()->getEnemyId(), 1);
    for (int s = 0; s < 6; ++s) {
        EXPECT_EQ(data()->getIndexSavedByStage(s), 0);
        EXPECT_EQ(data()->getMatchByStage(s), 0);
    }
}

TEST_F(DataHelperTest, OutOfRangeStagesChangeNothing) {
    // The setters take the value first and the stage second: this is match 2 for stage -1. Valid
    // stages are 0 to 5.
    data()->setMatchByStage(2, -1);
    data()->addMatchByStage(1, 6);
    EXPECT_EQ(data()->getMatchByStage(6), 0);
    EXPECT_EQ(data()->getMatchByStage(-1), 0);
    for (int s = 0; s < 6; ++s) EXPECT_EQ(data()->getMatchByStage(s), 0);
}

TEST_F(DataHelperTest, WinningMidStageMovesToTheNextMatch) {
    data()->setStageSelected(2);
    data()->setMatchByStage(3, 2);
    data()->nextMatch();
    EXPECT_EQ(data()->getMatchByStage(2), 4);
    EXPECT_EQ(data()->getTempSavedByStage(2), 4);
    EXPECT_TRUE(data()->getIsMove());
    EXPECT_FALSE(data()->getIsCutIn());
    EXPECT_EQ(data()->getEnemyId(), 25);  // enemy 5 of stage 2
}

TEST_F(DataHelperTest, ClearingAStageResetsCheckpointsAndUnlocksTheNext) {
    data()->setStageSelected(2);
    // The unlock equals the selected stage, so clearing that stage has to raise it.
    data()->setStageUnlocked(2);
    // Match 4 is the last of a stage's five, counted from 0, so the next win clears the stage.
    data()->setMatchByStage(4, 2);
    for (int s = 0; s < 6; ++s) data()->saveIndexSavedByStage(3, s);
    data()->setMatchByStage(2, 3);
    data()->nextMatch();
    EXPECT_EQ(data()->getMatchByStage(2), 0);
    // 5 is one past the last match and marks the stage as cleared, while the current match goes
    // back to 0.
    EXPECT_EQ(data()->getTempSavedByStage(2), 5);
    for (int s = 0; s < 6; ++s) EXPECT_EQ(data()->getIndexSavedByStage(s), 0) << s;
    EXPECT_EQ(data()->getStageSelected(), 3);
    EXPECT_TRUE(data()->getIsCutIn());
    EXPECT_FALSE(data()->getIsMove());
    EXPECT_EQ(data()->getStageUnlocked(), 3);
    EXPECT_EQ(store()->getIntegerForKey(GameKeys::kStageUnlock, -1), 3);
    EXPECT_EQ(data()->getEnemyId(), 33);  // stage 3's current match (index 2)
}

TEST_F(DataHelperTest, ClearingBelowTheHighestUnlockKeepsIt) {
    data()->setStageUnlocked(4);
    data()->setStageSelected(1);
    data()->setMatchByStage(4, 1);
    data()->nextMatch();
    EXPECT_EQ(data()->getStageUnlocked(), 4);
    // The default of -1 comes back, so the key was never written: neither setting the unlock nor
    // this win stored it.
    EXPECT_EQ(store()->getIntegerForKey(GameKeys::kStageUnlock, -1), -1);
}

TEST_F(DataHelperTest, ClearingTheLastStageWinsTheGame) {
    data()->setStageUnlocked(5);
    data()->setStageSelected(5);
    for (int s = 0; s < 6; ++s) data()->setMatchByStage(2, s);
    data()->setMatchByStage(4, 5);
    data()->nextMatch();
    // There is no stage 6 to move to, so the selection and the unlock both stay at 5 and the win
    // flag is stored instead.
    EXPECT_EQ(data()->getStageSelected(), 5);
    for (int s = 0; s < 6; ++s) EXPECT_EQ(data()->getMatchByStage(s), 0);
    EXPECT_TRUE(store()->getBoolForKey(GameKeys::kIsWinGame, false));
    EXPECT_EQ(data()->getStageUnlocked(), 5);
    EXPECT_EQ(data()->getEnemyId(), 51);
}

TEST_F(DataHelperTest, LossFallsBackToTheCheckpoint) {
    data()->setStageSelected(1);
    data()->saveIndexSavedByStage(1, 1);
    data()->setMatchByStage(3, 1);
    data()->saveTempSavedByStage(3, 1);
    data()->loseMatch();
    // Both the current match and the match reached drop from 3 to the checkpoint at 1.
    EXPECT_EQ(data()->getMatchByStage(1), 1);
    EXPECT_EQ(data()->getTempSavedByStage(1), 1);
}

TEST_F(DataHelperTest, ProgressSurvivesARelaunch) {
    data()->setStageSelected(0);
    data()->setMatchByStage(4, 0);
    data()->nextMatch();  // clears stage 0
    data()->setMatchByStage(2, 1);
    // Saved after nextMatch, because clearing a stage resets the checkpoints of every stage. Stage
    // 1 gets a different number for its match (2), checkpoint (1) and match reached (3), so the
    // checks after the relaunch show which one was used.
    data()->saveIndexSavedByStage(1, 1);
    data()->saveTempSavedByStage(3, 1);
    data()->setTotalTimer(42.5f);
    store()->setFloatForKey(GameKeys::kTotalTimer, data()->getTotalTimer());
    env.relaunch();

    EXPECT_EQ(data()->getStageUnlocked(), 1);
    EXPECT_EQ(data()->getTotalTimer(), 42.5f);
    EXPECT_EQ(data()->getMatchByStage(1), 1);  // starts at the checkpoint
    data()->restoreProgressForStage(1);
    EXPECT_EQ(data()->getMatchByStage(1), 3);  // then the select screen brings back the match reached
    // A cleared stage is replayed from its first match, never from "match 5".
    data()->restoreProgressForStage(0);
    // The cleared mark itself is kept; only the current match is set to 0.
    EXPECT_EQ(data()->getTempSavedByStage(0), 5);
    EXPECT_EQ(data()->getMatchByStage(0), 0);
}

}  // namespace
