#pragma once
// The match layer's choice of pitch path and the decoy balls of path 6,
// kept apart from the layer so they can be driven alone.
#include <vector>

#include "LevelModel.h"

namespace engine {
class Node;
}

// GameLayer::getPathType: draws path 1..16 from the level's path weights and
// raises (or, for 16, stretches) speedBall for it; the slow item forces speeds[0].
int choosePathType(const LevelModel& level, float& speedBall, const std::vector<float>& speeds,
                   int stageSelected, bool slowItem);

// GameLayer::createEffectBalls: adds 35 decoy balls to `layer` (z 7) around the
// ball's height; each drops by ballY and removes itself.
void releaseDecoyBalls(engine::Node* layer, float ballY, float speedBall);
