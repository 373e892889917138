#pragma once
// Animations by name, shared by every screen. Owned by the director.
#include <string>
#include <unordered_map>

#include "engine/base/RefPtr.h"

namespace engine {

class Animation;

class AnimationCache {
public:
    // The running director's cache.
    static AnimationCache* getInstance();

    AnimationCache();
    ~AnimationCache();
    AnimationCache(const AnimationCache&) = delete;
    AnimationCache& operator=(const AnimationCache&) = delete;

    void addAnimation(RefPtr<Animation> animation, const std::string& name);
    // Asks without the log line of a miss, for callers that build on a miss.
    bool hasAnimation(const std::string& name) const { return animations_.count(name) != 0; }
    // Null, with a log line, for an unknown name.
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    void removeAllAnimations();

private:
    std::unordered_map<std::string, RefPtr<Animation>> animations_;
};

}  // namespace engine
