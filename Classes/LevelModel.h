#pragma once
// One match's pitching parameters: the pitcher's hit points and the weights
// by which paths and speed classes are drawn. Held by value; copies are deep.
#include <vector>

class LevelModel final {
public:
    static constexpr int kMarkerCount = 11;
    static constexpr int kPathCount = 16;
    static constexpr int kSpeedCount = 5;

    LevelModel() = default;
    LevelModel(int matchId, int hp, std::vector<int> markersIdRate, std::vector<int> pathRate,
               std::vector<int> speedRate);

    virtual int getMatchId() const { return matchId_; }
    virtual void setMatchId(int v) { matchId_ = v; }
    virtual int getHP() const { return hp_; }
    virtual void setHP(int v) { hp_ = v; }
    virtual std::vector<int> getMarkersIdRate() const { return markersIdRate_; }
    virtual void setMarkersIdRate(std::vector<int> v) { markersIdRate_ = std::move(v); }
    virtual std::vector<int> getPathRate() const { return pathRate_; }
    virtual void setPathRate(std::vector<int> v) { pathRate_ = std::move(v); }
    virtual std::vector<int> getSpeedRate() const { return speedRate_; }
    virtual void setSpeedRate(std::vector<int> v) { speedRate_ = std::move(v); }

private:
    int matchId_ = 0;
    int hp_ = 0;
    std::vector<int> markersIdRate_;
    std::vector<int> pathRate_;
    std::vector<int> speedRate_;
};
