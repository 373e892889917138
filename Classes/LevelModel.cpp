/*
 * Takes the three weight vectors by value and moves them into place, keeping their lengths as
 * given.
 */
#include "LevelModel.h"

LevelModel::LevelModel(int matchId, int hp, std::vector<int> markersIdRate, std::vector<int> pathRate,
                       std::vector<int> speedRate)
    : matchId_(matchId),
      hp_(hp),
      markersIdRate_(std::move(markersIdRate)),
      pathRate_(std::move(pathRate)),
      speedRate_(std::move(speedRate)) {}
