/*
 * Derives scale factors and shape tests from the director's window and visible sizes and from the
 * game's box inside the view's frame. Two ratios are kept in file-level variables, where the zero
 * vector means not computed yet; the other metrics are worked out on each call. layoutHeight feeds
 * scaleRatio, which feeds pitchHeight, so a change to the first moves both.
 */
#include "Utils/GameViewHelper.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/GLView.h"
#include "engine/ui/Label.h"

using engine::Director;
using engine::Size;
using engine::Vec2;

namespace {
Vec2 nativeScreenScale;
Vec2 bgScaleRate;

// The part of the frame that shows the game: all of it on a phone; inside
// the border of a desktop window resized to another shape.
Size frameSize() {
    engine::GLView* view = Director::getInstance()->getOpenGLView();
    return view ? view->getDesignBoxInFrame() : Size();
}
}  // namespace

Vec2 GameViewHelper::getNativeScreenScale() {
    if (nativeScreenScale == Vec2::zero()) {
        Size frame = frameSize();
        Size visible = Director::getInstance()->getVisibleSize();
        // Without a view or with an empty frame the cache stays zero, so the caller gets zero and
        // the next call tries again.
        if (frame.width > 0 && frame.height > 0)
            nativeScreenScale = Vec2(visible.width / frame.width, visible.height / frame.height);
        engine::log("native framesize = %f %f", frame.width, frame.height);
        engine::log("visible size = %f %f", visible.width, visible.height);
    }
    return nativeScreenScale;
}

Vec2 GameViewHelper::getBGScaleRate() {
    if (bgScaleRate == Vec2::zero()) {
        Size win = Director::getInstance()->getWinSize();
        // A square window takes the landscape design, as the test is strict. A 640 x 960 window
        // gives rates of 2 and 2.
        Size design = win.width < win.height ? Size(320, 480) : Size(480, 320);
        bgScaleRate = Vec2(win.width / design.width, win.height / design.height);
    }
    return bgScaleRate;
}

bool GameViewHelper::isOrientationPortrait() {
    Size visible = Director::getInstance()->getVisibleSize();
    return visible.height > visible.width;
}

void GameViewHelper::changeLabelTTFFontSize(engine::Label* label, float size) {
    if (!label) return;
    engine::TTFConfig config = label->getTTFConfig();
    config.fontSize = static_cast<int>(size);
    label->setTTFConfig(config);
}

bool GameViewHelper::isAspectRatioWidePortrait() {
    Size frame = frameSize();
    float shorter = std::min(frame.width, frame.height);
    float longer = std::max(frame.width, frame.height);
    if (longer <= 0) return false;
    // The float nearest 2/3, so an exact 2:3 screen is not wide.
    return shorter / longer > 0.6666667f;
}

bool GameViewHelper::isIphone4s() {
    Size frame = frameSize();
    // The width test comes first so that an empty frame never divides by zero. Only the portrait
    // shape matches: 960 / 640 is exactly 1.5, while 640 / 960 is not.
    return frame.width > 0 && frame.height / frame.width == 1.5f;
}

float GameViewHelper::layoutHeight() {
    Size win = Director::getInstance()->getWinSize();
    // A 320 x 640 window is capped at 320 * 16 / 9, about 568.9; a 320 x 480 one keeps its 480.
    return std::min(win.height, win.width * 16.0f / 9.0f);
}

float GameViewHelper::pitchHeight() { return 568.0f * scaleRatio().y; }

Vec2 GameViewHelper::scaleRatio() {
    Size win = Director::getInstance()->getWinSize();
    float x = win.width / 320.0f;
    float y = layoutHeight() / 568.0f;
    if (x > 1) x = 1 / x;
    if (y > 1) y = 1 / y;
    return Vec2(x, y);
}

void GameViewHelper::resetCachesForTesting() {
    nativeScreenScale = Vec2::zero();
    bgScaleRate = Vec2::zero();
}
