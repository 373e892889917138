#pragma once
// The scene of one match: owns the match layer and draws the head-up display
// (HP gauge with the league name, damage and distance readouts, pause
// button); runs the first-match tutorial panels, the start of play, the pause
// menu, the gauge's drain that decides a win, and the way out of the match.
#include "GameMode.h"
#include "PauseDelegate.h"
#include "engine/core/Scene.h"

namespace engine {
class Label;
class Menu;
class ProgressTimer;
class Sprite;
}  // namespace engine

class GameLayer;
class InputLayer;

class GameScene : public engine::Scene, public PauseDelegate {
public:
    // Tags (and z-orders) of the children found again later.
    static constexpr int kTagGameLayer = 1;
    static constexpr int kTagGaugeFrame = 9;
    static constexpr int kTagGaugeBar = 10;
    static constexpr int kTagLeagueName = 11;
    static constexpr int kTagLabels = 12;
    static constexpr int kTagPauseMenu = 13;
    static constexpr int kTagTutorialExtra = 14;
    static constexpr int kZGaugeHighlight = 8;
    static constexpr int kTagTutorialPanel = 302;
    static constexpr int kTagPauseLayer = 303;
    // The item chance overlay opened from the match-end popup: over the head-up display.
    static constexpr int kZItemChance = 300;

    static engine::RefPtr<GameScene> sceneWithGameMode(GameMode mode);
    static engine::RefPtr<GameScene> createWithGameMode(GameMode mode);
    bool initWithGameMode(GameMode mode);

    virtual GameMode getGameMode() const { return gameMode_; }
    virtual engine::Label* getDistanceLabel() const { return distanceLabel_; }
    virtual void setDistanceLabel(engine::Label* label) { distanceLabel_ = label; }
    virtual engine::Label* getHitLabel() const { return hitLabel_; }
    virtual void setHitLabel(engine::Label* label) { hitLabel_ = label; }
    virtual bool getIsTutorial() const { return isTutorial_; }
    virtual void setIsTutorial(bool v) { isTutorial_ = v; }
    virtual bool getIsTutMove() const { return isTutMove_; }
    virtual void setIsTutMove(bool v) { isTutMove_ = v; }
    void restartTouched() override;
    void titleTouched() override;
    void moreAppsTouched() override;
    virtual long long getScore() const { return score_; }
    virtual void setScore(long long v) { score_ = v; }
    virtual bool getIsGameStart() const { return isGameStart_; }
    virtual void setIsGameStart(bool v) { isGameStart_ = v; }
    virtual bool getIsGameOver() const { return isGameOver_; }
    virtual void setIsGameOver(bool v) { isGameOver_ = v; }

    GameLayer* getGameLayer() const;
    InputLayer* getInputLayer() const;
    engine::Menu* getPauseMenu() const;
    engine::ProgressTimer* getGaugeBar() const { return gaugeBar_; }

    void gameTapStart();
    void gameTapStart2();
    void gameTapStart3();
    void removeTutorial();
    void gameStart();
    void gameEnd(bool cleared);
    // The match layer has won or lost: the pause button goes, and leaving
    // from here goes the way the popup's close button does.
    void matchDecided();
    bool isMatchDecided() const;

    void pauseGame(bool loadingMode);
    void pauseTouched(engine::Ref* sender);

    // p: the hit's damage as a percentage of the pitcher's hit points.
    void setPercent(float p);
    void animationPercentSchedule(float dt);
    bool isWin(float p) const;
    float getPercentNow() const { return percentNow_; }
    float getPercentTarget() const { return percentTarget_; }

    void clockUpdate(float dt);
    void update(float dt) override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;

protected:
    GameScene() = default;
    ~GameScene() override;

private:
    void addTutorialPanel(const char* textFrame);
    void startMusicAfterPlayBall();
    void setPauseMenuEnabled(bool enabled);
    void setTouchLayerEnabled(bool enabled);
    static void replaceWithFade(engine::RefPtr<engine::Scene> next);

    GameMode gameMode_ = GameMode::Normal;
    float percentNow_ = 100;
    float percentTarget_ = 100;
    engine::Label* distanceLabel_ = nullptr;  // children of the scene
    engine::Label* hitLabel_ = nullptr;
    bool isTutorial_ = false;
    bool isTutMove_ = false;
    long long score_ = 0;
    bool isGameStart_ = false;
    bool isGameOver_ = false;
    engine::ProgressTimer* gaugeBar_ = nullptr;
};
