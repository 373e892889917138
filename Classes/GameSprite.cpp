/*
 * Looks a frame animation up in the process-wide cache by name and builds and stores it only on a
 * miss.
 */
#include "GameSprite.h"

#include "Utils/AnimateCreator.h"
#include "engine/actions/AnimationCache.h"

using engine::Animation;
using engine::RefPtr;

RefPtr<Animation> GameSprite::createAnimation(const std::string& name, const std::string& format, int from,
                                              int to, float delay) {
    auto* cache = engine::AnimationCache::getInstance();
    if (cache->hasAnimation(name)) return retained(cache->getAnimation(name));
    RefPtr<Animation> animation = AnimateCreator::createAnimation(format.c_str(), from, to, delay);
    // A failed build is not cached, so a later call with the same name tries again.
    if (!animation) return nullptr;
    animation->setRestoreOriginalFrame(false);
    cache->addAnimation(animation, name);
    return animation;
}
