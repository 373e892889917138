#pragma once
// Frame animations built from frame-name patterns or lists. They play once
// and stay on their last frame.
#include <string>
#include <vector>

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"

class AnimateCreator {
public:
    AnimateCreator() = delete;

    // Frames format(start) .. format(end), counting down when end < start.
    static engine::RefPtr<engine::Animation> createAnimation(const char* format, int start, int end,
                                                             float delay);
    static engine::RefPtr<engine::Animation> createAnimation(const std::vector<std::string>& frameNames,
                                                             float delay);
    static engine::RefPtr<engine::Animate> createAnimate(const char* format, int start, int end, float delay);
    static engine::RefPtr<engine::Animate> createAnimate(const std::vector<std::string>& frameNames,
                                                         float delay);

private:
    static engine::RefPtr<engine::Animation> fromFrames(const std::vector<std::string>& frameNames,
                                                        float delay);
};
