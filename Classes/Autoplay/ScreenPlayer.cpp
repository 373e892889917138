/*
 * Plays the game from its menus through a set number of matches, one step per frame. Each step
 * looks at the running scene: a match goes to playMatch, which lets the match bot bat and then
 * works through the popups, and another scene goes to pressScreenButtons. Both choose at most one
 * button and hand it to the shared ScreenBot, which decides when it is pressed. startMatch must
 * run before the bot sees a new scene, and finishMatch runs once per match, before its popup is
 * closed, because it combines values saved at the start with counts still held by the layer.
 */
#include "Autoplay/ScreenPlayer.h"

#include <cstdio>
#include <string>

#include "BallSprite.h"
#include "EnemySprite.h"
#include "GameKeys.h"
#include "GameLayer.h"
#include "GameScene.h"
#include "PrivateUserDefault.h"
#include "engine/core/Director.h"
#include "engine/core/TransitionScene.h"
#include "engine/io/UserDefault.h"
#include "engine/ui/MenuItem.h"

namespace {

std::vector<std::string> itemsInForce() {
    DataHelper* d = DataHelper::getInstance();
    std::vector<std::string> items;
    if (d->getIsPower()) items.emplace_back("power");
    if (d->getIsSlow()) items.emplace_back("slow");
    return items;
}

std::vector<EventLog::Record> stageProgress() {
    DataHelper* d = DataHelper::getInstance();
    std::vector<EventLog::Record> stages;
    stages.reserve(DataHelper::kStageCount);
    for (int s = 0; s < DataHelper::kStageCount; ++s)
        stages.push_back(EventLog::object()
                             .add("match", d->getMatchByStage(s))
                             .add("checkpoint", d->getIndexSavedByStage(s))
                             .add("reached", d->getTempSavedByStage(s)));
    return stages;
}

}  // namespace

// The item counts start from the stored stock, so what the player already owns is not logged as an
// award on the first frame.
ScreenPlayer::ScreenPlayer(const TapOutput& taps, const PlayerPreset& preset, uint32_t seed, EventLog& log,
                           std::ostream& out, int matches)
    : model_(preset, seed),
      log_(log),
      out_(out),
      matchesWanted_(matches),
      bot_(taps, model_, log),
      screens_(taps),
      power_(PrivateUserDefault::getNumberPower()),
      slow_(PrivateUserDefault::getNumberSlow()) {}

void ScreenPlayer::printTable() const {
    out_ << "\nstage  played  won  win rate\n";
    for (int s = 0; s < DataHelper::kStageCount; ++s) {
        // Skipping unplayed stages also keeps the division below from dividing by zero. A stage
        // with 3 wins in 4 matches prints 75.0%.
        if (played_[s] == 0) continue;
        char line[80];
        std::snprintf(line, sizeof line, "%5d  %6d  %3d  %7.1f%%\n", s + 1, played_[s], won_[s],
                      100.0 * won_[s] / played_[s]);
        out_ << line;
    }
}

void ScreenPlayer::afterFrame() {
    // Runs ahead of the early returns, so an item granted during a fade or in a match is noticed
    // on that frame too.
    watchItems();
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // Nothing can be pressed during a fade.
    if (!running || dynamic_cast<engine::TransitionScene*>(running)) return;
    if (auto* match = dynamic_cast<GameScene*>(running)) {
        playMatch(match);
        return;
    }
    // Scenes are told apart by address alone. Clearing the pointer between matches makes the next
    // match count as new even if its scene is allocated where the last one was.
    matchScene_ = nullptr;
    pressScreenButtons(running);
}

void ScreenPlayer::watchItems() {
    const int power = PrivateUserDefault::getNumberPower(), slow = PrivateUserDefault::getNumberSlow();
    // Only a rise is an award; using an item lowers the count and just moves the baseline. From
    // power 1, slow 2 to power 2, slow 2, the record names power and carries both new counts.
    if (power > power_ || slow > slow_) {
        if (log_.enabled())
            log_.write(EventLog::Record("item_award")
                           .add("item", power > power_ ? "power" : "slow")
                           .add("power", power)
                           .add("slow", slow));
    }
    power_ = power;
    slow_ = slow;
}

// Clears the once-per-match flags and takes the readings that finishMatch later compares or logs.
// The bot is started here, before its first afterFrame on this scene.
void ScreenPlayer::startMatch(GameScene* scene) {
    matchScene_ = scene;
    resultLogged_ = popupSeen_ = chanceSeen_ = offerSeen_ = false;
    DataHelper* d = DataHelper::getInstance();
    stage_ = d->getStageSelected();
    gemsBefore_ = PrivateUserDefault::getNumberGem();
    bot_.begin(scene);
    GameLayer* layer = scene->getGameLayer();
    if (log_.enabled()) {
        log_.write(
            EventLog::Record("match_start")
                .add("number", matchesDone_ + 1)
                .add("stage", stage_)
                .add("match", d->getMatchByStage(stage_))
                .add("pitcher", d->getEnemyId())
                .add("hitPoints", layer && layer->getEnemySprite() ? layer->getEnemySprite()->getHP() : 0)
                .add("items", itemsInForce())
                .add("tutorial", d->getIsShowTutorial())
                .add("gems", gemsBefore_));
    }
    // Kept from the start, so the result names the match that was played even if the saved
    // progress has moved on by then.
    matchInStage_ = d->getMatchByStage(stage_);
}

void ScreenPlayer::playMatch(GameScene* scene) {
    if (scene != matchScene_) startMatch(scene);
    // Back from the background, a match waits in its pause menu with the
    // ball held: the player reads the menu and plays on.
    const auto pauseMenu = ScreenBot::buttons(scene, {"main_btn_backgame.png"});
    // Returning here keeps the bot from seeing paused frames, so the standing ball does not enter
    // its timing.
    if (const ScreenBot::Button* back = ScreenBot::find(pauseMenu, "main_btn_backgame.png")) {
        screens_.want(back);
        return;
    }
    bot_.afterFrame();
    GameLayer* layer = scene->getGameLayer();
    if (!layer || !bot_.decided()) return;
    // The reward is read on the first frame that has a popup and held for the result record, which
    // is written later, when the close button can be pressed.
    if (!popupSeen_ && layer->getPopup()) {
        popupSeen_ = true;
        reward_ = layer->getRewardToCount();
    }
    if (!popupSeen_) return;
    if (!chanceSeen_ && ScreenBot::visibleSprite(layer->getPopup(), "main_popup_sc_chance.png")) {
        chanceSeen_ = true;
        if (log_.enabled())
            log_.write(EventLog::Record("gem_chance").add("gems", PrivateUserDefault::getNumberGem()));
    }
    engine::MenuItem* movie = layer->getMovieButton();
    if (!offerSeen_ && movie && movie->isVisible()) {
        offerSeen_ = true;
        // No host serves videos here; the offer is logged and left alone.
        if (log_.enabled()) log_.write(EventLog::Record("video_offer").add("taken", false));
    }

    // The item chance, then the way out once the popup has settled.
    if (ScreenBot::visibleSprite(layer, "main_sc_frame.png")) {
        // While this frame is shown nothing else is offered. If the second of the three buttons is
        // missing or disabled, find gives null, and want() then drops the steadiness gathered so
        // far.
        const auto all = ScreenBot::buttons(layer, {"main_sc_1_1.png", "main_sc_2_1.png", "main_sc_3_1.png"});
        screens_.want(ScreenBot::find(all, "main_sc_2_1.png"));
        return;
    }
    // Leaves without calling want(), so the steady count and the cooldown stay as they were until
    // the tutorial picture is gone.
    if (ScreenBot::visibleSprite(scene, "main_tutorial_back.png")) return;
    const auto all = ScreenBot::buttons(layer, {"main_popup_btn_close.png", "movie_popup_btn_no.png"});
    // Declining comes before closing: with both buttons on screen, close is not offered until this
    // one is gone.
    if (const ScreenBot::Button* no = ScreenBot::find(all, "movie_popup_btn_no.png")) {
        screens_.want(no);
        return;
    }
    const ScreenBot::Button* close = ScreenBot::find(all, "main_popup_btn_close.png");
    if (!close) return;
    // A pressable close button marks the match as finished. The result is taken on its first
    // sight, while the layer is still there to be read and well before want() has seen the button
    // long enough to press it.
    if (!resultLogged_) finishMatch(layer);
    // After the last wanted match the popup is left open, so no further match begins. With 3
    // wanted, the third result makes the count 3 and close is no longer offered.
    if (matchesDone_ >= matchesWanted_) return;
    screens_.want(close);
}

void ScreenPlayer::finishMatch(GameLayer* layer) {
    resultLogged_ = true;
    // Raised before logging, so the number agrees with match_start, which logged the count plus
    // one: the first match is 1 in both records.
    ++matchesDone_;
    const bool won = bot_.won();
    ++played_[stage_];
    // The bool adds 1 for a win and 0 for a loss. Both tallies use the zero-based stage saved at
    // the start, not the one selected now.
    won_[stage_] += won;
    const int gemsAfter = PrivateUserDefault::getNumberGem();
    DataHelper* d = DataHelper::getInstance();
    if (log_.enabled()) {
        log_.write(EventLog::Record("result")
                       .add("number", matchesDone_)
                       .add("stage", stage_)
                       .add("match", matchInStage_)
                       .add("win", won)
                       .add("pitches", bot_.pitches())
                       .add("hits", layer->getHitCount())
                       .add("perfectHits", layer->getPerfectHitCount())
                       .add("gemsBefore", gemsBefore_)
                       .add("gemsAfter", gemsAfter)
                       .add("reward", reward_));
        log_.write(EventLog::Record("progress")
                       .add("stages", stageProgress())
                       .add("unlocked", d->getStageUnlocked())
                       .add("selected", d->getStageSelected())
                       .add("gameWon",
                            engine::UserDefault::getInstance()->getBoolForKey(GameKeys::kIsWinGame, false)));
    } else {
        char line[200];
        // Stage and match are shown counting from 1, while the event log keeps them zero-based:
        // stage 0, match 2 prints as stage 1 match 3.
        std::snprintf(
            line, sizeof line,
            "match %3d  stage %d match %d  %-4s  pitches %2d  hits %2d (perfect %2d)  gems %d -> %d\n",
            matchesDone_, stage_ + 1, matchInStage_ + 1, won ? "win" : "loss", bot_.pitches(),
            layer->getHitCount(), layer->getPerfectHitCount(), gemsBefore_, gemsAfter);
        out_ << line;
    }
}

// Title, stage select, loading, match detail and the stage-clear screen.
void ScreenPlayer::pressScreenButtons(engine::Scene* scene) {
    // Built once and reused each frame. A button looked up below must be listed here, or find()
    // can never return it; the order of the list does not set which is pressed, the order of the
    // lookups does.
    static const std::vector<std::string> frames = [] {
        std::vector<std::string> f = {"loading_btn_2.png",
                                      "ending_btn_nextstage.png",
                                      "ending_btn_stageselect.png",
                                      "main_select2_popup_btn_no.png",
                                      "main_select2_frame_item_icon_1.png",
                                      "main_select2_frame_item_icon_2.png",
                                      "main_select2_btn_save.png",
                                      "main_select2_btn_play.png",
                                      "title_btn_start.png"};
        for (int s = DataHelper::kStageCount; s >= 1; --s)
            f.push_back("main_select_btn_stage_" + std::to_string(s) + ".png");
        return f;
    }();
    const auto all = ScreenBot::buttons(scene, frames);
    // The loading overlay covers the screen until its play button is enabled.
    if (const ScreenBot::Button* loading = ScreenBot::find(all, "loading_btn_2.png", false)) {
        // The lookup above accepts a disabled button, so the overlay is recognised while it is
        // still loading. Offering null meanwhile keeps the steady count at zero, and the reading
        // starts once the button is enabled.
        screens_.want(loading->pressable ? loading : nullptr);
        return;
    }
    for (const char* f :
         {"ending_btn_nextstage.png", "ending_btn_stageselect.png", "main_select2_popup_btn_no.png"})
        if (const ScreenBot::Button* b = ScreenBot::find(all, f)) {
            screens_.want(b);
            return;
        }
    const ScreenBot::Button* play = ScreenBot::find(all, "main_select2_btn_play.png");
    const ScreenBot::Button* save = ScreenBot::find(all, "main_select2_btn_save.png");
    // Comes before play, since pressing play first would leave the item behind. Once a switch is
    // on, itemToSwitchOn gives null and later frames fall through to save or play.
    if (const ScreenBot::Button* item = itemToSwitchOn(all)) {
        screens_.want(item);
        return;
    }
    // The save hint blocks play until the save button is pressed (and the
    // offer declined: there is no video to watch).
    if (!play && save) {
        screens_.want(save);
        return;
    }
    if (play) {
        screens_.want(play);
        return;
    }
    // Searches from the highest number down and takes the first stage that can be pressed: with
    // stages 1 to 3 enabled, it picks 3.
    for (int s = DataHelper::kStageCount; s >= 1; --s)
        if (const ScreenBot::Button* b =
                ScreenBot::find(all, "main_select_btn_stage_" + std::to_string(s) + ".png")) {
            screens_.want(b);
            return;
        }
    // Last resort: without a start button this offers null, which clears any half-read button.
    screens_.want(ScreenBot::find(all, "title_btn_start.png"));
}

// The player takes an item into every match while one is in stock, power
// first; a switch in use is drawn opaque, one not in use invisible.
const ScreenBot::Button* ScreenPlayer::itemToSwitchOn(const std::vector<ScreenBot::Button>& all) {
    const ScreenBot::Button* power = ScreenBot::find(all, "main_select2_frame_item_icon_1.png");
    const ScreenBot::Button* slow = ScreenBot::find(all, "main_select2_frame_item_icon_2.png");
    // Both switches must be on screen and pressable before either is judged; otherwise no item is
    // chosen this frame.
    if (!power || !slow) return nullptr;
    // One item in use is enough, so a second is not added and the first is not pressed again.
    // Power at opacity 0 with slow at 255 gives null even when power is in stock.
    if (power->item->getDisplayedOpacity() > 0 || slow->item->getDisplayedOpacity() > 0) return nullptr;
    if (PrivateUserDefault::getNumberPower() > 0) return power;
    if (PrivateUserDefault::getNumberSlow() > 0) return slow;
    return nullptr;
}
