/*
 * Checks the record board in the two places where it appears, the match detail and the stage-clear
 * screen. SetUp() stores a known set of records, then each test selects a stage, shows the real
 * scene and finds the board by its tag. The labels are compared with the stored numbers, and the
 * board's box with its neighbours and the bottom edge.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ClearLayer.h"
#include "PlayRecords.h"
#include "RecordBoard.h"
#include "ScreenWorld.h"
#include "SelectLayer.h"
#include "TitleLayer.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"

namespace {

// The records as the player meets them: on the match detail of the selected
// stage and under the stage-clear screen's buttons, the stage's own best.
class RecordBoardTest : public ScreenWorld {
protected:
    void SetUp() override {
        start();
        PlayRecords::recordDistance(0, 88);
        PlayRecords::recordDistance(2, 163);
        // Perfect for i = 0, 3, 6 and 9, which makes 4 perfects in 12 hits.
        for (int i = 0; i < 12; ++i) PlayRecords::addHit(i % 3 == 0);
        PlayRecords::addMatchWon();
        PlayRecords::addMatchWon();
    }
    // Only the best distance depends on the stage; the three totals are the same on both screens.
    static void expectShows(const RecordBoard* board, const char* best) {
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->getBestLabel()->getString(), best);
        EXPECT_EQ(board->getHitsLabel()->getString(), "12");
        EXPECT_EQ(board->getPerfectsLabel()->getString(), "4");
        EXPECT_EQ(board->getWinsLabel()->getString(), "2");
    }
};

TEST_F(RecordBoardTest, TheDetailShowsTheSelectedStagesBestAndTheTotalsBelowItsPanel) {
    data()->setStageSelected(2);
    show(TitleLayer::createScene(true, true).get());
    SelectLayer* select = runningAs<TitleLayer>()->getSelectLayer();
    ASSERT_NE(select, nullptr);
    auto* board = dynamic_cast<RecordBoard*>(select->getDetail()->getChildByTag(SelectLayer::kTagRecords));
    expectShows(board, "163m");
    const engine::Rect box = board->getBoundingBox();
    // Y grows upwards, so the board's top edge may touch the panel's bottom edge but not pass it.
    EXPECT_LE(box.getMaxY(), select->getFrameBox().getMinY()) << "under the detail, not over it";
    EXPECT_GE(box.getMinY(), 0);
}

TEST_F(RecordBoardTest, TheClearScreenShowsTheClearedStagesBestUnderItsButtons) {
    // The fifth match of the first stage won, as a match ends it.
    data()->setStageSelected(0);
    // Matches count from 0, so 4 is the fifth.
    data()->setMatchByStage(4, 0);
    data()->nextMatch();
    show(ClearLayer::sceneWithResult(GameMode::Normal, 1234, true).get());
    auto* clear = dynamic_cast<ClearLayer*>(running()->getChildByTag(1));
    ASSERT_NE(clear, nullptr);
    auto* board = dynamic_cast<RecordBoard*>(clear->getChildByTag(ClearLayer::kTagRecords));
    expectShows(board, "88m");
    // Starts above any real position so that the first menu found replaces it; either menu may be
    // absent.
    float lowestButton = 1e9f;
    for (engine::Menu* menu : {clear->getMainMenu(), clear->getTitleMenu()})
        if (menu) lowestButton = std::min(lowestButton, menu->getPositionY());
    EXPECT_LE(board->getBoundingBox().getMaxY(), lowestButton);
    EXPECT_GE(board->getBoundingBox().getMinY(), 0);
}

}  // namespace
