/*
 * Plays whole matches and checks what a win or a loss leads to: the gauge, the popup, the gems
 * paid, the tutorials, the chance bought with twenty gems and the video offer. A test first sets
 * flags, speeds and hit points, then starts the match, steps the ball into a zone, taps, and
 * mostly waits for a state instead of a fixed time. Stored gems change ahead of the label, which
 * catches up as the popup counts, so the two may differ at a given moment. Store and singletons
 * carry over between the cases of a loop, which therefore set or restore what they depend on.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "DialogStyle.h"
#include "GameKeys.h"
#include "MatchWorld.h"
#include "PrivateUserDefault.h"
#include "bridge/HostEventPoster.h"
#include "bridge/NativeInterface.h"
#include "engine/core/LayerColor.h"
#include "engine/events/EventDispatcher.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/MessageBox.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ProgressTimer.h"

namespace {

class MatchPlayTest : public MatchWorld {
protected:
    // Marks the diamond tutorial as seen. Otherwise a first win would add 20 gems and wait for
    // taps on its panels instead of going on to enable the popup's menu.
    void skipDiamondTutorial() {
        engine::UserDefault::getInstance()->setBoolForKey(GameKeys::kIsTutDiamond, true);
    }
    engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }
    // Takes the first child of the popup's menu. The menu must exist already, so wait for it
    // before calling this.
    engine::MenuItem* closeButton() {
        return static_cast<engine::MenuItem*>(layer()->getPopupMenu()->getChildren().front().get());
    }
    // The menu appears with the popup but stays disabled while gems are counted up, so an enabled
    // menu means the payout is over. The null check comes first because there is no menu before
    // the popup.
    bool waitForPopupMenu() {
        return stepUntil([this] { return layer()->getPopupMenu() && layer()->getPopupMenu()->isEnabled(); });
    }
    // Plays the first-match tutorial up to the stop in the red zone.
    void playTutorialToTheStop() {
        DataHelper::getInstance()->setIsShowTutorial(true);
        ASSERT_TRUE(openMatch());
        // Two panels come before play, and a tap counts only once its panel has slid in, so each
        // tap waits for the flag.
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(stepUntil([this] { return scene_->getIsTutMove(); }));
            tap();
        }
        ASSERT_TRUE(stepUntil([this] { return layer()->getIsShowTutorial(); }));
    }
    // Counts popup frames among the layer's children, because getPopup gives a single node and
    // would hide a second popup. The cache hands out one frame object per name, so comparing
    // pointers is enough.
    size_t popupsShown() {
        engine::SpriteFrame* frame =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("main_popup_frame.png");
        size_t n = 0;
        for (const auto& child : layer()->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
            // Adds 1 for a match and 0 otherwise; a child that is no sprite gives a null cast and
            // adds 0.
            n += sprite && sprite->getSpriteFrame() == frame;
        }
        return n;
    }
};

TEST_F(MatchPlayTest, EmptyingHitStartsTheWinOnceThoughTheBallLandsAfterThePopup) {
    skipDiamondTutorial();
    setSpeeds({2.4f, 1.2f, 0.9f, 0.8f, 0.7f});
    // A perfect hit takes 4, so a single one empties this gauge.
    setLevels(4);
    ASSERT_TRUE(startMatch());
    ASSERT_TRUE(stepToZone(3));
    tap();
    ASSERT_TRUE(stepUntil([this] { return layer()->getIsReturn(); }));
    // Emptied at the outcome, not at the landing.
    EXPECT_TRUE(layer()->getIsGameOver());
    EXPECT_FLOAT_EQ(scene_->getPercentTarget(), 0);

    ASSERT_TRUE(stepUntil([this] { return layer()->getPopup() != nullptr; }));
    // The batted ball is still flying: its shadow goes only at the landing.
    EXPECT_TRUE(ball()->getShadowSprite()->isVisible());
    // The shadow marks the landing, which here comes after the popup. This is the moment at which
    // a second win could be started.
    ASSERT_TRUE(stepUntil([this] { return !ball()->getShadowSprite()->isVisible(); }));
    // Leaves time for a repeated win to show itself before the sounds, popups and match count are
    // checked to be single.
    harness.advance(6.0f);

    EXPECT_EQ(soundsPlayed("SE_Crowds2.mp3"), 1u);
    EXPECT_EQ(soundsPlayed("SE_popup.mp3"), 1u);
    EXPECT_EQ(popupsShown(), 1u);
    EXPECT_EQ(DataHelper::getInstance()->getMatchByStage(0), 1);
    EXPECT_TRUE(layer()->getPopupMenu()->isEnabled());
}

TEST_F(MatchPlayTest, CloseButtonLeavesForTheResultOnlyAfterTheFifthMatchOfAStage) {
    const struct {
        int match;
        const char* next;
    } cases[] = {{0, "title"}, {4, "clear"}};
    for (const auto& c : cases) {
        // Both cases share this list, so it must be empty for the comparison below to see one
        // case's scenes.
        scenesMade.clear();
        skipDiamondTutorial();
        setLevels(4);
        DataHelper::getInstance()->setStageSelected(1);
        // The value comes first and the stage second: c.match matches of stage 1 are already
        // played.
        DataHelper::getInstance()->setMatchByStage(c.match, 1);
        DataHelper::getInstance()->setEnemyId(1);
        ASSERT_TRUE(startMatch());
        // Five matches to a stage, counted through all stages: stage 1 gives 5 + 0 = 5 and 5 + 4 =
        // 9.
        EXPECT_EQ(DataHelper::getInstance()->getCurrentMatch(), 5 + c.match);
        ASSERT_TRUE(stepToZone(3));
        tap();
        ASSERT_TRUE(waitForPopupMenu());
        EXPECT_TRUE(layer()->getIsPopupWin());
        tapNode(closeButton());
        // Comparing the whole list also proves that the button made exactly one scene.
        EXPECT_EQ(scenesMade, std::vector<std::string>{c.next}) << "match " << c.match;
    }
}

// One mix of hits, with the gems it should pay and the badge frame the popup should show for them.
struct RewardCase {
    int perfect;
    int other;  // hits a little early
    int reward;
    const char* badge;
};

class RewardTest : public MatchPlayTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardTest, WinPaysByTheShareOfPerfectHits) {
    const RewardCase c = GetParam();
    skipDiamondTutorial();
    setSpeeds({3.0f, 1.2f, 0.9f, 0.8f, 0.7f});
    // Perfect hits take 4, the others 3; the last hit empties the gauge.
    setLevels(4 * c.perfect + 3 * c.other);
    ASSERT_TRUE(startMatch());
    for (int i = 0; i < c.perfect + c.other; ++i) {
        // Waits for the next pitch: the swing must be available again and the last hit's return
        // finished, or the tap would be lost.
        ASSERT_TRUE(stepUntil([this] { return layer()->getIsTap() && !layer()->getIsReturn(); }));
        // The weaker hits go first and leave exactly 4 points for each perfect one.
        if (i < c.other)
            ASSERT_TRUE(stepToZone(2, 2));
        else
            ASSERT_TRUE(stepToZone(3));
        tap();
        ASSERT_TRUE(stepUntil([this] { return layer()->getIsReturn(); }));
    }
    ASSERT_TRUE(waitForPopupMenu());
    EXPECT_EQ(layer()->getHitCount(), c.perfect + c.other);
    EXPECT_EQ(layer()->getPerfectHitCount(), c.perfect);
    EXPECT_NE(childShowing(layer()->getPopup(), c.badge), nullptr);
    EXPECT_NE(childShowing(layer()->getPopup(), "main_popup_logo_win.png"), nullptr);
    // The store starts without gems, so the total equals the reward, and so do the label and the
    // number of count-up sounds.
    EXPECT_EQ(PrivateUserDefault::getNumberGem(), c.reward);
    EXPECT_EQ(layer()->getGemLabel()->getString(), std::to_string(c.reward));
    EXPECT_EQ(soundsPlayed("SE_countup.mp3"), static_cast<size_t>(c.reward));
}

// Two perfect hits of six are a third and pay 3; three of six, exactly half, already pay 5, as one
// of one does.
INSTANTIATE_TEST_SUITE_P(Shares, RewardTest,
                         ::testing::Values(RewardCase{2, 4, 3, "main_popup_3get.png"},
                                           RewardCase{3, 3, 5, "main_popup_5get.png"},
                                           RewardCase{1, 0, 5, "main_popup_5get.png"}));

TEST_F(MatchPlayTest, LossPaysOneGemAfterItsCountUp) {
    // With 7 gems the loss leads to 8, which stays below the 20 that would start the chance. The
    // label still reads 7 when the popup opens.
    PrivateUserDefault::setNumberGem(7);
    ASSERT_TRUE(startMatch());
    // Nothing is tapped, so the match is lost by itself.
    ASSERT_TRUE(stepUntil([this] { return layer()->getPopup() != nullptr; }));
    EXPECT_NE(childShowing(layer()->getPopup(), "main_popup_1get.png"), nullptr);
    EXPECT_NE(childShowing(layer()->getPopup(), "main_popup_logo_lose.png"), nullptr);
    EXPECT_FALSE(scene_->getHitLabel()->isVisible());
    EXPECT_FALSE(layer()->getPopupMenu()->isEnabled());
    EXPECT_EQ(layer()->getGemLabel()->getString(), "7");
    // The count-up starts a second after the popup, one gem per 0.1 s.
    harness.advance(1.05f);
    EXPECT_EQ(soundsPlayed("SE_countup.mp3"), 0u);
    ASSERT_TRUE(waitForPopupMenu());
    EXPECT_EQ(PrivateUserDefault::getNumberGem(), 8);
    EXPECT_EQ(soundsPlayed("SE_countup.mp3"), 1u);
    EXPECT_EQ(selectItemLayersMade, 0);
    // A loss never starts the diamond tutorial.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey(GameKeys::kIsTutDiamond, false));
}

TEST_F(MatchPlayTest, TutorialHoldsTheBallInTheRedZoneUntilATapAfterThePanelIsIn) {
    playTutorialToTheStop();
    EXPECT_EQ(ball()->getTag(), GameLayer::kZonePerfect);
    ASSERT_NE(scene_->getChildByTag(GameScene::kTagTutorialPanel), nullptr);
    EXPECT_NE(childShowing(scene_.get(), "main_tutorial_finger.png", GameScene::kTagTutorialExtra), nullptr);
    // Kept for exact comparison: while the tutorial holds the ball, its height may not change at
    // all.
    const float y = ball()->getPositionY();
    harness.advance(0.3f);
    EXPECT_FLOAT_EQ(ball()->getPositionY(), y);

    // The panel is still sliding in: the tap is ignored.
    ASSERT_FALSE(scene_->getIsTutMove());
    tap();
    // Still true means that the swing has not been used up by the ignored tap.
    EXPECT_TRUE(layer()->getIsTap());
    EXPECT_TRUE(scene_->getIsTutorial());

    ASSERT_TRUE(stepUntil([this] { return scene_->getIsTutMove(); }));
    // Time alone must not release the ball, even with the panel in place; only the tap below does.
    harness.advance(2.0f);
    EXPECT_FLOAT_EQ(ball()->getPositionY(), y);
    tap();
    EXPECT_FALSE(scene_->getIsTutorial());
    EXPECT_EQ(scene_->getChildByTag(GameScene::kTagTutorialPanel), nullptr);
    EXPECT_EQ(layer()->getPerfectHitCount(), 1);
    // A hit from this position may give either distance, so both are accepted.
    EXPECT_TRUE(layer()->getDistance() == 165 || layer()->getDistance() == 170);
    ASSERT_TRUE(stepUntil([this] { return layer()->getIsReturn(); }));
    EXPECT_NE(childShowing(scene_.get(), "main_ef_perfect.png", 10), nullptr);
}

TEST_F(MatchPlayTest, FirstWinOfAFreshInstallTeachesDiamondsAndSpendsThemOnAChance) {
    // Has to come before the helper, which opens the match. With 4 hit points the tutorial's one
    // perfect hit wins.
    setLevels(4);
    playTutorialToTheStop();
    ASSERT_TRUE(stepUntil([this] { return scene_->getIsTutMove(); }));
    tap();

    // Count-up of 5 for the perfect win, then the first panel of the diamond
    // tutorial; its +20 is stored with the flag, before the panels show it.
    ASSERT_TRUE(stepUntil([this] { return layer()->getIsPanel1Waiting(); }));
    EXPECT_EQ(layer()->getGemLabel()->getString(), "5");
    // 5 for the win and 20 from the tutorial are stored together, while the label has counted only
    // the first 5.
    EXPECT_EQ(PrivateUserDefault::getNumberGem(), 25);
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey(GameKeys::kIsTutDiamond, false));
    EXPECT_FALSE(layer()->getPopupMenu()->isEnabled());
    EXPECT_NE(childShowing(layer(), "main_tutorial_back.png", GameLayer::kZTutorialPanels), nullptr);

    // A corner of the window, away from the popup's buttons: a tap anywhere dismisses a waiting
    // panel.
    tapAt(engine::Vec2(5, 5));
    EXPECT_FALSE(layer()->getIsPanel1Waiting());
    ASSERT_TRUE(stepUntil([this] { return layer()->getIsPanel2Waiting(); }));
    tapAt(engine::Vec2(5, 5));
    EXPECT_EQ(childShowing(layer(), "main_tutorial_back.png", GameLayer::kZTutorialPanels), nullptr);

    // +20, then the chance spends 20 at once and opens the item overlay later.
    ASSERT_TRUE(stepUntil([this] { return soundsPlayed("SE_sc_chance.mp3") == 1; }));
    // One sound per gem: 5 for the win and 20 for the tutorial.
    EXPECT_EQ(soundsPlayed("SE_countup.mp3"), 25u);
    // 25 - 20 = 5 is stored as soon as the chance starts. The label keeps 25 until the item
    // overlay has opened.
    EXPECT_EQ(PrivateUserDefault::getNumberGem(), 5);
    EXPECT_EQ(layer()->getGemLabel()->getString(), "25");
    EXPECT_EQ(selectItemLayersMade, 0);
    ASSERT_TRUE(waitForPopupMenu());
    EXPECT_EQ(selectItemLayersMade, 1);
    // Over the head-up display, which is the scene's and above the match layer.
    engine::Node* overlay = scene_->getChildByName("select_item");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getLocalZOrder(), GameScene::kZItemChance);
    EXPECT_EQ(layer()->getGemLabel()->getString(), "5");
    EXPECT_EQ(childShowing(layer()->getPopup(), "main_popup_sc_chance.png"), nullptr);
}

TEST_F(MatchPlayTest, LossThatBringsTheGemsToTwentyStartsTheChance) {
    // The loss adds one gem and reaches 20 exactly, which is enough; the chance then takes all of
    // them.
    PrivateUserDefault::setNumberGem(19);
    ASSERT_TRUE(startMatch());
    ASSERT_TRUE(stepUntil([this] { return soundsPlayed("SE_sc_chance.mp3") == 1; }));
    EXPECT_EQ(PrivateUserDefault::getNumberGem(), 0);
    ASSERT_TRUE(waitForPopupMenu());
    EXPECT_EQ(selectItemLayersMade, 1);
    EXPECT_EQ(layer()->getGemLabel()->getString(), "0");
}

// A store edited to hold more gems than an int can take one more of: the
// popup counts at the cap (no signed overflow) and the chance still works.
TEST_F(MatchPlayTest, GemsStoredAtTheIntLimitCountUpAtTheCap) {
    // Written straight under the stored key instead of through setNumberGem, as an edited store
    // would hold it.
    engine::UserDefault::getInstance()->setIntegerForKey(PrivateUserDefault::getKeyName(GameKeys::kNumberGem),
                                                         INT_MAX);
    ASSERT_TRUE(startMatch());
    ASSERT_TRUE(stepUntil([this] { return soundsPlayed("SE_sc_chance.mp3") == 1; }));
    EXPECT_EQ(layer()->getGemLabel()->getString(), std::to_string(PrivateUserDefault::kMaxGems));
    // The gem for the loss adds nothing at the cap, and the chance takes its 20 from there.
    EXPECT_EQ(PrivateUserDefault::getNumberGem(), PrivateUserDefault::kMaxGems - 20);
    ASSERT_TRUE(waitForPopupMenu());
    EXPECT_EQ(layer()->getGemLabel()->getString(), std::to_string(PrivateUserDefault::kMaxGems - 20));
}

// The limit is inclusive: 180.0 shows the button and sets the stored timer back to zero, while
// 179.9 hides it and is kept.
TEST_F(MatchPlayTest, MovieButtonShowsOnlyAfterThreeMinutesOfPlay) {
    const struct {
        float timer;
        bool shown;
        float stored;
    } cases[] = {{179.9f, false, 179.9f}, {180.0f, true, 0.0f}};
    for (const auto& c : cases) {
        ASSERT_TRUE(startMatch());
        DataHelper* data = DataHelper::getInstance();
        // The play timer runs on until the popup; hold it where the case wants it.
        ASSERT_TRUE(stepUntil([&] {
            // Checked before the timer is set, so the value is not written again once the popup
            // has used and perhaps cleared it.
            if (layer()->getPopup()) return true;
            data->setTotalTimer(c.timer);
            return false;
        }));
        EXPECT_EQ(layer()->getMovieButton()->isVisible(), c.shown) << c.timer;
        // The default of -1 cannot pass for either expected value, so a missing key fails. The
        // tolerance leaves room for play time added after the last hold.
        EXPECT_NEAR(engine::UserDefault::getInstance()->getFloatForKey(GameKeys::kTotalTimer, -1), c.stored,
                    0.02f)
            << c.timer;
    }
}

class VideoTest : public MatchPlayTest {
protected:
    // The offer's yes and no buttons, beside its dim.
    engine::Menu* videoMenu() {
        // Gives null when no offer is open, so callers assert the result before pressing a button.
        engine::Node* dialog = layer()->getChildByTag(GameLayer::kTagVideoDialog);
        if (!dialog) return nullptr;
        for (const auto& child : dialog->getChildren())
            if (auto* menu = dynamic_cast<engine::Menu*>(child.get())) return menu;
        return nullptr;
    }
    // A lost match with the movie button offered and the yes button pressed.
    void openVideoOffer() {
        ASSERT_TRUE(startMatch());
        // Holds the play timer at 200, above the 180 that the movie button needs, until the popup
        // appears.
        ASSERT_TRUE(stepUntil([&] {
            if (layer()->getPopup()) return true;
            DataHelper::getInstance()->setTotalTimer(200);
            return false;
        }));
        ASSERT_TRUE(waitForPopupMenu());
        // The lost match pays one gem. The tests below count from it, so the store must hold none
        // beforehand.
        ASSERT_EQ(PrivateUserDefault::getNumberGem(), 1);
        tapNode(layer()->getMovieButton());
        // The popup's buttons are locked while the offer lies over them, and are released again
        // when it closes.
        EXPECT_FALSE(layer()->getPopupMenu()->isEnabled());
        engine::Node* dialog = layer()->getChildByTag(GameLayer::kTagVideoDialog);
        ASSERT_NE(dialog, nullptr);
        // Dimmed behind, as the other dialogs are.
        bool dimmed = false;
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        for (const auto& child : dialog->getChildren())
            if (auto* dim = dynamic_cast<engine::LayerColor*>(child.get()))
                dimmed =
                    child->getLocalZOrder() < 0 && dim->getOpacity() == DialogStyle::kDim.a &&
                    // the whole window, wherever the dialog sits
                    dim->convertToWorldSpace({0, 0}).x <= 0 && dim->convertToWorldSpace({0, 0}).y <= 0 &&
                    dim->convertToWorldSpace({dim->getContentSize().width, dim->getContentSize().height}).x >=
                        win.width &&
                    dim->convertToWorldSpace({dim->getContentSize().width, dim->getContentSize().height}).y >=
                        win.height &&
                    dim->getColor() ==
                        engine::Color3B(DialogStyle::kDim.r, DialogStyle::kDim.g, DialogStyle::kDim.b);
        EXPECT_TRUE(dimmed);
        ASSERT_NE(videoMenu(), nullptr);
        // Read before pressed: a press in the offer's first moment is taken for a double tap.
        harness.advance(static_cast<float>(engine::Menu::kAppearGuardSeconds));
        tapNode(videoMenu()->getChildren().front().get());  // yes
    }
};

TEST_F(VideoTest, WithoutAVideoTheOfferSaysWhyAndWaits) {
    openVideoOffer();
    // No host here: the game sees no network.
    auto boxes = engine::MessageBox::recorded();
    // One press gives one message, not one for each check along the way.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "インターネットに接続できませんでした。");
    EXPECT_EQ(boxes[0].message, "接続を確認してお試しください。");
    EXPECT_NE(layer()->getChildByTag(GameLayer::kTagVideoDialog), nullptr);
    // The offer stays open and keeps listening, so the player can still try again or decline.
    EXPECT_TRUE(dispatcher()->hasEventListener("Video_Completed"));

    ASSERT_NE(videoMenu(), nullptr);
    tapNode(videoMenu()->getChildren().back().get());  // no
    EXPECT_EQ(layer()->getChildByTag(GameLayer::kTagVideoDialog), nullptr);
    EXPECT_TRUE(layer()->getPopupMenu()->isEnabled());
}

TEST_F(VideoTest, CompletedVideoPaysFiveGemsOnce) {
    openVideoOffer();
    dispatchVideoCompleted(true);
    harness.advance(0.2f);
    // The first report ends the listening, and that is what keeps a later report from paying
    // again.
    EXPECT_FALSE(dispatcher()->hasEventListener("Video_Completed"));
    EXPECT_EQ(linesContaining("result:true"), 1u);
    EXPECT_EQ(layer()->getChildByTag(GameLayer::kTagVideoDialog), nullptr);
    EXPECT_FALSE(layer()->getMovieButton()->isVisible());
    EXPECT_EQ(layer()->getBonusLabel()->getString(), "+5");
    EXPECT_EQ(layer()->getBonusLabel()->getOpacity(), 255);

    ASSERT_TRUE(waitForPopupMenu());
    // 1 from the lost match plus 5 for the video.
    EXPECT_EQ(PrivateUserDefault::getNumberGem(), 6);
    EXPECT_EQ(layer()->getBonusLabel()->getOpacity(), 0);

    // A repeated report finds no listener. The four seconds give a wrongly started payout time to
    // reach the store.
    dispatchVideoCompleted(true);
    harness.advance(4.0f);
    EXPECT_EQ(PrivateUserDefault::getNumberGem(), 6);
}

TEST_F(VideoTest, UnfinishedOrEmptyVideoReportPaysNothingAndStopsListening) {
    // A report may say that the video was not finished or carry no value at all; neither may pay.
    const std::optional<bool> reports[] = {false, std::nullopt};
    for (const auto& report : reports) {
        openVideoOffer();
        ASSERT_TRUE(bridge::HostEventPoster::postNow("Video_Completed", report));
        EXPECT_FALSE(dispatcher()->hasEventListener("Video_Completed"));
        harness.advance(4.0f);
        EXPECT_EQ(PrivateUserDefault::getNumberGem(), 1);
        EXPECT_EQ(layer()->getBonusLabel()->getOpacity(), 0);
        // The next round's loss pays one gem and openVideoOffer expects exactly 1, so the total
        // goes back to zero.
        PrivateUserDefault::setNumberGem(0);
    }
    // Counted over both rounds: the false report logs its result, and the empty one does not add a
    // second such line.
    EXPECT_EQ(linesContaining("result:false"), 1u);
}

TEST_F(MatchPlayTest, LevelWithoutHitPointsCountsAsOneAndIsReportedOnce) {
    setLevels(0);
    ASSERT_TRUE(startMatch());
    // One line for the whole start of the match, however often the hit points are read.
    EXPECT_EQ(linesContaining("0 hit points"), 1u);
    // A weaker zone than the perfect one is enough, since the gauge holds a single point.
    ASSERT_TRUE(stepToZone(4, 1));
    tap();
    ASSERT_TRUE(stepUntil([this] { return layer()->getIsReturn(); }));
    // One hit point: a hit of one empties the gauge, and nothing became infinite.
    EXPECT_TRUE(layer()->getIsGameOver());
    EXPECT_FLOAT_EQ(scene_->getPercentTarget(), 0);
    harness.advance(0.6f);
    // The win starts as usual and its crowd sound plays once.
    EXPECT_EQ(soundsPlayed("SE_Crowds2.mp3"), 1u);
}

}  // namespace
