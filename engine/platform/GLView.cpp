/*
 * Maps between the frame in pixels and the design space the game lays itself out in, and turns
 * touches and the back key into engine events. A new frame or design size runs
 * updateDesignResolution(), which sets scale, design size and viewport origin together; the
 * visible-area, margin and point conversions read that result. A touch is held by finger id from
 * its begin to its end or cancel, and every phase goes out through the director's dispatcher.
 */
#include "engine/platform/GLView.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventTouch.h"
#include "engine/events/Touch.h"

namespace engine {

GLView::GLView(std::string name, Size frameSize) : name_(std::move(name)), frameSize_(frameSize) {
    designSize_ = frameSize_;
}

GLView::~GLView() = default;

void GLView::setFrameSize(const Size& pixels) {
    frameSize_ = pixels;
    updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) {
        logWarning("GLView: design resolution must be positive, got %f x %f", width, height);
        return;
    }
    // Kept apart from designSize_, one side of which FixedHeight and FixedWidth overwrite; each
    // resize starts again from the request.
    requestedDesignSize_ = Size(width, height);
    policy_ = policy;
    updateDesignResolution();
}

void GLView::updateDesignResolution() {
    // Without a request or a real frame, design and frame units are the same. The request
    // survives, so it takes effect once the frame has a size.
    if (requestedDesignSize_.width <= 0 || frameSize_.width <= 0 || frameSize_.height <= 0) {
        designSize_ = frameSize_;
        scaleX_ = scaleY_ = 1;
        viewportOrigin_ = Vec2::zero();
        return;
    }
    designSize_ = requestedDesignSize_;
    // For a 960x640 design in a 1920x1080 frame the scales start as 2 and 1.6875; the cases below
    // use these numbers.
    scaleX_ = frameSize_.width / designSize_.width;
    scaleY_ = frameSize_.height / designSize_.height;
    switch (policy_) {
        case ResolutionPolicy::ExactFit:
            break;
        // Scale 2 makes the design 1920x1280, so the origin is (0, -100) and 100 pixels are cut at
        // top and bottom.
        case ResolutionPolicy::NoBorder:
            scaleX_ = scaleY_ = std::max(scaleX_, scaleY_);
            break;
        // Scale 1.6875 makes it 1620x1080, leaving a 150 pixel bar at each side.
        case ResolutionPolicy::ShowAll:
            scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
            break;
        // The height stays 640 and the width grows to about 1138, filling the frame.
        case ResolutionPolicy::FixedHeight:
            scaleX_ = scaleY_;
            designSize_.width = designSize_.height * frameSize_.width / frameSize_.height;
            break;
        // The width stays 960 and the height becomes 540.
        case ResolutionPolicy::FixedWidth:
            scaleY_ = scaleX_;
            designSize_.height = designSize_.width * frameSize_.height / frameSize_.width;
            break;
    }
    // Where the design rectangle's corner sits in the frame (negative when cropped).
    viewportOrigin_ = Vec2((frameSize_.width - designSize_.width * scaleX_) / 2,
                           (frameSize_.height - designSize_.height * scaleY_) / 2);
}

Size GLView::getVisibleSize() const {
    // Only NoBorder crops: the example shows 960x540 of the design, starting at (0, 50).
    if (policy_ == ResolutionPolicy::NoBorder && requestedDesignSize_.width > 0)
        return Size(frameSize_.width / scaleX_, frameSize_.height / scaleY_);
    return designSize_;
}

Vec2 GLView::getVisibleOrigin() const {
    if (policy_ == ResolutionPolicy::NoBorder && requestedDesignSize_.width > 0) {
        Size visible = getVisibleSize();
        return Vec2((designSize_.width - visible.width) / 2, (designSize_.height - visible.height) / 2);
    }
    return Vec2::zero();
}

Vec2 GLView::getLetterboxMargin() const {
    if (policy_ != ResolutionPolicy::ShowAll || scaleX_ <= 0) return Vec2::zero();
    // In design units: the 150 pixel bar is about 89. The clamp keeps rounding from giving a
    // negative margin.
    return Vec2(std::max(0.0f, viewportOrigin_.x / scaleX_), std::max(0.0f, viewportOrigin_.y / scaleY_));
}

Size GLView::getDesignBoxInFrame() const {
    return Size(std::min(frameSize_.width, designSize_.width * scaleX_),
                std::min(frameSize_.height, designSize_.height * scaleY_));
}

void GLView::resizeKeepingDesign(const Size& pixels) {
    if (pixels.width <= 0 || pixels.height <= 0) return;
    if (policy_ != ResolutionPolicy::ShowAll && designSize_.width > 0 && designSize_.height > 0) {
        // Freezes the size the old policy arrived at before the new frame can change it, so the
        // layout stays and later frames only scale and letterbox it.
        requestedDesignSize_ = designSize_;
        policy_ = ResolutionPolicy::ShowAll;
    }
    setFrameSize(pixels);
}

Vec2 GLView::frameToDesign(const Vec2& framePoint) const {
    float x = (framePoint.x - viewportOrigin_.x) / scaleX_;
    float yFromTop = (framePoint.y - viewportOrigin_.y) / scaleY_;
    // Frame y runs down from the top, design y up from the bottom.
    return Vec2(x, designSize_.height - yFromTop);
}

namespace {
void dispatchTouch(EventTouch::EventCode code, Touch* touch) {
    EventTouch event(code, touch);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}
}  // namespace

namespace {
// A negative time means the caller has none, so the frame clock stands in.
double stamped(double timeMs) { return timeMs >= 0 ? timeMs : Director::getInstance()->getFrameClockMs(); }
}  // namespace

void GLView::handleTouchBegin(int id, const Vec2& designPoint, double timeMs) {
    timeMs = stamped(timeMs);
    if (touches_.count(id)) {
        // A begin without an end for the same finger: the old touch is over.
        finishTouch(id, touches_[id]->getLocation(), timeMs, true);
    }
    RefPtr<Touch> touch = Touch::create(id, designPoint, timeMs);
    // Stored before the dispatch, so a handler that calls back in with this id finds the touch.
    touches_[id] = touch;
    dispatchTouch(EventTouch::EventCode::Began, touch.get());
}

void GLView::handleTouchMove(int id, const Vec2& designPoint, double timeMs) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    // This reference keeps the touch alive if a handler ends it during the dispatch, which erases
    // the map entry.
    RefPtr<Touch> touch = it->second;
    touch->moveTo(designPoint, stamped(timeMs));
    dispatchTouch(EventTouch::EventCode::Moved, touch.get());
}

void GLView::handleTouchEnd(int id, const Vec2& designPoint, double timeMs) {
    finishTouch(id, designPoint, stamped(timeMs), false);
}

void GLView::handleTouchCancel(int id, const Vec2& designPoint, double timeMs) {
    finishTouch(id, designPoint, stamped(timeMs), true);
}

void GLView::finishTouch(int id, const Vec2& designPoint, double timeMs, bool cancelled) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    RefPtr<Touch> touch = it->second;
    // Removed before the dispatch, so a handler may begin a new touch with the same id, and a
    // second end is ignored.
    touches_.erase(it);
    touch->moveTo(designPoint, timeMs);
    dispatchTouch(cancelled ? EventTouch::EventCode::Cancelled : EventTouch::EventCode::Ended, touch.get());
}

bool GLView::handleBackKey() {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    EventKeyboard pressed(EventKeyboard::KeyCode::KEY_BACK, true);
    dispatcher->dispatchEvent(&pressed);
    EventKeyboard released(EventKeyboard::KeyCode::KEY_BACK, false);
    dispatcher->dispatchEvent(&released);
    // True only if neither the press nor the release was left to the host; the release goes out
    // either way.
    return !pressed.isLeftToHost() && !released.isLeftToHost();
}

}  // namespace engine
