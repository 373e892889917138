/*
 * Turns the director's visible origin and size into a rectangle and reads edge, corner and centre
 * points from it. Each getter calls lazyInit() first, so the shared rectangle is overwritten
 * before a point is taken from it.
 */
#include "Utils/VisibleRect.h"

#include "engine/core/Director.h"

using engine::Rect;
using engine::Vec2;

namespace {
Rect visibleRect;
}

void VisibleRect::lazyInit() {
    auto* director = engine::Director::getInstance();
    visibleRect = Rect(director->getVisibleOrigin(), director->getVisibleSize());
}

Rect VisibleRect::getVisibleRect() {
    lazyInit();
    return visibleRect;
}

// With origin (0, 88) and size 640 x 960, the middle height is 88 + 480 = 568, so this gives (0,
// 568).
Vec2 VisibleRect::left() {
    lazyInit();
    return {visibleRect.getMinX(), visibleRect.getMidY()};
}

Vec2 VisibleRect::right() {
    lazyInit();
    return {visibleRect.getMaxX(), visibleRect.getMidY()};
}

// Y grows upwards, so the top edge is the maximum Y.
Vec2 VisibleRect::top() {
    lazyInit();
    return {visibleRect.getMidX(), visibleRect.getMaxY()};
}

Vec2 VisibleRect::bottom() {
    lazyInit();
    return {visibleRect.getMidX(), visibleRect.getMinY()};
}

Vec2 VisibleRect::center() {
    lazyInit();
    return {visibleRect.getMidX(), visibleRect.getMidY()};
}

Vec2 VisibleRect::leftTop() {
    lazyInit();
    return {visibleRect.getMinX(), visibleRect.getMaxY()};
}

Vec2 VisibleRect::rightTop() {
    lazyInit();
    return {visibleRect.getMaxX(), visibleRect.getMaxY()};
}

Vec2 VisibleRect::leftBottom() {
    lazyInit();
    return {visibleRect.getMinX(), visibleRect.getMinY()};
}

Vec2 VisibleRect::rightBottom() {
    lazyInit();
    return {visibleRect.getMaxX(), visibleRect.getMinY()};
}
