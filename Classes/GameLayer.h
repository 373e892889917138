#pragma once
// The match layer: places the batter, the pitcher and the ball, and runs the
// match as a cycle of pitches (prepare, throw, swing, follow the batted
// ball). Its parts own the rest: the ball park its pieces, the swing judge
// every tap, the camera the view, the result popup the end of the match and
// its gem reward.
#include "BallDelegate.h"
#include "BallPark.h"
#include "HitDirection.h"
#include "HitZones.h"
#include "LevelModel.h"
#include "MatchCamera.h"
#include "PitchPath.h"
#include "ResultPopup.h"
#include "SwingJudge.h"
#include "TouchDelegate.h"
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

    // The ball's tags are its hitting zone.
    using Zone = HitZones::Zone;
    using enum HitZones::Zone;
    using HitValues = HitZones::HitValues;
    static int zoneForHeight(float y, float h) { return HitZones::zoneForHeight(y, h); }
    static engine::Color3B colorForZone(int zone) { return HitZones::colorForZone(zone); }
    static HitValues hitValuesFor(int zone, float y, float h) { return HitZones::hitValuesFor(zone, y, h); }

    using SelectItemLayerFactory = ResultPopup::SelectItemLayerFactory;
    static void setSelectItemLayerFactory(SelectItemLayerFactory factory) {
        ResultPopup::setSelectItemLayerFactory(std::move(factory));
    }

    static engine::RefPtr<GameLayer> create();
    bool init() override;

    virtual PlayerSprite* getPlayerSpite() const { return playerSprite_; }
    virtual void setPlayerSpite(PlayerSprite* v) { playerSprite_ = v; }
    virtual EnemySprite* getEnemySprite() const { return enemySprite_; }
    virtual void setEnemySprite(EnemySprite* v) { enemySprite_ = v; }
    virtual BallSprite* getBallSprite() const { return ballSprite_; }
    virtual void setBallSprite(BallSprite* v) { ballSprite_ = v; }
    virtual float getSpeedBall() const { return speedBall_; }
    // The current pitch's hit, as the swing judge decided it.
    int getDamage() const { return swing_.getDamage(); }
    int getDistance() const { return swing_.getDistance(); }
    int getHit() const { return swing_.getReadout(); }
    bool getIsSwing() const { return swing_.hasSwung(); }
    bool getIsTap() const { return swing_.isOpen(); }
    virtual bool getIsReturn() const { return isReturn_; }
    virtual bool getIsShowTutorial() const { return isShowTutorial_; }
    virtual bool getIsStartSession() const { return isStartSession_; }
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
    void moveCamera(const engine::Vec2& point) { camera_.lookAt(point); }
    void animationDistanceSchedule(float dt);
    void playItemEffect();
    int getPathType();
    void createEffectBalls();
    void update(float dt) override;
    void onEnter() override;

    // --- match end -----------------------------------------------------------
    // The gauge is empty: the win is recorded and its gems paid now, before
    // any of the animation that shows them, so leaving at any moment keeps them.
    void decideWin() { result_.decideWin(); }
    bool getIsDecided() const { return result_.isDecided(); }
    // Left from the pause menu before the match was decided: the swing on its
    // way and every step after it stop here, and nothing of the match is recorded.
    void abandonMatch();
    void gameWin();
    void gameLose();

    // Read-outs of the match for the screens around it and for tests.
    int getPathTypeNow() const { return static_cast<int>(pathType_); }
    int getHitDirection() const { return static_cast<int>(swing_.getDirection()); }
    int getHitCount() const { return swing_.getHitCount(); }
    int getPerfectHitCount() const { return swing_.getPerfectHitCount(); }
    const LevelModel& getLevel() const { return level_; }
    // How long after the window closes a touch made inside it may still arrive (s).
    static constexpr float kLateTouchGrace = 0.12f;
    engine::ActionCamera* getCamera() const { return camera_.get(); }
    engine::Sprite* getCatcher() const { return park_.getCatcher(); }

    // The result popup's pieces.
    bool getIsStageCleared() const { return result_.isStageCleared(); }
    engine::Sprite* getPopup() const { return result_.getFrame(); }
    engine::Label* getGemLabel() const { return result_.getGemLabel(); }
    engine::Label* getBonusLabel() const { return result_.getBonusLabel(); }
    engine::MenuItem* getMovieButton() const { return result_.getMovieButton(); }
    engine::Menu* getPopupMenu() const { return result_.getMenu(); }
    // The open item chance overlay, or null.
    SelectItemLayer* getItemChance() const { return result_.getItemChance(); }
    int getRewardToCount() const { return result_.getRewardToCount(); }
    bool getIsPopupWin() const { return result_.isWin(); }
    bool getIsPanel1Waiting() const { return result_.isPanel1Waiting(); }
    bool getIsPanel2Waiting() const { return result_.isPanel2Waiting(); }

protected:
    GameLayer() : result_(*this) {}
    ~GameLayer() override;
    template <typename T, typename... Args>
    friend engine::RefPtr<T> engine::makeInitialized(Args&&... args);

private:
    void tagBall();
    void swingAt(const engine::Vec2& point, double judgeMs);
    void closeTapWindow();
    void catchBall();
    void followBall();
    void outcome();
    void loseOnPitch(bool early);
    void playStrikeSound();
    void showRating(const char* frame, float scale, engine::Node* parent);
    void showPopup(bool win) { result_.show(win); }
    // Share of the gauge a hit of `damage` takes, in percent.
    float damagePercent(int damage) const;
    void setDistanceText(int metres);
    void clearHitText();

    PlayerSprite* playerSprite_ = nullptr;  // children of the layer
    EnemySprite* enemySprite_ = nullptr;
    BallSprite* ballSprite_ = nullptr;

    // The pitch cycle.
    LevelModel level_;
    float speedBall_ = 1.7f;
    PitchPath pathType_ = PitchPath::Straight;
    int distanceCount_ = 0;
    bool isReturn_ = false;
    bool isShowTutorial_ = false;
    bool isStartSession_ = false;
    bool isGameStart_ = false;
    bool isGameOver_ = false;
    // The hit that emptied the gauge was reported at once; its landing must not report it again.
    bool gaugeTookHit_ = false;

    BallPark park_;
    SwingJudge swing_;
    MatchCamera camera_;
    ResultPopup result_;
};
