/*
 * Sets up a scene with the window's size and a centred anchor that serves as pivot for scale and
 * rotation.
 */
#include "engine/core/Scene.h"

#include "engine/core/Director.h"

namespace engine {

RefPtr<Scene> Scene::create() { return makeInitialized<Scene>(); }

bool Scene::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
