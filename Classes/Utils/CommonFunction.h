#pragma once
// Static shortcuts to the sound manager, the audio engine, the metrics and
// the random helpers, plus a few small formatting helpers.
#include <ctime>
#include <string>
#include <vector>

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/base/Geometry.h"
#include "engine/base/Value.h"

namespace engine {
class MenuItemSprite;
class Node;
}  // namespace engine

class CommonFunction {
public:
    CommonFunction() = delete;

    static unsigned myEffectPlayWithFile(const char* file);
    static unsigned myEffectPlayWithFile(const char* file, bool loop);
    static void myEffectSetVolume(float volume);
    static void stopEffect(unsigned id);
    static void myBackgroundMusicPlayWithFile(const char* file);
    static void myBackgroundMusicPlayWithFile(const char* file, bool loop);
    static void myBackgroundMusicSetVolume(float volume);
    static void stopBackPlayMusic();
    static void stopAllMyEffects();

    static engine::Size getBGScaleRate();
    static float getAdHeight();
    static bool isOrientationPortrait();

    // The node shows the named frame from the next frame on.
    static void setNodeFrameName(engine::Node* node, const char* frameName);
    // The same on each of the item's images that exists.
    static void setNodeFrameName(engine::MenuItemSprite* item, const char* frameName);

    static engine::RefPtr<engine::Animation> createCCAnimation(const char* format, int start, int end,
                                                               float delay);
    static engine::RefPtr<engine::Animation> createCCAnimation(const std::vector<std::string>& names,
                                                               float delay);
    static engine::RefPtr<engine::Animate> createCCAnimate(const char* format, int start, int end,
                                                           float delay);
    static engine::RefPtr<engine::Animate> createCCAnimate(const std::vector<std::string>& names,
                                                           float delay);

    static void randomizedArray(engine::ValueVector& values);
    static int getRandInt(int min, int max);
    static bool coinToss();
    static int getRandomByWeight(const int* weights, int count);

    // "%02d:%02d": whole seconds, then hundredths.
    static std::string getFormatTimerString(float seconds);
    // 9 September 2013, 00:00:00 local time.
    static time_t getEntryReleaseDate();
    // Degrees from `from` to `to`: 0 along +y, 90 along +x.
    static float getAngle(const engine::Vec2& from, const engine::Vec2& to);
};
