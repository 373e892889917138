/*
 * Builds a modal layer from a background close button, a row of pages one visible width apart and,
 * with two or more pages, arrows and page points. Arrow and point presses both end in moveHelpTo,
 * which shifts the whole row by one common distance and sends the marker to the matching point.
 * closeHelp accepts the first request only, then runs the callback and removes the layer after a
 * short delay.
 */
#include "HelpLayer.h"

#include <algorithm>

#include "Utils/GameViewHelper.h"
#include "Utils/MenuItemSpriteFrame.h"
#include "Utils/VisibleRect.h"
#include "bridge/NativeInterface.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Menu.h"

using engine::RefPtr;
using engine::Vec2;

namespace {
constexpr int kCloseTag = 1;
constexpr int kContentTag = 2;
constexpr int kFadeTagSecond = 3;
// Longer than kCloseFade, so the fade has ended 0.1 seconds before the layer is removed.
constexpr float kCloseDelay = 0.3f;
constexpr float kCloseFade = 0.2f;
}  // namespace

RefPtr<HelpLayer> HelpLayer::create(const CloseCallback& closeCallback) {
    return create(closeCallback, {"help_help.png"});
}

// Null when initWithPages refuses, which includes an empty list of pages.
RefPtr<HelpLayer> HelpLayer::create(const CloseCallback& closeCallback,
                                    const std::vector<std::string>& pageFrames) {
    RefPtr<HelpLayer> layer = retained(new HelpLayer());
    if (!layer->initWithPages(closeCallback, pageFrames)) return nullptr;
    return layer;
}

bool HelpLayer::initWithPages(const CloseCallback& closeCallback,
                              const std::vector<std::string>& pageFrames) {
    if (!ModalLayer::init()) return false;
    if (pageFrames.empty()) return false;
    closeCallback_ = closeCallback;
    pageCount_ = static_cast<int>(pageFrames.size());

    const engine::Size winSize = engine::Director::getInstance()->getWinSize();
    setContentSize(winSize);
    const Vec2 center = VisibleRect::center();
    const float visibleWidth = VisibleRect::getVisibleRect().size.width;
    const Vec2 bgScale = GameViewHelper::getBGScaleRate();

    // The close button is stretched over the whole background.
    RefPtr<MenuItemSpriteFrame> back =
        MenuItemSpriteFrame::create("help_back.png", "help_back.png", this, &HelpLayer::closeHelp);
    if (!back) return false;
    back->setScale(bgScale.x, bgScale.y);
    RefPtr<engine::Menu> closeMenu = engine::Menu::create(back);
    closeMenu->setPosition(center);
    // Order 1 puts the close button beneath the pages and arrows, which are added at 2.
    addChild(closeMenu, 1, kCloseTag);

    Vec2 leftMiddle, rightMiddle, bottomCenter;
    for (int i = 0; i < pageCount_; ++i) {
        RefPtr<engine::Sprite> page =
            engine::Sprite::createWithSpriteFrameName(pageFrames[static_cast<size_t>(i)]);
        // With a centre at x 160 and a visible width of 320, pages start at 160, 480 and 800, so
        // only the first is in view.
        page->setPosition(center.x + visibleWidth * static_cast<float>(i), center.y);
        // The smaller of the two rates scales both axes, so a page keeps its proportions while the
        // background may stretch.
        page->setScale(std::min(bgScale.x, bgScale.y));
        addChild(page, 2, kContentTag);
        pages_.push_back(page.get());
        // Measured after placing and scaling, so the box is in this layer's coordinates. The first
        // page stands for all of them when the controls are laid out.
        if (i == 0 && pageCount_ > 1) {
            const engine::Rect box = page->getBoundingBox();
            leftMiddle = Vec2(box.getMinX(), box.getMidY());
            rightMiddle = Vec2(box.getMaxX(), box.getMidY());
            bottomCenter = Vec2(box.getMidX(), box.getMinY());
        }
    }
    // A single page gets no arrows, points or marker; pointsMenu_ and marker_ stay null, and the
    // other methods check for that.
    if (pageCount_ <= 1) return true;

    if (showArrows_) {
        RefPtr<MenuItemSpriteFrame> left =
            MenuItemSpriteFrame::createGrey("help_btn_left.png", this, &HelpLayer::moveLeft);
        RefPtr<MenuItemSpriteFrame> right =
            MenuItemSpriteFrame::createGrey("help_btn_right.png", this, &HelpLayer::moveRight);
        if (!left || !right) return false;
        for (MenuItemSpriteFrame* arrow : {left.get(), right.get()}) arrow->setTag(kContentTag);
        // For a page 400 wide and arrows 60 wide the padding is 340, which puts the arrow centres
        // 400 apart, one on each edge. This relies on both arrows having the same width.
        RefPtr<engine::Menu> arrows = engine::Menu::create(left, right);
        // Puts the arrows on the first page's left and right edges.
        arrows->alignItemsHorizontallyWithPadding(rightMiddle.x - leftMiddle.x -
                                                  left->getContentSize().width);
        arrows->setPosition(center);
        addChild(arrows, 2, kContentTag);
    }

    if (showPoints_) {
        RefPtr<engine::Menu> points = engine::Menu::create();
        for (int i = 0; i < pageCount_; ++i) {
            RefPtr<MenuItemSpriteFrame> point =
                MenuItemSpriteFrame::createGrey("help_point.png", this, &HelpLayer::moveByNavigation);
            if (!point) return false;
            // The points stay grey; an untinted marker slides over the current page's one.
            point->setColor(MenuItemSpriteFrame::kPressedGrey);
            // The tag is the page index: moveByNavigation reads it as the target and pointPosition
            // finds the point by it.
            point->setTag(i);
            points->addChild(point, i);
        }
        points->alignItemsHorizontallyWithPadding(0);
        const float firstHeight = points->getChildren().front()->getContentSize().height;
        // Half a point's height below the page, so the row's top touches the page's bottom edge:
        // an edge at 100 and a height of 20 give 90.
        points->setPosition(bottomCenter.x, bottomCenter.y - firstHeight / 2);
        addChild(points, 2, kContentTag);
        pointsMenu_ = points.get();

        RefPtr<engine::Sprite> marker = engine::Sprite::createWithSpriteFrameName("help_point.png");
        addChild(marker, 2, kContentTag);
        marker_ = marker.get();
        // Must follow the alignment and placing of the points, since pointPosition reads both
        // positions.
        marker_->setPosition(pointPosition(0));
    }
    return true;
}

void HelpLayer::onEnter() {
    ModalLayer::onEnter();
    onSceneEnter(3);
}

// A point's position is relative to its menu, while the marker is a child of the layer, so the two
// positions are added. An unknown index falls back to the menu's own position, and a missing menu
// to the origin.
Vec2 HelpLayer::pointPosition(int index) const {
    engine::Node* point = pointsMenu_ ? pointsMenu_->getChildByTag(index) : nullptr;
    if (!point) return pointsMenu_ ? pointsMenu_->getPosition() : Vec2();
    return pointsMenu_->getPosition() + point->getPosition();
}

void HelpLayer::moveRight(engine::Ref*) { moveHelpTo(currentPage_ + 1); }

void HelpLayer::moveLeft(engine::Ref*) { moveHelpTo(currentPage_ - 1); }

void HelpLayer::moveByNavigation(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node) moveHelpTo(node->getTag());
}

void HelpLayer::moveHelpTo(int index) {
    // This check lets the arrows pass currentPage_ plus or minus one without testing for the first
    // or last page.
    if (index == currentPage_ || index < 0 || index >= pageCount_) return;
    const float visibleWidth = VisibleRect::getVisibleRect().size.width;
    // Going from page 0 to page 2 with a width of 320 gives -640: a higher index moves the row
    // left.
    const Vec2 delta(visibleWidth * static_cast<float>(currentPage_ - index), 0);
    for (engine::Sprite* page : pages_) page->runAction(engine::MoveBy::create(slideDuration_, delta));
    // Set at once, so a press during the slide counts from the target page.
    currentPage_ = index;
    if (showPoints_ && marker_) {
        // The marker heads for an absolute position, so an unfinished move is dropped first;
        // otherwise two moves would pull it to different points.
        marker_->stopAllActions();
        marker_->runAction(engine::MoveTo::create(slideDuration_, pointPosition(index)));
    }
}

void HelpLayer::closeHelp(engine::Ref* sender) {
    // The background button is disabled by the first press; this also covers
    // a close that does not come from it.
    if (closing_) return;
    closing_ = true;
    runAction(
        engine::Sequence::create(engine::DelayTime::create(kCloseDelay), engine::CallFunc::create([this] {
                                     // The callback may drop the last other reference to this
                                     // layer, so one is held until the removal below is done.
                                     RefPtr<HelpLayer> keep = retained(this);
                                     if (closeCallback_) closeCallback_();
                                     removeFromParentAndCleanup(true);
                                 })));
    // Only a menu item can be disabled and faded; a null or other sender still closes the layer.
    if (auto* item = dynamic_cast<engine::MenuItem*>(sender)) {
        item->setEnabled(false);
        item->runAction(engine::FadeOut::create(kCloseFade));
    }
    for (int tag : {kContentTag, kFadeTagSecond}) {
        if (engine::Node* child = getChildByTag(tag)) child->runAction(engine::FadeOut::create(kCloseFade));
    }
}
