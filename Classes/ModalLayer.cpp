#include "ModalLayer.h"

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"

using engine::RefPtr;

RefPtr<ModalLayer> ModalLayer::create() {
    RefPtr<ModalLayer> layer = retained(new ModalLayer());
    if (!layer->init()) return nullptr;
    return layer;
}

bool ModalLayer::init() { return Layer::init(); }

void ModalLayer::onEnter() {
    Layer::onEnter();
    // Registered on entering rather than at construction: a layer built but
    // never shown must not eat touches, and one that comes back re-registers.
    RefPtr<engine::EventListenerTouchOneByOne> listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
}

void ModalLayer::onExit() {
    engine::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    Layer::onExit();
}

void ModalLayer::menuCloseCallBack(engine::Ref*) { removeFromParentAndCleanup(true); }
