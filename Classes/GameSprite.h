#pragma once
// Common base of the batter, the pitcher and the ball: a sprite with a
// named frame animation that is built once per process and shared.
#include <string>

#include "engine/actions/Animation.h"
#include "engine/sprites/Sprite.h"

class GameSprite : public engine::Sprite {
public:
    // The cached animation under `name` when there is one (the other arguments
    // are then ignored); otherwise frames format(from)..format(to) at `delay`
    // seconds each, kept on the last frame, stored under `name`.
    static engine::RefPtr<engine::Animation> createAnimation(const std::string& name,
                                                             const std::string& format, int from, int to,
                                                             float delay);

protected:
    GameSprite() = default;
    ~GameSprite() override = default;
    template <typename T, typename... Args>
    friend engine::RefPtr<T> engine::makeInitialized(Args&&... args);
};
