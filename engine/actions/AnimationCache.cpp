/*
 * Holds a reference to each registered animation in a map keyed by name; lookups lend out a raw
 * pointer and leave that reference in place.
 */
#include "engine/actions/AnimationCache.h"

#include "engine/actions/Animation.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace engine {

AnimationCache::AnimationCache() = default;
AnimationCache::~AnimationCache() = default;

AnimationCache* AnimationCache::getInstance() { return Director::getInstance()->getAnimationCache(); }

void AnimationCache::addAnimation(RefPtr<Animation> animation, const std::string& name) {
    if (!animation) return;
    // An entry already under this name is replaced, and the cache gives up its reference to the
    // old animation.
    animations_[name] = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = animations_.find(name);
    if (it == animations_.end()) {
        logWarning("AnimationCache: no animation named %s", name.c_str());
        return nullptr;
    }
    return it->second.get();
}

void AnimationCache::removeAnimation(const std::string& name) { animations_.erase(name); }

void AnimationCache::removeAllAnimations() { animations_.clear(); }

}  // namespace engine
