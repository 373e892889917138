#pragma once
// The stage-clear screen: the stage's cut-in drops into the Twitter button,
// the congratulations logo lights up, result music plays, and the buttons lead
// to the next stage, the stage select or the title.
#include <string>

#include "GameMode.h"
#include "engine/core/Node.h"

namespace engine {
class Label;
class Menu;
class Scene;
class Sprite;
}  // namespace engine

class ClearLayer : public engine::Node {
public:
    static constexpr int kTagBackground = 1;
    static constexpr int kTagTitleMenu = 13;
    static constexpr int kTagMainMenu = 14;
    static constexpr int kZCutin = 15;
    static constexpr int kTagTwitterButton = 18;
    static constexpr int kTagSelectButton = 18;
    static constexpr int kTagParticle = 19;
    static constexpr int kTagRecords = 20;

    static engine::RefPtr<engine::Scene> sceneWithResult(GameMode mode, long long score, bool isStageClear);
    static engine::RefPtr<ClearLayer> createWithResult(GameMode mode, long long score, bool isStageClear);
    bool initWithResult(GameMode mode, long long score, bool isStageClear);

    virtual GameMode getGameMode() const { return gameMode_; }
    virtual long long getScorePoint() const { return scorePoint_; }
    virtual void setScorePoint(long long score) { scorePoint_ = score; }
    virtual std::string getFilePath() const { return filePath_; }
    virtual void setFilePath(const std::string& path) { filePath_ = path; }
    // The score and best readouts belong to a layout this screen does not use.
    virtual engine::Label* getScoreTitleLabel() const { return nullptr; }
    virtual engine::Label* getScoreLabel() const { return nullptr; }
    virtual engine::Label* getScorePtLabel() const { return nullptr; }
    virtual engine::Label* getBestTitleLabel() const { return nullptr; }
    virtual engine::Label* getBestLabel() const { return nullptr; }
    virtual engine::Label* getBestPtLabel() const { return nullptr; }
    virtual engine::Node* getNewRecord() const { return nullptr; }
    virtual engine::Sprite* getCutinSprite() const { return cutinSprite_; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void titleTouched(engine::Ref* sender);
    void nextTouched(engine::Ref* sender);
    void selectTouched(engine::Ref* sender);
    void twitterTouched(engine::Ref* sender);

    void showEffectLight();
    void particleEnding();
    void showInterstitialAd();
    void tweetWithPermission(bool granted);
    void tweet();

    // The tweet's text for a selected stage number; exposed for the share checks.
    static std::string tweetText(int stageNumber);
    static const char* stageName(int stageNumber);
    // The number (1 to 6) of the stage whose clear is celebrated.
    static int clearedStageNumber();

    float getButtonScale() const { return buttonScale_; }
    engine::Menu* getMainMenu() const;
    engine::Menu* getTitleMenu() const;

protected:
    ClearLayer() = default;
    ~ClearLayer() override = default;

private:
    void initPortraitLayout(bool isStageClear);
    // The player's records under the buttons.
    void placeRecords();
    void flyCutin(engine::Node* twitterButton, engine::Menu* mainMenu);

    GameMode gameMode_ = GameMode::Normal;
    long long scorePoint_ = 0;
    std::string filePath_;
    engine::Sprite* cutinSprite_ = nullptr;  // a child
    engine::Size winSize_;
    engine::Vec2 center_;
    int platform_ = 0;
    float buttonScale_ = 1.0f;
};
