#pragma once
// The match layer: builds the ball park, the batter, the pitcher and the
// ball, runs the match as a cycle of pitches (prepare, throw, swing, follow
// the batted ball), judges every tap, and ends the match with the popup that
// pays the gem reward.
#include <functional>
#include <vector>

#include "BallDelegate.h"
#include "BallTrack.h"
#include "HitDirection.h"
#include "LevelModel.h"
#include "PitchPath.h"
#include "TouchDelegate.h"
#include "Utils/RewardVideo.h"
#include "engine/base/Color.h"
#include "engine/core/Node.h"

namespace engine {
class ActionCamera;
class Label;
class Menu;
class MenuItem;
class Sprite;
}  // namespace engine

class BallSprite;
class EnemySprite;
class GameScene;
class InputLayer;
class PlayerSprite;
class SelectItemLayer;

class GameLayer : public engine::Node, public TouchDelegate, public BallDelegate {
public:
    static constexpr int kTagInputLayer = 1;
    static constexpr int kZField = 2;
    static constexpr int kTagPlayer = 5;
    static constexpr int kTagEnemy = 6;
    static constexpr int kZOutfield = 6;
    static constexpr int kTagBall = 7;
    static constexpr int kZEffects = 7;
    static constexpr int kZCatcher = 8;
    static constexpr int kZClouds = 9;
    static constexpr int kZMissPicture = 10;
    static constexpr int kZPopup = 11;
    static constexpr int kZSelectItem = 11;
    static constexpr int kZTutorialPanels = 12;
    static constexpr int kTagVideoDialog = 13;
    static constexpr int kTagLateTouchWait = 14;  // an action's tag

    // Ball tags by height: the hitting zones between too early (0) and too late (6).
    enum Zone {
        kZoneTooEarly = 0,
        kZoneEarly = 1,
        kZoneLittleEarly = 2,
        kZonePerfect = 3,
        kZoneLate = 4,
        kZoneLittleLate = 5,
        kZoneTooLate = 6,
    };
    struct HitValues {
        int distance = 0;
        int readout = 0;
        int damage = 0;
        int direction = 2;  // a HitDirection, numbered as the hit table writes it
    };
    // The zone of a ball at height y in a window of height h; a shared bound goes to the upper zone.
    static int zoneForHeight(float y, float h);
    static engine::Color3B colorForZone(int zone);
    // Distance, readout, damage and direction for a tap in `zone` with the ball at y.
    static HitValues hitValuesFor(int zone, float y, float h);

    // The item chance overlay; a registered factory (tests) replaces the game's SelectItemLayer.
    using SelectItemLayerFactory = std::function<engine::RefPtr<engine::Node>()>;
    static void setSelectItemLayerFactory(SelectItemLayerFactory factory);

    static engine::RefPtr<GameLayer> create();
    bool init() override;

    virtual PlayerSprite* getPlayerSpite() const { return playerSprite_; }
    virtual void setPlayerSpite(PlayerSprite* v) { playerSprite_ = v; }
    virtual EnemySprite* getEnemySprite() const { return enemySprite_; }
    virtual void setEnemySprite(EnemySprite* v) { enemySprite_ = v; }
    virtual BallSprite* getBallSprite() const { return ballSprite_; }
    virtual void setBallSprite(BallSprite* v) { ballSprite_ = v; }
    virtual float getSpeedBall() const { return speedBall_; }
    virtual void setSpeedBall(float v) { speedBall_ = v; }
    virtual int getDamage() const { return damage_; }
    virtual void setDamage(int v) { damage_ = v; }
    virtual int getDistance() const { return distance_; }
    virtual void setDistance(int v) { distance_ = v; }
    virtual int getDistanceCount() const { return distanceCount_; }
    virtual void setDistanceCount(int v) { distanceCount_ = v; }
    virtual int getHit() const { return hit_; }
    virtual void setHit(int v) { hit_ = v; }
    virtual int getEffect() const { return effect_; }
    virtual void setEffect(int v) { effect_ = v; }
    virtual bool getIsSwing() const { return isSwing_; }
    virtual void setIsSwing(bool v) { isSwing_ = v; }
    virtual bool getIsTap() const { return isTap_; }
    virtual void setIsTap(bool v) { isTap_ = v; }
    virtual bool getIsReturn() const { return isReturn_; }
    virtual void setIsReturn(bool v) { isReturn_ = v; }
    virtual bool getIsShowTutorial() const { return isShowTutorial_; }
    virtual void setIsShowTutorial(bool v) { isShowTutorial_ = v; }
    virtual bool getIsStartSession() const { return isStartSession_; }
    virtual void setIsStartSession(bool v) { isStartSession_ = v; }
    virtual bool getIsGameStart() const { return isGameStart_; }
    virtual void setIsGameStart(bool v) { isGameStart_ = v; }
    virtual bool getIsGameOver() const { return isGameOver_; }
    virtual void setIsGameOver(bool v) { isGameOver_ = v; }

    void returnDone() override;
    void changeTouchStatus(InputLayer::TouchStatus status) override;
    void changeTouchMoved(const engine::Vec2& movement) override;
    // Judged where the ball was drawn at the newest frame.
    void touchBegan(const engine::Vec2& point) override;
    // Judged where the ball was at timeMs less the player's latency offset.
    void touchBeganAt(const engine::Vec2& point, double timeMs) override;
    void touchMoved(const engine::Vec2& point) override;
    void touchEnded(const engine::Vec2& point) override;

    GameScene* getGameScene() const;
    InputLayer* getInputLayer() const;

    // --- pitch cycle ---------------------------------------------------------
    void gameStart();
    void gameEnd();
    void prepareSession();
    void startSession();
    void moveCamera(const engine::Vec2& point);
    void animationDistanceSchedule(float dt);
    void playItemEffect();
    int getPathType();
    void createEffectBalls();
    void update(float dt) override;
    void onEnter() override;

    // --- match end -----------------------------------------------------------
    // The gauge is empty: the win is recorded and its gems paid now, before
    // any of the animation that shows them, so leaving at any moment keeps them.
    void decideWin();
    bool getIsDecided() const { return decided_; }
    // Left from the pause menu before the match was decided: the swing on its
    // way and every step after it stop here, and nothing of the match is recorded.
    void abandonMatch();
    void gameWin();
    void gameLose();
    void showPopup(bool win);
    void animationGem(float dt);
    void showTutDiamond();
    void showSelectGem();
    void setGemBonus(int bonus);
    void nextTouched(engine::Ref* sender);
    void videoTouched(engine::Ref* sender);
    void yesTouched(engine::Ref* sender);
    void noTouched(engine::Ref* sender);
    bool showVideoAd();
    void onRewardVideoComplete();

    // Read-outs of the match for the screens around it and for tests.
    int getPathTypeNow() const { return static_cast<int>(pathType_); }
    int getHitDirection() const { return static_cast<int>(hitDirection_); }
    int getHitCount() const { return hitCount_; }
    int getPerfectHitCount() const { return perfectHitCount_; }
    bool getIsStageCleared() const { return isStageCleared_; }
    bool getIsCrowdCheer() const { return crowdCheer_; }
    const LevelModel& getLevel() const { return level_; }
    float getFieldOverhang() const { return fieldOverhang_; }
    const std::vector<float>& getZoneBounds() const { return zoneBounds_; }
    const BallTrack& getBallTrack() const { return ballTrack_; }
    // How long after the window closes a touch made inside it may still arrive (s).
    static constexpr float kLateTouchGrace = 0.12f;
    engine::ActionCamera* getCamera() const { return camera_.get(); }
    engine::Sprite* getCatcher() const { return catcher_; }
    engine::Sprite* getPopup() const { return popup_; }
    engine::Label* getGemLabel() const { return gemLabel_; }
    engine::Label* getBonusLabel() const { return bonusLabel_; }
    engine::MenuItem* getMovieButton() const { return movieButton_; }
    engine::Menu* getPopupMenu() const { return popupMenu_; }
    // The open item chance overlay, or null.
    SelectItemLayer* getItemChance() const;
    int getRewardToCount() const { return rewardToCount_; }
    int getShownGemCount() const { return shownGemCount_; }
    bool getIsPopupWin() const { return isPopupWin_; }
    bool getIsPanel1Waiting() const { return panel1Waiting_; }
    bool getIsPanel2Waiting() const { return panel2Waiting_; }

protected:
    GameLayer() = default;
    ~GameLayer() override;
    template <typename T, typename... Args>
    friend engine::RefPtr<T> engine::makeInitialized(Args&&... args);

private:
    void buildBallPark(int stage);
    void buildCatcherAndOutfield(int stage);
    void setStandsPaused(bool paused);
    void tagBall();
    void swingAt(const engine::Vec2& point, double judgeMs);
    void closeTapWindow();
    void catchBall();
    void followBall();
    void outcome();
    void loseOnPitch(bool early);
    void playStrikeSound();
    void showRating(const char* frame, float scale, engine::Node* parent);
    // Share of the gauge a hit of `damage` takes, in percent.
    float damagePercent(int damage) const;
    void driveDiamondTutorial();
    // The popup's pieces, placed on popup_: the result and its reward, the gem
    // count with the video bonus beside it, the close and video buttons.
    void placePopupHeadline(bool win);
    void placeGemCount();
    void placePopupButtons();
    // Records the result and pays its gems in one commit.
    void decideMatch(bool win);
    // Shows `reward` gems, already stored, counting up from `from`.
    void startCountUp(int from, int reward, float delay);
    void openItemChance();
    void setDistanceText(int metres);
    void clearHitText();

    PlayerSprite* playerSprite_ = nullptr;  // children of the layer
    EnemySprite* enemySprite_ = nullptr;
    BallSprite* ballSprite_ = nullptr;
    float speedBall_ = 1.7f;
    int damage_ = 0;
    int distance_ = 0;
    int distanceCount_ = 0;
    int hit_ = 0;
    int effect_ = 0;
    bool isSwing_ = false;
    bool isTap_ = false;
    bool isReturn_ = false;
    bool isShowTutorial_ = false;
    bool isStartSession_ = false;
    bool isGameStart_ = false;
    bool isGameOver_ = false;

    engine::RefPtr<engine::ActionCamera> camera_;
    engine::Sprite* leftStand_ = nullptr;
    engine::Sprite* rightStand_ = nullptr;
    engine::Sprite* centreStand_ = nullptr;
    engine::Sprite* catcher_ = nullptr;

    // Popup.
    bool decided_ = false;
    bool abandoned_ = false;
    int matchReward_ = 0;
    int gemsBeforeReward_ = 0;
    bool chanceGavePower_ = true;
    bool isStageCleared_ = false;
    bool isPopupWin_ = false;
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

    float fieldOverhang_ = 0;
    bool crowdCheer_ = false;
    HitDirection hitDirection_ = HitDirection::Centre;
    PitchPath pathType_ = PitchPath::Straight;
    int hitCount_ = 0;
    int perfectHitCount_ = 0;
    // The hit that emptied the gauge was reported at once; its landing must not report it again.
    bool gaugeTookHit_ = false;
    LevelModel level_;
    std::vector<float> zoneBounds_;
    // The ball's drawn heights of the pitch in flight, by frame time.
    BallTrack ballTrack_;
    // After the window closed, a touch made before it closed may still be on
    // its way: until the outcome, one stamped up to windowClosedAtMs_ counts.
    bool lateTouchOpen_ = false;
    bool outcomeWaiting_ = false;
    double windowClosedAtMs_ = 0;
};
