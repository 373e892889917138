/*
 * Drives the stage list and the detail page of SelectLayer: locks and marks, item switches, saving
 * a checkpoint after a reward video, hints, and the slide between the two pages. The fixture opens
 * the list by adding a bare layer to an empty scene, and the detail by choosing a stage and
 * letting createScene build the page. Saved progress, item stock and flags are set before opening
 * wherever the page takes its look from them. Each opening makes a new layer, so a pointer from an
 * earlier one must be replaced. Some tests call the layer's methods directly to skip the video or
 * a tap.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameKeys.h"
#include "PrivateUserDefault.h"
#include "ScreenWorld.h"
#include "SelectLayer.h"
#include "SelectTutLayer.h"
#include "Utils/MenuItemSpriteFrame.h"
#include "engine/base/Value.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/ModalMessageBox.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"

namespace {

// The tint expected on a save button that cannot be pressed.
constexpr engine::Color3B kGrey(166, 166, 166);

class SelectLayerTest : public ScreenWorld {
protected:
    void SetUp() override { start(); }

    // Looks in the running scene each time, so it follows a newly opened screen; null means that
    // the scene holds no such layer.
    SelectLayer* layer() const {
        for (const auto& child : running()->getChildren())
            if (auto* select = dynamic_cast<SelectLayer*>(child.get())) return select;
        return nullptr;
    }
    SelectLayer* openList() {
        engine::RefPtr<engine::Scene> scene = engine::Scene::create();
        scene->addChild(SelectLayer::create());
        show(scene.get());
        return layer();
    }
    SelectLayer* openDetail(int stage) {
        // createScene takes no argument, so the stage has to be chosen before it is called.
        data()->setStageSelected(stage);
        show(SelectLayer::createScene().get());
        return layer();
    }
    // Buttons are gathered in child order, which makes index i the button of stage i.
    std::vector<MenuItemSpriteFrame*> stageButtons() const {
        std::vector<MenuItemSpriteFrame*> buttons;
        for (const auto& child : layer()->getStageList()->getChildren())
            if (auto* menu = dynamic_cast<engine::Menu*>(child.get()))
                for (const auto& item : menu->getChildren())
                    buttons.push_back(dynamic_cast<MenuItemSpriteFrame*>(item.get()));
        buttons.resize(6);  // the back button comes last
        return buttons;
    }
    std::vector<engine::Sprite*> stageMarks() const {
        std::vector<engine::Sprite*> marks;
        for (const auto& child : layer()->getStageList()->getChildren())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
                sprite && child->getLocalZOrder() == 3)
                marks.push_back(sprite);
        return marks;
    }
    // Takes a box in world coordinates, taps its middle, and runs one more frame.
    void tapAtPoint(const engine::Rect& box) {
        harness->tap(engine::Vec2(box.getMidX(), box.getMidY()));
        harness->step();
    }
    engine::Node* tutorial() const { return layer()->getChildByTag(SelectLayer::kTagTutorial); }
    size_t messageBoxes(const std::string& title) const {
        size_t n = 0;
        // The comparison counts as 0 or 1, so this adds up the boxes whose title matches exactly.
        for (const auto& box : engine::MessageBox::recorded()) n += box.title == title;
        return n;
    }
};

// The unlocked value is the zero-based index of the last open stage, so one more button than that
// is enabled. With 2 stored, stages 0 to 2 can be pressed and stages 0 and 1 are marked clear.
struct UnlockCase {
    int unlocked;
    bool wonGame;
    int enabledButtons;
    int clearMarks;
};

TEST_F(SelectLayerTest, StageListLocksAndMarksByTheUnlockedStage) {
    // The last stage has nothing after it to unlock, so 5 stored gives five clear marks, and only
    // the won-game flag adds the sixth.
    const UnlockCase cases[] = {{0, false, 1, 0}, {2, false, 3, 2}, {5, false, 6, 5}, {5, true, 6, 6}};
    for (const UnlockCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "unlocked " << c.unlocked << " won " << c.wonGame);
        start();
        // Stored before the list is opened, because its buttons and marks are built from these
        // values.
        store()->setIntegerForKey(GameKeys::kStageUnlock, c.unlocked);
        store()->setBoolForKey(GameKeys::kIsWinGame, c.wonGame);
        openList();
        const auto buttons = stageButtons();
        const auto marks = stageMarks();
        ASSERT_EQ(buttons.size(), 6u);
        ASSERT_EQ(marks.size(), 6u);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(buttons[i]->isEnabled(), i < c.enabledButtons) << "stage " << i;
            const bool clear = i < c.clearMarks;
            // Picture names count from 1: stage 0, when clear, shows
            // main_select_stage_clear_1.png.
            EXPECT_TRUE(shows(marks[i], clear ? "main_select_stage_clear_" + std::to_string(i + 1) + ".png"
                                              : std::string("main_select_stage_unclear.png")))
                << "stage " << i;
        }
    }
}

TEST_F(SelectLayerTest, ALockedStageButtonDoesNotOpenTheStage) {
    openList();
    // Index 3 is the fourth stage; no unlock has been stored in this test, so it is locked.
    tapOn(stageButtons()[3]);
    EXPECT_EQ(layer()->getChildByTag(SelectLayer::kTagLoading), nullptr);
    EXPECT_EQ(data()->getStageSelected(), 0);
}

TEST_F(SelectLayerTest, ItemSwitchesTakeAndReturnStockAndAllowOneItem) {
    // One item is out of stock and the other has a single piece, so both outcomes of a tap can be
    // seen.
    PrivateUserDefault::setNumberPower(0);
    PrivateUserDefault::setNumberSlow(1);
    SelectLayer* select = openDetail(0);

    // No stock: nothing happens.
    tapOn(select->getPowerButton());
    EXPECT_FALSE(data()->getIsPower());
    // Opacity is the on and off sign: 0 while the item is off, 255 while it is on. The button
    // still takes taps at 0.
    EXPECT_EQ(select->getPowerButton()->getOpacity(), 0);
    EXPECT_EQ(effectsPlayed("SE_Button2.mp3"), 0u);

    tapOn(select->getSlowButton());
    EXPECT_TRUE(data()->getIsSlow());
    // Switching on takes the piece at once, 1 to 0, and not when a match starts.
    EXPECT_EQ(PrivateUserDefault::getNumberSlow(), 0);
    EXPECT_EQ(select->getSlowLabel()->getString(), "0");
    EXPECT_EQ(select->getSlowButton()->getOpacity(), 255);

    // Power on while slow is on: slow goes back to its stock.
    PrivateUserDefault::setNumberPower(2);
    tapOn(select->getPowerButton());
    EXPECT_TRUE(data()->getIsPower());
    EXPECT_FALSE(data()->getIsSlow());
    // Power goes from 2 to 1 while slow returns from 0 to 1, so changing over costs nothing.
    EXPECT_EQ(PrivateUserDefault::getNumberPower(), 1);
    EXPECT_EQ(PrivateUserDefault::getNumberSlow(), 1);
    EXPECT_EQ(select->getPowerLabel()->getString(), "1");
    EXPECT_EQ(select->getSlowLabel()->getString(), "1");
    EXPECT_EQ(select->getSlowButton()->getOpacity(), 0);

    // Off again returns it.
    tapOn(select->getPowerButton());
    EXPECT_FALSE(data()->getIsPower());
    EXPECT_EQ(PrivateUserDefault::getNumberPower(), 2);
    EXPECT_EQ(select->getPowerButton()->getOpacity(), 0);
}

// Save depends on whether the stage's checkpoint equals its current match. For an untouched stage
// the two agree, so there is nothing to save.
TEST_F(SelectLayerTest, SaveIsDisabledAndGreyWhenTheCheckpointIsTheCurrentMatch) {
    SelectLayer* select = openDetail(1);
    EXPECT_FALSE(select->getSaveButton()->isEnabled());
    EXPECT_EQ(select->getSaveButton()->getColor(), kGrey);

    // Moves the match of stage 1 to 2 and leaves the checkpoint behind. The page is opened again
    // so that the button is set up from the new state.
    data()->setMatchByStage(2, 1);
    select = openDetail(1);
    EXPECT_TRUE(select->getSaveButton()->isEnabled());
}

// Follows the whole offer with no host to play a video: the box appears, the popup stays open for
// another try, and the checkpoint remains 0 although the match is 2.
TEST_F(SelectLayerTest, SavingWithoutAHostShowsTheOfflineBoxAndSavesNothing) {
    data()->setMatchByStage(2, 0);
    SelectLayer* select = openDetail(0);
    tapOn(select->getSaveButton());
    ASSERT_TRUE(select->getPopup()->isVisible());
    // The page's menu is off while the popup is open, so taps cannot reach the buttons beneath it.
    EXPECT_FALSE(dynamic_cast<engine::Menu*>(select->getDetail()->getChildByTag(SelectLayer::kTagDetailMenu))
                     ->isEnabled());

    auto* popupMenu = select->getPopup()->getChildByTag(SelectLayer::kTagPopupMenu);
    ASSERT_NE(popupMenu, nullptr);
    // Read before pressed: a press in the offer's first moment is taken for a double tap.
    harness->advance(static_cast<float>(engine::Menu::kAppearGuardSeconds));
    tapOn(popupMenu->getChildren().front().get());  // yes
    EXPECT_EQ(messageBoxes("インターネットに接続できませんでした。"), 1u);
    EXPECT_EQ(engine::MessageBox::recorded().back().message, "接続を確認してお試しください。");
    EXPECT_TRUE(select->getPopup()->isVisible());
    EXPECT_EQ(data()->getIndexSavedByStage(0), 0);

    // A completion arriving after the failure does not save either.
    engine::Value completed(true);
    harness->director()->getEventDispatcher()->dispatchCustomEvent("Video_Completed", &completed);
    EXPECT_EQ(data()->getIndexSavedByStage(0), 0);

    tapOn(select->getPopup()->getChildByTag(SelectLayer::kTagPopupMenu)->getChildren().back().get());  // no
    EXPECT_FALSE(select->getPopup()->isVisible());
    EXPECT_TRUE(dynamic_cast<engine::Menu*>(select->getDetail()->getChildByTag(SelectLayer::kTagDetailMenu))
                    ->isEnabled());
}

// Calls the completion handler directly, so the saving is tested without a video or a host.
TEST_F(SelectLayerTest, ACompletedVideoSavesTheCurrentMatchAsCheckpoint) {
    data()->setMatchByStage(3, 0);
    SelectLayer* select = openDetail(0);
    select->createSavePopup();
    select->onRewardVideoComplete();
    EXPECT_EQ(data()->getIndexSavedByStage(0), 3);
    // The default of -1 cannot be mistaken for a saved match, so 3 here proves that the checkpoint
    // reached the store and not only memory.
    EXPECT_EQ(store()->getIntegerForKey("key_index_saved_stage_0", -1), 3);
    EXPECT_FALSE(select->getPopup()->isVisible());
    EXPECT_FALSE(select->getSaveButton()->isEnabled());
    EXPECT_EQ(select->getSaveButton()->getColor(), kGrey);
    // For match 3 this is (234 + 80) / 2 = 157.
    EXPECT_FLOAT_EQ(select->getSavedMarker()->getPositionX(), (78 * 3 + 80) * 0.5f);
    EXPECT_EQ(messageBoxes("セーブしました"), 1u);
}

TEST_F(SelectLayerTest, TheSavedBoxComesFirstAndTheItemHintOnlyAfterItCloses) {
    // The box shown as the player sees it, over the detail.
    engine::ModalMessageBox::install();
    // The item hint needs something in stock; with none it would not appear, and the order could
    // not be tested.
    PrivateUserDefault::setNumberPower(1);
    data()->setMatchByStage(2, 0);
    SelectLayer* select = openDetail(0);
    select->createSavePopup();
    select->onRewardVideoComplete();
    harness->step();
    ASSERT_NE(engine::ModalMessageBox::current(), nullptr);
    EXPECT_EQ(tutorial(), nullptr) << "the hint would be a second overlay under the box";

    tapAtPoint(engine::ModalMessageBox::current()->getOkButtonWorldRect());
    EXPECT_EQ(engine::ModalMessageBox::current(), nullptr);
    auto* hint = dynamic_cast<SelectTutLayer*>(tutorial());
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getType(), SelectTutLayer::kItemHint);
    // The box handler is global, so it is taken out again for later tests.
    engine::ModalMessageBox::uninstall();
}

TEST_F(SelectLayerTest, ArrivingAfterAWinWalksThePlayerOnAndHintsAtSavingOnce) {
    data()->setMatchByStage(2, 0);
    // The flag says that the player comes from a win. Opening the page uses it up, as the check
    // below shows, so the next opening does not walk again.
    data()->setIsMove(true);
    SelectLayer* select = openDetail(0);
    // Taken before time is advanced, to compare the start of the walk with its end.
    const float startX = select->getPlayerMarker()->getPositionX();
    EXPECT_FALSE(select->getBackButton()->isEnabled());
    EXPECT_FALSE(select->getPlayButton()->isEnabled());
    EXPECT_FALSE(select->getPowerButton()->isEnabled());
    // The hint points at saving, so save is the one of these buttons left enabled.
    EXPECT_TRUE(select->getSaveButton()->isEnabled());
    EXPECT_FALSE(data()->getIsMove());
    harness->advance(0.6f);
    // From under the first opponent to under the third.
    EXPECT_LT(startX, (77 * 1.5f + 50) * 0.5f);
    EXPECT_NEAR(select->getPlayerMarker()->getPositionX(), (77 * 2 + 50) * 0.5f, 0.5f);
    auto* hint = dynamic_cast<SelectTutLayer*>(tutorial());
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getType(), SelectTutLayer::kSaveHint);

    // The save button clears the hint.
    tapOn(select->getSaveButton());
    EXPECT_EQ(tutorial(), nullptr);
    EXPECT_TRUE(select->getBackButton()->isEnabled());

    // A later win shows no hint; arriving otherwise shows the marker in place.
    data()->setIsMove(true);
    select = openDetail(0);
    harness->advance(0.6f);
    EXPECT_EQ(tutorial(), nullptr);
    // Opened without the flag: the marker must not move at all, hence the exact comparison.
    select = openDetail(0);
    const engine::Vec2 still = select->getPlayerMarker()->getPosition();
    harness->advance(0.6f);
    EXPECT_EQ(select->getPlayerMarker()->getPosition(), still);
}

// The item hint is cleared only by switching an item on. Shown with nothing
// in stock it would leave back, play and save disabled for good, so it waits.
TEST_F(SelectLayerTest, ItemHintWaitsForAnItemInStockSoTheScreenNeverLocks) {
    PrivateUserDefault::setNumberPower(0);
    PrivateUserDefault::setNumberSlow(0);
    SelectLayer* select = openDetail(0);
    select->showItemTut();
    EXPECT_EQ(tutorial(), nullptr);
    EXPECT_TRUE(select->getBackButton()->isEnabled());
    EXPECT_TRUE(select->getPlayButton()->isEnabled());
    // The hint is not used up by an attempt that showed nothing.
    EXPECT_TRUE(store()->getBoolForKey(GameKeys::kIsItemTut, true));

    PrivateUserDefault::setNumberSlow(1);
    select->showItemTut();
    auto* hint = dynamic_cast<SelectTutLayer*>(tutorial());
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getType(), SelectTutLayer::kItemHint);
    // The default is true, so false can only come from a stored value.
    EXPECT_FALSE(store()->getBoolForKey(GameKeys::kIsItemTut, true));
    EXPECT_FALSE(select->getBackButton()->isEnabled());
    EXPECT_FALSE(select->getPlayButton()->isEnabled());

    tapOn(select->getSlowButton());
    EXPECT_EQ(tutorial(), nullptr);
    EXPECT_TRUE(select->getBackButton()->isEnabled());
    EXPECT_TRUE(select->getPlayButton()->isEnabled());
    // The checkpoint is already at the current match: save stays off.
    EXPECT_FALSE(select->getSaveButton()->isEnabled());
}

TEST_F(SelectLayerTest, DetailBackSlidesToTheListAndANewStageIsNotWipedByIt) {
    SelectLayer* select = openDetail(0);
    const float w = harness->director()->getWinSize().width;
    tapOn(select->getBackButton());
    harness->advance(0.3f);
    // After the slide the list fills the window, while the detail waits one width to the right and
    // has been emptied.
    EXPECT_FLOAT_EQ(select->getStageList()->getPositionX(), 0);
    EXPECT_FLOAT_EQ(select->getDetail()->getPositionX(), w);
    EXPECT_EQ(select->getDetail()->getChildrenCount(), 0u);

    tapOn(stageButtons()[0]);
    ASSERT_NE(select->getChildByTag(SelectLayer::kTagLoading), nullptr);
    select->playTouched();
    harness->advance(0.1f);
    // Starts a second slide, which is cut into after 0.1 seconds, well before the 0.3 seconds
    // allowed for the first one.
    tapOn(select->getBackButton());
    harness->advance(0.1f);
    // A stage chosen while the old page is still sliding away keeps its page.
    select->createSelect2(1);
    // Long enough for the old slide to end. Its clearing of the page must not take away the new
    // stage's content.
    harness->advance(0.4f);
    EXPECT_NE(select->getDetail()->getChildByTag(0), nullptr);
}

TEST_F(SelectLayerTest, ARelaunchBringsBackTheMatchReached) {
    // Stores match 3 for stage 2 without setting the current match, so the value read below must
    // have been restored by opening the page.
    data()->saveTempSavedByStage(3, 2);
    SelectLayer* select = openDetail(2);
    EXPECT_EQ(data()->getMatchByStage(2), 3);
    harness->advance(0.6f);
    // The opponent marker sits on the fourth opponent.
    EXPECT_NEAR(select->getOpponentMarker()->getPositionX(), (77 * 3 + 50) * 0.5f, 0.5f);
}

}  // namespace
