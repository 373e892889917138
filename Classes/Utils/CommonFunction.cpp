/*
 * Forwards sound, metric, animation and random calls to the classes that do the work, and adds a
 * few helpers of its own for swapping a node's picture, timer text, a fixed date and angles. It
 * keeps no state itself: the cached scale rate, for example, lives in GameViewHelper. Sounds and
 * music start through SoundManager, while volume changes and stops go straight to AudioEngine.
 */
#include "Utils/CommonFunction.h"

#include <cmath>
#include <cstdio>

#include "SoundManager.h"
#include "Utils/AnimateCreator.h"
#include "Utils/GameViewHelper.h"
#include "Utils/RandomHelper.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Node.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/ui/MenuItemSprite.h"

using engine::AudioEngine;

unsigned CommonFunction::myEffectPlayWithFile(const char* file) { return myEffectPlayWithFile(file, false); }

unsigned CommonFunction::myEffectPlayWithFile(const char* file, bool loop) {
    return SoundManager::getInstance()->playSound(file, loop, 1.0f, 0.0f, 1.0f);
}

void CommonFunction::myEffectSetVolume(float volume) { AudioEngine::getInstance()->setEffectsVolume(volume); }

void CommonFunction::stopEffect(unsigned id) { AudioEngine::getInstance()->stopEffect(id); }

void CommonFunction::myBackgroundMusicPlayWithFile(const char* file) {
    SoundManager::getInstance()->playBackgroundMusic(file);
}

void CommonFunction::myBackgroundMusicPlayWithFile(const char* file, bool loop) {
    SoundManager::getInstance()->playBackgroundMusic(file, loop);
}

void CommonFunction::myBackgroundMusicSetVolume(float volume) {
    AudioEngine::getInstance()->setBackgroundMusicVolume(volume);
}

void CommonFunction::stopBackPlayMusic() { AudioEngine::getInstance()->stopBackgroundMusic(false); }

void CommonFunction::stopAllMyEffects() { AudioEngine::getInstance()->stopAllEffects(); }

// The Size carries two ratios, not lengths: width is the horizontal rate and height the vertical
// one.
engine::Size CommonFunction::getBGScaleRate() {
    engine::Vec2 rate = GameViewHelper::getBGScaleRate();
    return {rate.x, rate.y};
}

float CommonFunction::getAdHeight() { return GameViewHelper::getAdHeight(); }

bool CommonFunction::isOrientationPortrait() { return GameViewHelper::isOrientationPortrait(); }

void CommonFunction::setNodeFrameName(engine::Node* node, const char* frameName) {
    if (!node || !frameName) return;
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    // An unknown name leaves the node's present picture in place.
    if (!frame) return;
    // The picture is changed by a one-frame animation, so the node needs no sprite type here and
    // the change comes when the action runs, not during this call.
    auto animation = engine::Animation::createWithSpriteFrames({engine::retained(frame)}, 0.016666668f, 1);
    // With the restore on, the node would return to its former picture when the action ends.
    animation->setRestoreOriginalFrame(false);
    node->runAction(engine::Animate::create(animation));
}

void CommonFunction::setNodeFrameName(engine::MenuItemSprite* item, const char* frameName) {
    if (!item || !frameName) return;
    for (engine::Node* image : {item->getNormalImage(), item->getSelectedImage(), item->getDisabledImage()}) {
        // The image is typed as a plain Node pointer, so this picks the overload above and does
        // not recurse.
        if (image) setNodeFrameName(image, frameName);
    }
}

engine::RefPtr<engine::Animation> CommonFunction::createCCAnimation(const char* format, int start, int end,
                                                                    float delay) {
    return AnimateCreator::createAnimation(format, start, end, delay);
}

engine::RefPtr<engine::Animation> CommonFunction::createCCAnimation(const std::vector<std::string>& names,
                                                                    float delay) {
    return AnimateCreator::createAnimation(names, delay);
}

engine::RefPtr<engine::Animate> CommonFunction::createCCAnimate(const char* format, int start, int end,
                                                                float delay) {
    return AnimateCreator::createAnimate(format, start, end, delay);
}

engine::RefPtr<engine::Animate> CommonFunction::createCCAnimate(const std::vector<std::string>& names,
                                                                float delay) {
    return AnimateCreator::createAnimate(names, delay);
}

void CommonFunction::randomizedArray(engine::ValueVector& values) { RandomHelper::randomizedArray(values); }

// The helper asserts that max is greater than min, so a range of one value is not accepted.
int CommonFunction::getRandInt(int min, int max) { return RandomHelper::getRandInt(min, max); }

bool CommonFunction::coinToss() { return RandomHelper::coinToss(); }

// Weights 1, 0, 3 add up to 4: a draw of 0 gives index 0, draws 1 to 3 give index 2, and index 1
// is never chosen. A total of zero, or a count of zero, gives index 0.
int CommonFunction::getRandomByWeight(const int* weights, int count) {
    return RandomHelper::getRandomByWeight(weights, count);
}

std::string CommonFunction::getFormatTimerString(float seconds) {
    // Seconds are not folded into minutes: 75.25 gives 75 and 7525 % 100 = 25, so the text is
    // "75:25".
    const int whole = static_cast<int>(seconds);
    const int hundredths = static_cast<int>(seconds * 100) % 100;
    char text[32];
    snprintf(text, sizeof text, "%02d:%02d", whole, hundredths);
    return text;
}

time_t CommonFunction::getEntryReleaseDate() {
    struct tm date = {};
    // tm counts years from 1900 and months from 0, so month 8 is September; the zeroed fields give
    // midnight.
    date.tm_year = 2013 - 1900;
    date.tm_mon = 8;
    date.tm_mday = 9;
    date.tm_isdst = -1;  // let the system decide daylight saving
    return mktime(&date);
}

float CommonFunction::getAngle(const engine::Vec2& from, const engine::Vec2& to) {
    const engine::Vec2 d = to - from;
    // Passing x before y measures the angle from the +y axis. A step of (1, 0) gives 90, (-1, 0)
    // gives -90, and results stay within -180 to 180.
    return std::atan2(d.x, d.y) * 57.29578f;
}
