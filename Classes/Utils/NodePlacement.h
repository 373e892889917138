#pragma once
// The placement step every builder repeats: a child put into its parent with
// one of its points (the anchor) at a position of the parent's space.
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"

// Answers the child, borrowed: the parent owns it now.
template <typename T>
T* placeChild(engine::Node* parent, const engine::RefPtr<T>& child, const engine::Vec2& anchor,
              const engine::Vec2& position, int z, float scale = 1.0f) {
    child->setAnchorPoint(anchor);
    child->setPosition(position);
    child->setScale(scale);
    parent->addChild(child, z);
    return child.get();
}
