#pragma once
// Help pages side by side: the player slides between them with arrows or
// page points, and tapping the background closes the layer.
#include <functional>
#include <string>
#include <vector>

#include "ModalLayer.h"

namespace engine {
class Menu;
class Sprite;
}  // namespace engine

class HelpLayer : public ModalLayer {
public:
    using CloseCallback = std::function<void()>;

    // The one page the game shows.
    static engine::RefPtr<HelpLayer> create(const CloseCallback& closeCallback);
    // Any number of pages, by frame name, in order.
    static engine::RefPtr<HelpLayer> create(const CloseCallback& closeCallback,
                                            const std::vector<std::string>& pageFrames);
    bool initWithPages(const CloseCallback& closeCallback, const std::vector<std::string>& pageFrames);

    void onEnter() override;

    void moveRight(engine::Ref* sender);
    void moveLeft(engine::Ref* sender);
    // Slides to the page numbered by the sender's tag.
    void moveByNavigation(engine::Ref* sender);
    // Out-of-range targets and the page in view are ignored.
    void moveHelpTo(int index);
    void closeHelp(engine::Ref* sender);

    int getCurrentPage() const { return currentPage_; }
    int getPageCount() const { return pageCount_; }
    float getSlideDuration() const { return slideDuration_; }
    const std::vector<engine::Sprite*>& getPages() const { return pages_; }
    // Null with a single page.
    engine::Menu* getPointsMenu() const { return pointsMenu_; }
    engine::Sprite* getMarker() const { return marker_; }

protected:
    HelpLayer() = default;
    ~HelpLayer() override = default;

private:
    engine::Vec2 pointPosition(int index) const;

    CloseCallback closeCallback_;
    int currentPage_ = 0;
    int pageCount_ = 1;
    float slideDuration_ = 0.5f;
    bool showArrows_ = true;
    bool showPoints_ = true;
    bool closing_ = false;
    // Children of this layer; the scene graph owns them.
    std::vector<engine::Sprite*> pages_;
    engine::Menu* pointsMenu_ = nullptr;
    engine::Sprite* marker_ = nullptr;
};
