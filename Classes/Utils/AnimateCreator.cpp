/*
 * Turns frame names into engine animations. The pattern forms first expand into a list of names,
 * and both forms end in fromFrames, which looks each name up in the shared sprite frame cache. The
 * createAnimate pair wraps that result in an action a node can run, and passes a null animation on
 * as null.
 */
#include "Utils/AnimateCreator.h"

#include <cstdio>

#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"

using engine::Animate;
using engine::Animation;
using engine::RefPtr;

RefPtr<Animation> AnimateCreator::fromFrames(const std::vector<std::string>& frameNames, float delay) {
    std::vector<RefPtr<engine::SpriteFrame>> frames;
    auto* cache = engine::SpriteFrameCache::getInstance();
    for (const std::string& name : frameNames) {
        // A missing frame is logged by the cache and left out.
        if (engine::SpriteFrame* frame = cache->getSpriteFrameByName(name)) frames.push_back(retained(frame));
    }
    RefPtr<Animation> animation = Animation::createWithSpriteFrames(frames, delay, 1);
    if (animation) animation->setRestoreOriginalFrame(false);
    return animation;
}

RefPtr<Animation> AnimateCreator::createAnimation(const char* format, int start, int end, float delay) {
    std::vector<std::string> names;
    // With start 3 and end 1 the step is -1 and the names run 3, 2, 1. Equal ends give a single
    // name.
    const int step = end < start ? -1 : 1;
    for (int i = start; end < start ? i >= end : i <= end; i += step) {
        // The format must take exactly one int; a name longer than 255 characters is cut there.
        char name[256];
        snprintf(name, sizeof name, format, i);
        names.emplace_back(name);
    }
    return fromFrames(names, delay);
}

RefPtr<Animation> AnimateCreator::createAnimation(const std::vector<std::string>& frameNames, float delay) {
    return fromFrames(frameNames, delay);
}

RefPtr<Animate> AnimateCreator::createAnimate(const char* format, int start, int end, float delay) {
    RefPtr<Animation> animation = createAnimation(format, start, end, delay);
    return animation ? Animate::create(animation) : nullptr;
}

RefPtr<Animate> AnimateCreator::createAnimate(const std::vector<std::string>& frameNames, float delay) {
    RefPtr<Animation> animation = createAnimation(frameNames, delay);
    return animation ? Animate::create(animation) : nullptr;
}
