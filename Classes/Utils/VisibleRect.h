#pragma once
// Named points of the visible part of the design space, refreshed from the
// director on every call so they always match the current view.
#include "engine/base/Geometry.h"

class VisibleRect {
public:
    VisibleRect() = delete;

    static void lazyInit();
    static engine::Rect getVisibleRect();
    static engine::Vec2 left();
    static engine::Vec2 right();
    static engine::Vec2 top();
    static engine::Vec2 bottom();
    static engine::Vec2 center();
    static engine::Vec2 leftTop();
    static engine::Vec2 rightTop();
    static engine::Vec2 leftBottom();
    static engine::Vec2 rightBottom();
};
