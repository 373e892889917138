/*
 * Turns an Animation's delay units into start marks between 0 and 1 when the action is set up,
 * then on update walks a cursor through those marks and puts on the Sprite what has come due. All
 * loops share one progress value, so update splits it into a loop number and a place within that
 * loop. Starting resets the cursor and, if asked, keeps the sprite's present frame for stop to put
 * back.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Animation.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"

namespace engine {

RefPtr<Animate> Animate::create(RefPtr<Animation> animation) {
    if (!animation) return nullptr;
    RefPtr<Animate> action = retained(new Animate());
    if (!action->initWithAnimation(animation)) return nullptr;
    return action;
}

bool Animate::initWithAnimation(RefPtr<Animation> animation) {
    if (!animation) return false;
    // A loop count of 0 plays once, and the action's duration covers all loops together.
    loops_ = std::max(1u, animation->getLoops());
    if (!initWithDuration(animation->getDuration() * static_cast<float>(loops_))) return false;
    animation_ = animation;
    splitTimes_.clear();
    float total = animation->getTotalDelayUnits();
    float accumulated = 0;
    for (const auto& frame : animation->getFrames()) {
        // Delay units 1, 2, 1 give marks 0, 0.25 and 0.75. With a total of 0 every mark is 0, so
        // the first update runs straight through to the last frame.
        splitTimes_.push_back(total > 0 ? accumulated / total : 0.0f);
        accumulated += frame->getDelayUnits();
    }
    return true;
}

RefPtr<Action> Animate::clone() const { return Animate::create(animation_); }

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalFrame_ = nullptr;
    if (auto* sprite = dynamic_cast<Sprite*>(target); sprite && animation_->getRestoreOriginalFrame()) {
        originalFrame_ = retained(sprite->getSpriteFrame());
    }
    executedLoops_ = 0;
    nextFrame_ = 0;
    currentFrame_ = -1;
}

void Animate::stop() {
    if (auto* sprite = dynamic_cast<Sprite*>(target_); sprite && originalFrame_) {
        sprite->setSpriteFrame(originalFrame_);
    }
    originalFrame_ = nullptr;
    ActionInterval::stop();
}

void Animate::detachTarget() {
    // Lets go of the saved frame without putting it back, so the sprite is not touched.
    originalFrame_ = nullptr;
    ActionInterval::detachTarget();
}

void Animate::update(float t) {
    const auto& frames = animation_->getFrames();
    if (frames.empty()) return;
    if (t < 1.0f) {
        t *= static_cast<float>(loops_);
        auto loop = static_cast<unsigned>(std::floor(t));
        // With 2 loops, t = 0.6 becomes 1.2: loop 1, place 0.2. Frames still unshown from the loop
        // before are dropped and the cursor starts over.
        if (loop > executedLoops_) {
            nextFrame_ = 0;
            executedLoops_ = loop;
        }
        t = std::fmod(t, 1.0f);
    } else {
        // The end: the last frame of the last loop, whatever steps were skipped.
        t = 1.0f;
    }
    auto* sprite = dynamic_cast<Sprite*>(target_);
    for (size_t i = nextFrame_; i < frames.size(); ++i) {
        if (splitTimes_[i] > t) break;
        // A null frame still moves the cursor on, so it takes up its time while the previous
        // picture stays.
        if (sprite && frames[i]->getSpriteFrame())
            sprite->setSpriteFrame(retained(frames[i]->getSpriteFrame()));
        currentFrame_ = static_cast<int>(i);
        nextFrame_ = i + 1;
    }
}

}  // namespace engine
