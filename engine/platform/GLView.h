#pragma once
// The drawing surface's metrics: frame size in pixels, design resolution and
// how the design maps onto the frame. The runner's SDL window and the
// headless harness both set the frame size here.
#include <map>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Touch;

enum class ResolutionPolicy {
    ExactFit,
    NoBorder,
    ShowAll,
    FixedHeight,
    // Design width kept exactly; the design height follows the frame's aspect ratio.
    FixedWidth,
};

class GLView {
public:
    explicit GLView(std::string name = "Game", Size frameSize = {640, 1136});
    virtual ~GLView();

    const std::string& getViewName() const { return name_; }
    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size after the policy (with FixedWidth, height follows the frame).
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // A point in frame pixels (origin top-left, y down) to design points (origin bottom-left).
    Vec2 frameToDesign(const Vec2& framePoint) const;
    // Showing all of the design in a frame of another shape: the band on each
    // side (x) and above and below (y), in design points; zero otherwise.
    Vec2 getLetterboxMargin() const;
    // The pixels of the frame that show the design.
    Size getDesignBoxInFrame() const;
    // A window that changes size keeps the design it was laid out for: the
    // design is scaled to fit the new frame whole, with a border round it.
    void resizeKeepingDesign(const Size& pixels);

    // Input entry points shared by the runner and the headless harness. Points
    // are in design points; each phase goes to the director's event dispatcher.
    // timeMs is when the finger did it, in the host's monotonic clock; a
    // touch without one (negative) is stamped with the last frame's time.
    void handleTouchBegin(int id, const Vec2& designPoint, double timeMs = -1);
    void handleTouchMove(int id, const Vec2& designPoint, double timeMs = -1);
    void handleTouchEnd(int id, const Vec2& designPoint, double timeMs = -1);
    void handleTouchCancel(int id, const Vec2& designPoint, double timeMs = -1);
    // The phone's back key: a press and a release.
    // Answers false when the screen left the key to the host.
    bool handleBackKey();
    size_t getActiveTouchCount() const { return touches_.size(); }

private:
    void updateDesignResolution();
    void finishTouch(int id, const Vec2& designPoint, double timeMs, bool cancelled);

    std::string name_;
    Size frameSize_;
    Size requestedDesignSize_;
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::FixedWidth;
    float scaleX_ = 1, scaleY_ = 1;
    Vec2 viewportOrigin_;  // frame pixels; letterbox or crop offset
    std::map<int, RefPtr<Touch>> touches_;
};

}  // namespace engine
