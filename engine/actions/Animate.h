#pragma once
// Plays an Animation on a Sprite: the shown frame follows the elapsed time,
// and at the end (or when stopped) the frame shown before returns if the
// animation asks for it.
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class Animation;
class SpriteFrame;

class Animate : public ActionInterval {
public:
    // Null for a null animation.
    static RefPtr<Animate> create(RefPtr<Animation> animation);
    bool initWithAnimation(RefPtr<Animation> animation);

    Animation* getAnimation() const { return animation_.get(); }
    // Index of the frame last put on screen; -1 before the first.
    int getCurrentFrameIndex() const { return currentFrame_; }

    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void detachTarget() override;
    void update(float t) override;

private:
    Animate() = default;

    RefPtr<Animation> animation_;
    // When each frame starts, as a fraction of one loop.
    std::vector<float> splitTimes_;
    RefPtr<SpriteFrame> originalFrame_;
    unsigned loops_ = 1;
    unsigned executedLoops_ = 0;
    size_t nextFrame_ = 0;
    int currentFrame_ = -1;
};

}  // namespace engine
