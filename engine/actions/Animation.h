#pragma once
// A frame animation: sprite frames, each shown for a number of delay units,
// played `loops` times. Frames are shared, never copied.
#include <vector>

#include "engine/base/RefPtr.h"

namespace engine {

class SpriteFrame;

// One step of an animation; a null frame (a name that was missing) keeps
// its time but changes nothing on screen.
class AnimationFrame : public Ref {
public:
    static RefPtr<AnimationFrame> create(RefPtr<SpriteFrame> frame, float delayUnits);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    float getDelayUnits() const { return delayUnits_; }

private:
    AnimationFrame() = default;
    RefPtr<SpriteFrame> frame_;
    float delayUnits_ = 1;
};

class Animation : public Ref {
public:
    static RefPtr<Animation> create();
    // One delay unit per frame, `delay` seconds a unit.
    static RefPtr<Animation> createWithSpriteFrames(const std::vector<RefPtr<SpriteFrame>>& frames,
                                                    float delay = 0, unsigned loops = 1);

    void addSpriteFrame(RefPtr<SpriteFrame> frame);
    void addFrame(RefPtr<AnimationFrame> frame);
    const std::vector<RefPtr<AnimationFrame>>& getFrames() const { return frames_; }

    void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    float getTotalDelayUnits() const { return totalDelayUnits_; }
    // One loop, in seconds.
    float getDuration() const { return totalDelayUnits_ * delayPerUnit_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    unsigned getLoops() const { return loops_; }
    // False keeps the last frame on screen when the animation ends.
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

    RefPtr<Animation> clone() const;

private:
    Animation() = default;

    std::vector<RefPtr<AnimationFrame>> frames_;
    float delayPerUnit_ = 0;
    float totalDelayUnits_ = 0;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

}  // namespace engine
