#pragma once
// One automatic game through the real screens: the title's, stage list's,
// loading overlay's and popups' buttons, and the matches played by the
// player model. Whoever runs the frames calls afterFrame() after each one;
// the player's taps go to its tap output.
#include <cstdint>
#include <ostream>
#include <vector>

#include "Autoplay/EventLog.h"
#include "Autoplay/MatchBot.h"
#include "Autoplay/PlayerModel.h"
#include "Autoplay/ScreenBot.h"
#include "Autoplay/TapOutput.h"
#include "DataHelper.h"

namespace engine {
class Scene;
}
class GameLayer;
class GameScene;

class ScreenPlayer {
public:
    // Plays until `matches` have ended, then leaves the last one's popup open.
    ScreenPlayer(const TapOutput& taps, const PlayerPreset& preset, uint32_t seed, EventLog& log,
                 std::ostream& out, int matches);
    ScreenPlayer(const ScreenPlayer&) = delete;
    ScreenPlayer& operator=(const ScreenPlayer&) = delete;

    // Looks at the frame just run and taps if the player would.
    void afterFrame();
    int matchesDone() const { return matchesDone_; }
    bool done() const { return matchesDone_ >= matchesWanted_; }
    // Matches played and won per stage, for the command line.
    void printTable() const;

private:
    void watchItems();
    void startMatch(GameScene* scene);
    void playMatch(GameScene* scene);
    void finishMatch(GameLayer* layer);
    void pressScreenButtons(engine::Scene* scene);
    const ScreenBot::Button* itemToSwitchOn(const std::vector<ScreenBot::Button>& all);

    PlayerModel model_;
    EventLog& log_;
    std::ostream& out_;
    int matchesWanted_;
    MatchBot bot_;
    ScreenBot screens_;
    GameScene* matchScene_ = nullptr;
    int matchesDone_ = 0;
    int stage_ = 0;
    int matchInStage_ = 0;
    int gemsBefore_ = 0;
    int reward_ = 0;
    int power_ = 0;
    int slow_ = 0;
    bool resultLogged_ = false;
    bool popupSeen_ = false;
    bool chanceSeen_ = false;
    bool offerSeen_ = false;
    int played_[DataHelper::kStageCount] = {};
    int won_[DataHelper::kStageCount] = {};
};
