/*
 * Builds animations as lists of timed steps and keeps a running sum of their delay units, from
 * which the length of a loop is worked out without walking the list.
 */
#include "engine/actions/Animation.h"

#include "engine/sprites/SpriteFrame.h"

namespace engine {

RefPtr<AnimationFrame> AnimationFrame::create(RefPtr<SpriteFrame> frame, float delayUnits) {
    RefPtr<AnimationFrame> step = retained(new AnimationFrame());
    step->frame_ = frame;
    step->delayUnits_ = delayUnits;
    return step;
}

RefPtr<Animation> Animation::create() { return retained(new Animation()); }

// Three frames with a delay of 0.2 make 3 units, so one loop lasts 0.6 seconds.
RefPtr<Animation> Animation::createWithSpriteFrames(const std::vector<RefPtr<SpriteFrame>>& frames,
                                                    float delay, unsigned loops) {
    RefPtr<Animation> animation = create();
    for (const auto& frame : frames) animation->addSpriteFrame(frame);
    animation->setDelayPerUnit(delay);
    animation->setLoops(loops);
    return animation;
}

void Animation::addSpriteFrame(RefPtr<SpriteFrame> frame) { addFrame(AnimationFrame::create(frame, 1)); }

// The only place that adds to the sum, so frames have to come in through here; a null step is
// ignored and adds no time.
void Animation::addFrame(RefPtr<AnimationFrame> frame) {
    if (!frame) return;
    frames_.emplace_back(frame);
    totalDelayUnits_ += frame->getDelayUnits();
}

// The copy has its own list, so adding frames to it leaves this animation alone, but both lists
// point at the same steps.
RefPtr<Animation> Animation::clone() const {
    RefPtr<Animation> copy = create();
    copy->frames_ = frames_;
    copy->delayPerUnit_ = delayPerUnit_;
    copy->totalDelayUnits_ = totalDelayUnits_;
    copy->loops_ = loops_;
    copy->restoreOriginalFrame_ = restoreOriginalFrame_;
    return copy;
}

}  // namespace engine
