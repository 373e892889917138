#pragma once
// One stage's line-up: the pitcher (enemy) id of each of its five matches.

class StageModel final {
public:
    StageModel() = default;
    StageModel(int stage, int enemy1, int enemy2, int enemy3, int enemy4, int enemy5);

    virtual int getStage() const { return stage_; }
    virtual void setStage(int v) { stage_ = v; }
    virtual int getEnemy1() const { return enemy1_; }
    virtual void setEnemy1(int v) { enemy1_ = v; }
    virtual int getEnemy2() const { return enemy2_; }
    virtual void setEnemy2(int v) { enemy2_ = v; }
    virtual int getEnemy3() const { return enemy3_; }
    virtual void setEnemy3(int v) { enemy3_ = v; }
    virtual int getEnemy4() const { return enemy4_; }
    virtual void setEnemy4(int v) { enemy4_ = v; }
    virtual int getEnemy5() const { return enemy5_; }
    virtual void setEnemy5(int v) { enemy5_ = v; }

    // Enemy of match index 0..4; 0 outside that range.
    int getEnemyOfMatch(int match) const;

private:
    int stage_ = 0;
    int enemy1_ = 0, enemy2_ = 0, enemy3_ = 0, enemy4_ = 0, enemy5_ = 0;
};
