// What a player meets around interruptions, on the real screens: message
// boxes that can be seen and closed, stored progress out of range, the sixth
// league's clear, and host news cancelled with the scene's actions.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ClearLayer.h"
#include "GameKeys.h"
#include "GameLayer.h"
#include "PauseLayer.h"
#include "PrivateUserDefault.h"
#include "SelectLayer.h"
#include "TitleLayer.h"
#include "Utils/MenuItemSpriteFrame.h"
#include "Utils/RewardVideo.h"
#include "bridge/HostEventPoster.h"
#include "engine/actions/ActionCamera.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/platform/ModalMessageBox.h"
#include "engine/ui/Menu.h"
#include "game/ScreenWorld.h"

namespace {

// Plays real screens through the harness: a test launches the game, brings up a screen, sends
// touches or keys, steps frames and then checks the nodes, the stored values, the log or the
// sounds played. The base fixture opens a match or a stage's detail and finds a message box. One
// derived fixture adds the two offers behind a common set of callbacks, another feeds in stored
// values as parameters. Setup order matters throughout, because stored flags and counts are
// written before the screen or event that reads them. The host player, the box hook and the commit
// observer are shared by the whole process, so they are cleared again after use.
class LeaveAnyMomentTest : public ScreenWorld {
protected:
    // A failed ASSERT returns from the test body before its own cleanup lines. The hooks are
    // cleared here as well, because the host player of the offer tests captures a local counter by
    // reference and must not outlive it.
    void TearDown() override {
        engine::ModalMessageBox::uninstall();
        RewardVideo::setHostPlayer(nullptr);
    }

    // A match of the first stage, running.
    GameScene* openMatch() {
        launch();
        // The scene is run directly instead of being reached through the title, so the helper puts
        // the match's sprite sheets in the cache itself before the scene is built.
        for (const char* sheet :
             {"main_gameimage_1.plist", "main_gameimage_2.plist", "main_gameimage_3.plist"})
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        // The argument orders differ: setMatchByStage takes the match first and the stage second,
        // getEnemyIdBy the stage first. Both lines mean match 1 of stage 0, and they must agree or
        // the match gets another match's opponent.
        data()->setMatchByStage(1, 0);
        data()->setEnemyId(data()->getEnemyIdBy(0, 1));
        harness->runScene(GameScene::sceneWithGameMode(GameMode::Normal));
        // The scene type is checked before the start flag because another scene may still be
        // running in the first frames. The wait gives up after 300 frames, so a scene that has not
        // started can still be returned.
        harness->stepUntil([&] { return runningAs<GameScene>() && runningAs<GameScene>()->getIsGameStart(); },
                           60 * 5);
        return runningAs<GameScene>();  // the caller checks it started
    }

    // The title panned up to the stage select, on the detail of stage 0.
    SelectLayer* openDetail() {
        launch();
        show(TitleLayer::createScene(true, true).get());
        settle();
        auto* title = runningAs<TitleLayer>();
        return title ? title->getSelectLayer() : nullptr;
    }
    // Looks at direct children of the running scene and does not ask whether they are visible. A
    // box therefore counts as closed once it has been removed from the scene; hiding it would not
    // be enough.
    engine::ModalMessageBox* boxShown() const {
        for (const auto& child : running()->getChildren())
            if (auto* box = dynamic_cast<engine::ModalMessageBox*>(child.get())) return box;
        return nullptr;
    }
};

// A box raised on a panned screen is inside the window, and its OK closes it;
// after that the screen answers again.
TEST_F(LeaveAnyMomentTest, MessageBoxesOnEveryScreenAreSeenAndClosed) {
    enum class Screen { Title, Detail, Match };
    struct Case {
        const char* name;
        Screen screen;
        const char* title;  // what that screen raises
    } cases[] = {{"title", Screen::Title, "セーブしました"},
                 {"stage select detail, a screen height up", Screen::Detail, "セーブしました"},
                 {"match popup", Screen::Match, "インターネットに接続できませんでした。"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.screen == Screen::Detail) {
            ASSERT_NE(openDetail(), nullptr);
            // Proves that the camera really is panned up. Without this the case could pass on an
            // unpanned screen, where a box placed without regard to the camera would be in view
            // anyway.
            ASSERT_GT(runningAs<TitleLayer>()->getCamera()->getCenter().y, 100);
        } else if (c.screen == Screen::Match) {
            GameScene* match = openMatch();
            ASSERT_TRUE(match && match->getIsGameStart());
        } else {
            launch();
            settle(3);
        }
        // Installed after the screen is up, so the box found below is the one this test raises. It
        // is uninstalled again before the next case launches.
        engine::ModalMessageBox::install();
        engine::messageBox(c.title, "");
        harness->step();
        engine::ModalMessageBox* box = boxShown();
        ASSERT_NE(box, nullptr);
        const engine::Rect ok = box->getOkButtonWorldRect();
        const engine::Size win = harness->director()->getWinSize();
        // Both the origin and the far corner are tested, since a button hanging over the top or
        // right edge would still have its origin inside the window.
        EXPECT_TRUE(engine::Rect(0, 0, win.width, win.height).containsPoint(ok.origin));
        EXPECT_TRUE(engine::Rect(0, 0, win.width, win.height)
                        .containsPoint(engine::Vec2(ok.getMaxX(), ok.getMaxY())));
        harness->tap(engine::Vec2(ok.getMidX(), ok.getMidY()));
        harness->step();
        EXPECT_EQ(boxShown(), nullptr) << "the OK button did not close the box";
        // The back key closes a box too, and goes no further than the box.
        engine::messageBox(c.title, "");
        harness->step();
        ASSERT_NE(boxShown(), nullptr);
        // Sends the key down and then up, so a screen underneath that reacts to either half would
        // give itself away in the checks that follow.
        for (bool pressed : {true, false}) {
            engine::EventKeyboard key(engine::EventKeyboard::KeyCode::KEY_ESCAPE, pressed);
            harness->director()->getEventDispatcher()->dispatchEvent(&key);
        }
        harness->step();
        EXPECT_EQ(boxShown(), nullptr) << "the back key did not close the box";
        engine::ModalMessageBox::uninstall();
        if (c.screen == Screen::Detail) {
            // A detail wrongly told to leave would need time to slide. After half a second it
            // would be well away from x = 0, its resting place, whereas an immediate check could
            // miss the movement.
            settle(0.5f);
            ASSERT_NEAR(runningAs<TitleLayer>()->getSelectLayer()->getDetail()->getPositionX(), 0, 0.5f)
                << "the back key closing the box also left the detail";
            // The detail answers again: its back button slides to the stage list.
            SelectLayer* select = runningAs<TitleLayer>()->getSelectLayer();
            tapOn(select->getBackButton());
            settle(0.5f);
            EXPECT_NEAR(select->getStageList()->getPositionX(), 0, 0.5f);
        } else if (c.screen == Screen::Match) {
            GameScene* match = runningAs<GameScene>();
            tapOn(match->getPauseMenu()->getChildren().front().get());
            EXPECT_NE(match->getChildByTag(GameScene::kTagPauseLayer), nullptr)
                << "the match does not answer";
        }
    }
}

// A quick second press after one that moves the screen on lands on nothing.
TEST_F(LeaveAnyMomentTest, ResultScreenButtonsPressedTwiceLeaveOnce) {
    const char* buttons[] = {"ending_btn_nextstage.png", "ending_btn_stageselect.png"};
    for (const char* button : buttons) {
        // This is how long the second finger stays down. With 0 its down and up follow the first
        // release with no frame between; with 1 a frame runs while it is held, in which the screen
        // may already have begun to change.
        for (int framesApart : {0, 1}) {
            SCOPED_TRACE(std::string(button) + " " + std::to_string(framesApart) + " frames apart");
            launch();
            data()->setStageSelected(0);
            // Match indices in a stage run from 0 to 4, so 4 is the last one. Moving on from it
            // makes the result screen that of a cleared stage.
            data()->setMatchByStage(4, 0);
            data()->nextMatch();
            show(ClearLayer::sceneWithResult(GameMode::Normal, 0, true).get());
            settle(2);
            auto* clear = dynamic_cast<ClearLayer*>(running()->getChildByTag(ClearLayer::kTagBackground));
            ASSERT_NE(clear, nullptr);
            engine::Node* item = nullptr;
            // The button is recognised by the picture it shows, so the search does not depend on
            // its place in the menu.
            for (const auto& child : clear->getMainMenu()->getChildren())
                if (auto* sprite = dynamic_cast<MenuItemSpriteFrame*>(child.get());
                    sprite && shows(dynamic_cast<engine::Sprite*>(sprite->getNormalImage()), button))
                    item = sprite;
            ASSERT_NE(item, nullptr);
            const engine::Vec2 at = centreOf(item);
            // Forgets the sounds made while getting here, so the count below covers the two
            // presses alone.
            audio->clearCalls();
            harness->touchDown(at, 0);
            harness->step();
            harness->touchUp(at, 0);
            harness->touchDown(at, 1);
            harness->step(framesApart);
            harness->touchUp(at, 1);
            settle(1.5f);
            // One button sound means one press was taken; a second press landing on this screen or
            // the next would add another. Both buttons lead to the title scene, so the same check
            // serves for both.
            EXPECT_EQ(effectsPlayed("SE_Button2.mp3"), 1u);
            EXPECT_NE(runningAs<TitleLayer>(), nullptr);
        }
    }
}

// The offers a press opens over the screen it was made on: the detail's save
// offer and the match popup's video offer.
enum class Offer { Save, MatchVideo };

// The buttons are functions because their nodes may not exist until the opener has been pressed,
// so they are looked up at the time of use. An empty open function tells the caller that the
// screen could not be prepared. The functions hold plain pointers to the screen and are valid only
// while it lives.
struct OpenedOffer {
    engine::Vec2 opener;  // the button that opens the offer
    std::function<engine::Node*()> yes, no;
    std::function<bool()> open;  // the offer is still showing
};

class OfferDoublePressTest : public LeaveAnyMomentTest {
protected:
    // The screen with the offer's opener ready to press; nothing opened yet.
    OpenedOffer prepare(Offer offer) {
        OpenedOffer o;
        if (offer == Offer::Save) {
            SelectLayer* select = openDetail();
            if (!select) return o;
            // An item in stock, so closing the offer would start the item hint and store its flag.
            PrivateUserDefault::setNumberPower(1);
            store()->setBoolForKey(GameKeys::kIsItemTut, true);
            data()->setMatchByStage(2, 0);
            select->goToDetail(0);
            settle(0.5f);
            o.opener = centreOf(select->getSaveButton());
            // The menu's first child is yes and its last is no. Null is returned while the popup
            // has no menu or an empty one, so callers check before taking the button's position.
            auto button = [select](bool yes) -> engine::Node* {
                engine::Node* menu = select->getPopup()->getChildByTag(SelectLayer::kTagPopupMenu);
                if (!menu || menu->getChildren().empty()) return nullptr;
                return yes ? menu->getChildren().front().get() : menu->getChildren().back().get();
            };
            o.yes = [button] { return button(true); };
            o.no = [button] { return button(false); };
            // The save popup is a lasting node that is shown and hidden, so visibility decides.
            // The video dialog below is instead found by tag, and there its mere presence means
            // open.
            o.open = [select] { return select->getPopup()->isVisible(); };
            return o;
        }
        GameScene* match = openMatch();
        if (!match) return o;
        GameLayer* layer = match->getGameLayer();
        store()->setBoolForKey(GameKeys::kIsTutDiamond, true);
        // The loss pays one gem, which leaves 1, short of the 20 a gem chance costs. The popup can
        // then be tested for its video offer without a gem chance opening.
        PrivateUserDefault::setNumberGem(0);
        data()->setTotalTimer(200);  // enough play for the video button
        // The first pitch goes by untouched: the match is lost and its popup counts up.
        harness->stepUntil([layer] { return layer->getPopupMenu() && layer->getPopupMenu()->isEnabled(); },
                           60 * 20);
        // Also catches a wait that ran out. The fresh value has no functions set, so the caller's
        // check on open fails with a clear message before anything is pressed.
        if (!layer->getMovieButton() || !layer->getMovieButton()->isVisible()) return OpenedOffer{};
        o.opener = centreOf(layer->getMovieButton());
        auto button = [layer](bool yes) -> engine::Node* {
            engine::Node* dialog = layer->getChildByTag(GameLayer::kTagVideoDialog);
            if (!dialog) return nullptr;
            // The dialog's menu carries no tag to ask for, so it is recognised as the menu child
            // with exactly two items, yes first and no last.
            for (const auto& child : dialog->getChildren())
                if (auto* menu = dynamic_cast<engine::Menu*>(child.get());
                    menu && menu->getChildren().size() == 2)
                    return yes ? menu->getChildren().front().get() : menu->getChildren().back().get();
            return nullptr;
        };
        o.yes = [button] { return button(true); };
        o.no = [button] { return button(false); };
        o.open = [layer] { return layer->getChildByTag(GameLayer::kTagVideoDialog) != nullptr; };
        return o;
    }

    // A press: down, a frame, up.
    void pressAt(engine::Vec2 at, int id) {
        // The finger stays down for one frame, and no frame runs after the release. The caller's
        // next step count is therefore the exact gap between this release and the next touch.
        harness->touchDown(at, id);
        harness->step();
        harness->touchUp(at, id);
    }
};

// The second tap of a quick double press on an offer's opener lands on the
// offer it opened: it presses nothing there. A press after a moment's look does.
TEST_F(OfferDoublePressTest, TheSecondTapOfADoublePressPressesNothingOnTheOfferItOpened) {
    const struct {
        const char* name;
        Offer offer;
    } offers[] = {{"save offer", Offer::Save}, {"match video offer", Offer::MatchVideo}};
    for (const auto& offer : offers) {
        for (bool onYes : {false, true}) {
            // Gaps of 1, 2 and 5 frames stand for the tail of a double press and must do nothing.
            // A gap of 30 is a deliberate press and must work, so an offer that ignored presses
            // for good would fail too.
            for (int framesApart : {1, 2, 5, 30}) {
                const bool deliberate = framesApart == 30;
                SCOPED_TRACE(std::string(offer.name) + (onYes ? ", yes " : ", no ") +
                             std::to_string(framesApart) + " frames after");
                OpenedOffer o = prepare(offer.offer);
                ASSERT_TRUE(static_cast<bool>(o.open)) << "the screen with the offer did not open";
                int videosAsked = 0;
                // The comma counts the request and then returns true, so the host appears to
                // accept the video. Nothing ever reports its end, which is why the offer is
                // expected to stay open after yes.
                RewardVideo::setHostPlayer([&] { return ++videosAsked, true; });
                pressAt(o.opener, 0);
                ASSERT_TRUE(o.open()) << "the offer did not open";
                harness->step(framesApart);
                engine::Node* target = onYes ? o.yes() : o.no();
                ASSERT_NE(target, nullptr);
                pressAt(centreOf(target), 1);
                harness->step(2);
                if (onYes) {
                    EXPECT_EQ(videosAsked, deliberate ? 1 : 0);
                    EXPECT_TRUE(o.open());
                } else {
                    EXPECT_EQ(o.open(), !deliberate)
                        << "the offer's no was pressed, or a deliberate no was not";
                }
                if (offer.offer == Offer::Save && !deliberate) {
                    // The fallback is true, so a missing key passes as well. The check fails only
                    // when false has been stored, the mark left by a hint that was started.
                    EXPECT_TRUE(store()->getBoolForKey(GameKeys::kIsItemTut, true))
                        << "the item hint was started by a press on the save offer";
                }
                // Cleared before videosAsked goes out of scope, since the player refers to it.
                RewardVideo::setHostPlayer(nullptr);
            }
        }
    }
}

// The host plays one video per offer, however often its yes is pressed.
TEST_F(OfferDoublePressTest, YesPressedTwiceAsksForOneVideo) {
    for (Offer offer : {Offer::Save, Offer::MatchVideo}) {
        for (int framesApart : {1, 2, 5, 60}) {
            SCOPED_TRACE(std::string(offer == Offer::Save ? "save offer" : "match video offer") + ", " +
                         std::to_string(framesApart) + " frames apart");
            OpenedOffer o = prepare(offer);
            ASSERT_TRUE(static_cast<bool>(o.open)) << "the screen with the offer did not open";
            int videosAsked = 0;
            RewardVideo::setHostPlayer([&] { return ++videosAsked, true; });
            pressAt(o.opener, 0);
            // The same 30 frames that count as deliberate in the test above, so the first yes is
            // certain to be taken and the gap under test is the one between the two presses.
            harness->step(30);
            ASSERT_NE(o.yes(), nullptr);
            // Taken once, before the first press, so both presses land on the same point even if
            // the offer changes or drops its button in between.
            const engine::Vec2 yes = centreOf(o.yes());
            pressAt(yes, 1);
            harness->step(framesApart);
            pressAt(yes, 2);
            harness->step(2);
            EXPECT_EQ(videosAsked, 1);
            // No answer came from the host: the offer waits for it.
            EXPECT_TRUE(o.open());
            RewardVideo::setHostPlayer(nullptr);
        }
    }
}

// The committed value of one integer setting, read from the file by a second connection.
int committedInteger(const std::string& path, const std::string& key) {
    // A separate read-only connection cannot see another connection's open transaction, so it
    // reads what is really committed. A failed open, a missing key and a stored zero all give 0.
    // The statement is finalized before the close because SQLite refuses to close a connection
    // with live statements; both calls accept null, which covers the failure paths.
    sqlite3* db = nullptr;
    int value = 0;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* row = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?", -1, &row, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(row, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(row) == SQLITE_ROW) value = sqlite3_column_int(row, 0);
        }
        sqlite3_finalize(row);
    }
    sqlite3_close(db);
    return value;
}

// The popup's gem chance spends 20 gems on an item: no commit of the store
// file may hold the spend without the item, or the item without the spend.
TEST_F(LeaveAnyMomentTest, TheGemChanceSpendAndItsItemAreOneCommit) {
    GameScene* match = openMatch();
    ASSERT_NE(match, nullptr);
    GameLayer* layer = match->getGameLayer();
    store()->setBoolForKey(GameKeys::kIsTutDiamond, true);
    PrivateUserDefault::setNumberGem(25);
    PrivateUserDefault::setNumberPower(0);
    PrivateUserDefault::setNumberSlow(0);
    // Puts the starting 25 gems and no items into the file before the observer is set, so the
    // setup's own half-written states are not recorded.
    store()->flush();
    const std::string path = engine::UserDefault::getStoreFilePath();
    // Gems plus 20 a held item: what the player owns, spent or not.
    auto owned = [&] {
        // The sum exposes a split. It is 25 at the start and 26 after the loss; with spend and
        // item together it is 6 + 20 * 1 = 26 again. The spend alone would give 6, the item alone
        // 26 + 20 = 46.
        return committedInteger(path, PrivateUserDefault::getKeyName("NumberGem")) +
               20 * (committedInteger(path, PrivateUserDefault::getKeyName("NumberPower")) +
                     committedInteger(path, PrivateUserDefault::getKeyName("NumberSlow")));
    };
    std::vector<int> committed;
    engine::UserDefault::setCommitObserverForTesting([&](bool durable) {
        if (durable) committed.push_back(owned());
    });
    // The pitch goes by untouched: the loss pays 1 gem, and 26 buy the chance.
    const bool chance = harness->stepUntil([layer] { return layer->getItemChance() != nullptr; }, 60 * 20);
    // Removed before the assertions, because a failing one leaves the function while the observer
    // still refers to the local list.
    engine::UserDefault::setCommitObserverForTesting(nullptr);
    ASSERT_TRUE(chance) << "the gem chance never opened";
    EXPECT_EQ(committedInteger(path, PrivateUserDefault::getKeyName("NumberGem")), 6);
    // The chance may give either kind of item, so the two counts are added and the test does not
    // depend on the draw.
    EXPECT_EQ(committedInteger(path, PrivateUserDefault::getKeyName("NumberPower")) +
                  committedInteger(path, PrivateUserDefault::getKeyName("NumberSlow")),
              1);
    // With no recorded commits the loop below would check nothing and pass.
    ASSERT_FALSE(committed.empty());
    for (size_t i = 0; i < committed.size(); ++i)
        EXPECT_TRUE(committed[i] == 25 || committed[i] == 26)
            << "commit " << i << " holds " << committed[i] << " gems and items: a spend split from its item";
}

// Play is pressed on the loading overlay, then a second tap follows at once, either on the same
// spot or where the stage list's back button was. The title scene must survive with its camera
// still up and the detail in place, so neither tap may reach the list sliding underneath.
TEST_F(LeaveAnyMomentTest, LoadingPlayPressedTwiceLandsOnNothingUnderneath) {
    struct Case {
        const char* name;
        bool onListBack;  // the second press where the stage list's back button passes
    } cases[] = {{"second press on play again", false}, {"second press on the list's back button", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        launch();
        // With the second flag false the title opens on the stage list, not on a stage's detail as
        // in openDetail, so there is a stage button to tap.
        show(TitleLayer::createScene(true, false).get());
        settle();
        auto* title = runningAs<TitleLayer>();
        ASSERT_NE(title, nullptr);
        SelectLayer* select = title->getSelectLayer();
        engine::Node* stageOne = nullptr;
        engine::Node* listBack = nullptr;
        // The items sit one level down, inside the list's children. A stage button's tag is its
        // stage index, so 0 is the first stage, and the back button has a tag of its own.
        for (const auto& child : select->getStageList()->getChildren())
            for (const auto& item : child->getChildren()) {
                if (!dynamic_cast<engine::MenuItem*>(item.get())) continue;
                if (item->getTag() == 0) stageOne = item.get();
                if (item->getTag() == SelectLayer::kTagListBack) listBack = item.get();
            }
        ASSERT_NE(stageOne, nullptr);
        ASSERT_NE(listBack, nullptr);
        tapOn(stageOne);
        auto* loading = dynamic_cast<PauseLayer*>(select->getChildByTag(SelectLayer::kTagLoading));
        ASSERT_NE(loading, nullptr);
        ASSERT_TRUE(harness->stepUntil(
            [&] {
                // Harness frames can run much faster than real time. The short sleep gives loading
                // work outside the frame loop time to finish; at the limit of 1800 steps the wait
                // has lasted at least 1.8 seconds.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return loading->getPlayButton()->isEnabled();
            },
            60 * 30));
        // Both points are worked out before the first tap, since that tap sets the list moving and
        // may take the overlay away.
        const engine::Vec2 play = centreOf(loading->getPlayButton());
        const engine::Vec2 second = c.onListBack ? centreOf(listBack) : play;
        harness->tap(play);
        harness->tap(second);
        settle(1.0f);
        EXPECT_EQ(runningAs<TitleLayer>(), title);
        EXPECT_GT(title->getCamera()->getCenter().y, 100) << "went back to the title";
        EXPECT_NEAR(select->getDetail()->getPositionX(), 0, 0.5f) << "the detail did not arrive";
    }
}

// A row holds a value as found in the store and the value expected after loading. The prefixed
// flag says whether the key must first go through getKeyName, as the gem and item counts do, or is
// used as written.
struct StoredCase {
    const char* name;
    const char* key;
    bool prefixed;
    int stored;
    int kept;
};

class StoredValuesTest : public LeaveAnyMomentTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredValuesTest, OutOfRangeIsClampedWithOneLogLine) {
    const StoredCase c = GetParam();
    start();
    const std::string key = c.prefixed ? PrivateUserDefault::getKeyName(c.key) : std::string(c.key);
    store()->setIntegerForKey(key, c.stored);
    store()->flush();
    // The bad value is written straight to the store, and dropping the helper makes the next
    // data() call load it afresh. The second call proves that the correction is logged once and
    // not on each access.
    DataHelper::destroyInstance();
    data();
    data();
    // The fallback is a number no case expects, so a key that was erased instead of corrected
    // fails here and does not pass as 0.
    EXPECT_EQ(store()->getIntegerForKey(key, -12345), c.kept);
    EXPECT_EQ(linesContaining("stored " + key + " was"), 1u);
    // What the player meets: every first-stage match has a pitcher, stages are open.
    const int match = data()->getMatchByStage(0);
    EXPECT_GE(match, 0);
    EXPECT_LE(match, 4);
    EXPECT_GT(data()->getEnemyIdBy(0, match), 0);
    EXPECT_GE(data()->getStageUnlocked(), 0);
    EXPECT_LE(data()->getStageUnlocked(), 5);
}

// The two progress keys have different ceilings: 5 is too high for key_index_saved_stage_0 and
// becomes 4, the last match index, while key_temp_saved_stage_3 may hold 5, so 9 becomes 5. The
// case names become part of the test names, so they keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredValuesTest,
    ::testing::Values(StoredCase{"checkpoint_5", "key_index_saved_stage_0", false, 5, 4},
                      StoredCase{"checkpoint_7", "key_index_saved_stage_0", false, 7, 4},
                      StoredCase{"checkpoint_negative", "key_index_saved_stage_0", false, -2, 0},
                      StoredCase{"reached_past_cleared", "key_temp_saved_stage_3", false, 9, 5},
                      StoredCase{"unlock_minus_one", "key_stage_unlock", false, -1, 0},
                      StoredCase{"unlock_past_last", "key_stage_unlock", false, 6, 5},
                      StoredCase{"gems_negative", "NumberGem", true, -40, 0},
                      StoredCase{"gems_at_int_max", "NumberGem", true, INT_MAX, PrivateUserDefault::kMaxGems},
                      StoredCase{"slow_items_negative", "NumberSlow", true, -1, 0}),
    [](const ::testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.name); });

// Covers both ends of the range. Two below the cap plus 5 would go 3 over and stops at the cap; 3
// - 20 would be -17 and stops at 0; 25 - 20 stays inside and gives exactly 5.
TEST_F(LeaveAnyMomentTest, GemsAtTheCapTakeRewardsWithoutOverflow) {
    start();
    const struct {
        int stored;
        int delta;
        int kept;
    } cases[] = {{PrivateUserDefault::kMaxGems - 2, 5, PrivateUserDefault::kMaxGems},
                 {PrivateUserDefault::kMaxGems, 20, PrivateUserDefault::kMaxGems},
                 {3, -20, 0},
                 {25, -20, 5}};
    for (const auto& c : cases) {
        PrivateUserDefault::setNumberGem(c.stored);
        PrivateUserDefault::addGems(c.delta);
        EXPECT_EQ(PrivateUserDefault::getNumberGem(), c.kept) << c.stored << " + " << c.delta;
    }
}

// Stage indices start at 0 and the numbers shown to the player at 1, so stage 5 must use picture 6
// and the sixth league's name. Stage 4 is tested beside it to catch a name or picture off by one.
TEST_F(LeaveAnyMomentTest, TheLastStagesClearNamesTheSixthLeague) {
    const struct {
        int stage;
        int number;
        const char* league;
    } cases[] = {{4, 5, "宇宙リーグ"}, {5, 6, "神リーグ"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.league);
        launch();
        store()->setIntegerForKey(GameKeys::kStageUnlock, c.stage);
        data()->setStageUnlocked(c.stage);
        data()->setStageSelected(c.stage);
        data()->setMatchByStage(4, c.stage);
        data()->nextMatch();
        show(ClearLayer::sceneWithResult(GameMode::Normal, 0, true).get());
        auto* clear = dynamic_cast<ClearLayer*>(running()->getChildByTag(ClearLayer::kTagBackground));
        ASSERT_NE(clear, nullptr);
        EXPECT_TRUE(shows(clear->getCutinSprite(), "ending_cutin_" + std::to_string(c.number) + ".png"));
        EXPECT_EQ(ClearLayer::clearedStageNumber(), c.number);
        // Searching backwards from position 0 can only match at the very start, so this asks
        // whether the text begins with the league's name.
        EXPECT_EQ(ClearLayer::tweetText(ClearLayer::clearedStageNumber()).rfind(c.league, 0), 0u);
    }
}

// News from the host waits on the running scene as an action: stopping the
// scene's actions (the title's start fade does) drops it.
TEST_F(LeaveAnyMomentTest, HostNewsWaitsAsASceneActionAndStopsWithIt) {
    const struct {
        const char* name;
        bool stopActions;
        int heard;
    } cases[] = {{"left alone", false, 1}, {"scene actions stopped", true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        // An empty scene, so that stopping its actions touches nothing but the waiting news.
        show(engine::Scene::create().get());
        int heard = 0;
        auto listener =
            engine::EventListenerCustom::create("Video_Completed", [&](engine::EventCustom*) { ++heard; });
        harness->director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
        ASSERT_TRUE(bridge::HostEventPoster::postAfter("Video_Completed", 0.1f, true));
        // The step lets the action begin before it is stopped. The half second that follows is
        // well past the 0.1 second delay, so a count of 0 means dropped and not merely late.
        harness->step();
        if (c.stopActions) running()->stopAllActions();
        harness->advance(0.5f);
        EXPECT_EQ(heard, c.heard);
        // The listener is tied to no node and would outlive the scene. It refers to the local
        // counter, so it has to go before the next case.
        harness->director()->getEventDispatcher()->removeEventListener(listener.get());
    }
}

}  // namespace
