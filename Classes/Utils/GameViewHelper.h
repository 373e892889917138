#pragma once
// Screen metrics for laying out a portrait game on screens of any shape.
#include "engine/base/Geometry.h"

namespace engine {
class Label;
}

class GameViewHelper {
public:
    GameViewHelper() = delete;

    // (visible / frame) per axis; computed once.
    static engine::Vec2 getNativeScreenScale();
    // (window / design) per axis, design 320 x 480 in portrait; computed once.
    static engine::Vec2 getBGScaleRate();
    static float getAdHeight() { return 50.0f; }
    static bool isOrientationPortrait();
    // Font size truncated toward zero, set through a copy of the label's font configuration.
    static void changeLabelTTFFontSize(engine::Label* label, float size);
    // Shorter / longer side of the frame above 2:3.
    static bool isAspectRatioWidePortrait();
    static bool isIphone4s();
    // Scales art drawn for a 320 x 568 screen; both parts in (0, 1]. Not cached.
    // Screens taller than 9:16 keep the 9:16 value: their art is drawn taller
    // and shows more of itself above the layout instead of shrinking.
    static engine::Vec2 scaleRatio();
    // The window height the layouts are measured against: the window's own up
    // to 9:16, the 9:16 height on taller screens.
    static float layoutHeight();
    // The height the pitch paths are laid out for (568 points scaled as the
    // paths scale): the hitting zones are fractions of it, so a pitch passes
    // them at the same moments on every screen shape.
    static float pitchHeight();

    // Forgets the cached metrics; only tests change screens within one process.
    static void resetCachesForTesting();
};
