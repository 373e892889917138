#pragma once
// Process-wide holder of the stage and level tables (read once from
// "Stage.plist" and "Levels.plist") and of the player's progress.
#include <string>
#include <vector>

#include "LevelModel.h"
#include "StageModel.h"

class DataHelper {
public:
    static constexpr int kStageCount = 6;
    static constexpr int kMatchesPerStage = 5;
    static constexpr int kLevelCount = kStageCount * kMatchesPerStage;

    static DataHelper* getInstance();
    static void destroyInstance();

    // --- tables ---------------------------------------------------------------
    virtual std::vector<StageModel> getStageModels() const { return stageModels_; }
    virtual void setStageModels(std::vector<StageModel> v) { stageModels_ = std::move(v); }
    virtual std::vector<LevelModel> getLevelModel() const { return levelModels_; }
    virtual void setLevelModel(std::vector<LevelModel> v) { levelModels_ = std::move(v); }
    virtual std::vector<float> getSpeeds() const { return speeds_; }
    virtual void setSpeeds(std::vector<float> v) { speeds_ = std::move(v); }

    // --- progress ---------------------------------------------------------------
    virtual int getEnemyId() const { return enemyId_; }
    virtual void setEnemyId(int v) { enemyId_ = v; }
    virtual int getStageUnlocked() const { return stageUnlocked_; }
    virtual void setStageUnlocked(int v) { stageUnlocked_ = v; }
    virtual int getStageSelected() const { return stageSelected_; }
    virtual void setStageSelected(int v) { stageSelected_ = v; }
    virtual bool getIsCutIn() const { return isCutIn_; }
    virtual void setIsCutIn(bool v) { isCutIn_ = v; }
    virtual bool getIsMove() const { return isMove_; }
    virtual void setIsMove(bool v) { isMove_ = v; }
    virtual bool getIsShowTutorial() const { return isShowTutorial_; }
    virtual void setIsShowTutorial(bool v) { isShowTutorial_ = v; }
    virtual bool getIsSlow() const { return isSlow_; }
    virtual void setIsSlow(bool v) { isSlow_ = v; }
    virtual bool getIsPower() const { return isPower_; }
    virtual void setIsPower(bool v) { isPower_ = v; }
    virtual int getMatchStage1() const { return matchStage_[0]; }
    virtual void setMatchStage1(int v) { matchStage_[0] = v; }
    virtual int getMatchStage2() const { return matchStage_[1]; }
    virtual void setMatchStage2(int v) { matchStage_[1] = v; }
    virtual int getMatchStage3() const { return matchStage_[2]; }
    virtual void setMatchStage3(int v) { matchStage_[2] = v; }
    virtual int getMatchStage4() const { return matchStage_[3]; }
    virtual void setMatchStage4(int v) { matchStage_[3] = v; }
    virtual int getMatchStage5() const { return matchStage_[4]; }
    virtual void setMatchStage5(int v) { matchStage_[4] = v; }
    virtual int getMatchStage6() const { return matchStage_[5]; }
    virtual void setMatchStage6(int v) { matchStage_[5] = v; }
    virtual int getCurrentMatch() const { return currentMatch_; }
    virtual void setCurrentMatch(int v) { currentMatch_ = v; }
    virtual float getTotalTimer() const { return totalTimer_; }
    virtual void setTotalTimer(float v) { totalTimer_ = v; }

    void parsingDataToStageModel();
    void parsingDataToLevelModel();
    // Both tables were read whole (6 stages, 30 levels, 5 speeds).
    bool isDataValid() const;

    // Range-checked record access: a neutral record (and one log line) outside the tables.
    StageModel getStageModelAt(int stage) const;
    LevelModel getLevelModelAt(int position) const;
    float getSpeedAt(int index) const;

    int getMatchByStage(int stage) const;
    void setMatchByStage(int value, int stage);
    void addMatchByStage(int delta, int stage);
    int getIndexSavedByStage(int stage) const;
    void saveIndexSavedByStage(int value, int stage);
    int getTempSavedByStage(int stage) const;
    void saveTempSavedByStage(int value, int stage);
    int getEnemyIdBy(int stage, int match) const;

    // On the select screen after a relaunch: bring back the match reached before.
    // A cleared stage (reached index 5) is replayed from its first match, so no
    // record past the stage's five is ever read.
    void restoreProgressForStage(int stage);

    void nextMatch();
    // The number (1 to 6) of the stage the last won match cleared; 0 before any clear.
    // The selected stage stays at the last one after the whole game is won, this does not.
    int getStageClearedNumber() const { return stageClearedNumber_; }
    // After a lost match: the selected stage falls back to its checkpoint.
    void loseMatch();

private:
    DataHelper();
    virtual ~DataHelper() = default;

    static bool isStageIndex(int stage) { return stage >= 0 && stage < kStageCount; }
    static std::string stageKey(const char* stem, int stage);
    // A stored number outside [low, high] is put back in range, once, with a log line.
    static int storedIntInRange(const std::string& key, int low, int high);
    static void sanitizeStoredProgress();

    std::vector<StageModel> stageModels_;
    std::vector<LevelModel> levelModels_;
    std::vector<float> speeds_;
    int enemyId_ = 1;
    int stageUnlocked_ = 0;
    int stageSelected_ = 0;
    bool isCutIn_ = false;
    bool isMove_ = false;
    bool isShowTutorial_ = false;
    bool isSlow_ = false;
    bool isPower_ = false;
    int matchStage_[kStageCount] = {};
    int currentMatch_ = 0;
    float totalTimer_ = 0;
    int stageClearedNumber_ = 0;
};
