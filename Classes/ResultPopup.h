#pragma once
// The end of a match: the result recorded and its gems paid in one commit,
// then the popup that counts them up, the one-time diamond tutorial, the gem
// chance and the rewarded video's bonus. It lives inside the match layer and
// places everything it shows on it.
#include <functional>

#include "Utils/RewardVideo.h"
#include "engine/base/RefPtr.h"

namespace engine {
class Label;
class Menu;
class MenuItem;
class Node;
class Ref;
class Sprite;
}  // namespace engine

class GameLayer;
class SelectItemLayer;

class ResultPopup {
public:
    // The item chance overlay; a registered factory (tests) replaces the game's SelectItemLayer.
    using SelectItemLayerFactory = std::function<engine::RefPtr<engine::Node>()>;
    static void setSelectItemLayerFactory(SelectItemLayerFactory factory);

    // `layer` owns this popup, so it outlives it.
    explicit ResultPopup(GameLayer& layer) : layer_(layer) {}
    ResultPopup(const ResultPopup&) = delete;
    ResultPopup& operator=(const ResultPopup&) = delete;

    // Records the result and pays its gems; the first call decides, later ones do nothing.
    void decideWin();
    void decideLoss();
    // The match was left undecided: nothing of it will be recorded.
    void abandon() { abandoned_ = true; }
    bool isDecided() const { return decided_; }
    bool isAbandoned() const { return abandoned_; }

    void show(bool win);
    // A tap on the decided match: steps through the diamond tutorial.
    void tapAfterDecision();

    bool isStageCleared() const { return isStageCleared_; }
    bool isWin() const { return isPopupWin_; }
    engine::Sprite* getFrame() const { return popup_; }
    engine::Label* getGemLabel() const { return gemLabel_; }
    engine::Label* getBonusLabel() const { return bonusLabel_; }
    engine::MenuItem* getMovieButton() const { return movieButton_; }
    engine::Menu* getMenu() const { return popupMenu_; }
    // The open item chance overlay, or null.
    SelectItemLayer* getItemChance() const;
    int getRewardToCount() const { return rewardToCount_; }
    bool isPanel1Waiting() const { return panel1Waiting_; }
    bool isPanel2Waiting() const { return panel2Waiting_; }

private:
    void decide(bool win);
    // The popup's pieces, placed on popup_: the result and its reward, the gem
    // count with the video bonus beside it, the close and video buttons.
    void placeHeadline(bool win);
    void placeGemCount();
    void placeButtons();
    // Shows `reward` gems, already stored, counting up from `from`.
    void startCountUp(int from, int reward, float delay);
    void countGem();
    void showTutDiamond();
    void showSelectGem();
    void openItemChance();
    void nextTouched(engine::Ref* sender);
    void videoTouched(engine::Ref* sender);
    void yesTouched(engine::Ref* sender);
    void noTouched(engine::Ref* sender);
    void onRewardVideoComplete();
    void setGemBonus(int bonus);

    GameLayer& layer_;
    bool decided_ = false;
    bool abandoned_ = false;
    int matchReward_ = 0;
    int gemsBeforeReward_ = 0;
    bool chanceGavePower_ = true;
    bool isStageCleared_ = false;
    bool isPopupWin_ = false;
    // Children of the layer (the panels) or of the popup frame.
    engine::Sprite* popup_ = nullptr;
    engine::Label* gemLabel_ = nullptr;
    engine::Label* bonusLabel_ = nullptr;
    engine::MenuItem* movieButton_ = nullptr;
    engine::Menu* popupMenu_ = nullptr;
    RewardVideo::Offer videoOffer_;
    int rewardToCount_ = 0;
    int counted_ = 0;
    int shownGemCount_ = 0;
    engine::Sprite* tutorialPanel1_ = nullptr;
    engine::Sprite* tutorialPanel2_ = nullptr;
    bool panel1Waiting_ = false;
    bool panel2Waiting_ = false;
};
