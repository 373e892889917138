#pragma once
// The ball park of a stage: the field, its side pieces and stands (cheering
// between pitches), the clouds of the last stage, the catcher and the seven
// fielders. Its pieces are children of the match layer, placed in the order
// the layer's other figures expect.
namespace engine {
class Node;
class Sprite;
}  // namespace engine

class BallSprite;

class BallPark {
public:
    // Places the field, the stands and the clouds on `layer`; returns how far
    // the field falls short of the window's width.
    float build(engine::Node& layer, int stage);
    // The catcher at the batter's feet and the fielders on the grass.
    void buildCatcherAndOutfield(engine::Node& layer, int stage, float fieldOverhang, float batterFeetY);
    // The crowd holds still while a pitch is in the air.
    void setStandsPaused(bool paused);
    // An unhit ball that reaches the mitt disappears into it.
    void catchBall(BallSprite& ball);

    // The stand whose top edge is the highest the view may go.
    const engine::Sprite* getTopStand() const { return centreStand_; }
    engine::Sprite* getCatcher() const { return catcher_; }

private:
    // Children of the match layer, which owns this park.
    engine::Sprite* leftStand_ = nullptr;
    engine::Sprite* rightStand_ = nullptr;
    engine::Sprite* centreStand_ = nullptr;
    engine::Sprite* catcher_ = nullptr;
};
