#pragma once
// The match layer's choice of pitch path and the decoy balls of path 6,
// kept apart from the layer so they can be driven alone.
#include <vector>

#include "LevelModel.h"

namespace engine {
class Node;
}

// The paths a pitch can fly, numbered as the level tables' path weights
// (weight k is path k + 1), the tests and the event log count them.
enum class PitchPath : int {
    Straight = 1,
    FastThenSlow = 2,
    SwingRight = 3,
    SwingLeft = 4,
    Vanish = 5,
    Decoys = 6,
    Rise = 7,
    Hop = 8,
    Snake = 9,
    Giant = 10,
    Zigzag = 11,
    Pause = 12,
    CrossToRight = 13,
    CrossToLeft = 14,
    Swell = 15,
    Grow = 16,
};

// Any number outside 1..16 flies straight.
PitchPath pitchPathFromNumber(int number);

// GameLayer::getPathType: draws path 1..16 from the level's path weights and
// raises (or, for 16, stretches) speedBall for it; the slow item forces speeds[0].
int choosePathType(const LevelModel& level, float& speedBall, const std::vector<float>& speeds,
                   int stageSelected, bool slowItem);

// GameLayer::createEffectBalls: adds 35 decoy balls to `layer` (z 7) around the
// ball's height; each drops by ballY and removes itself.
void releaseDecoyBalls(engine::Node* layer, float ballY, float speedBall);
