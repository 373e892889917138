// A layer that claims touches inside its square and counts the taps.
#include <cstdio>

#include "engine/core/Director.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/testing/Harness.h"

int main() {
    engine::Harness harness;
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    engine::RefPtr<engine::LayerColor> square =
        engine::LayerColor::create(engine::Color4B(200, 40, 40, 255), 100, 100);
    square->setPosition(110, 190);
    scene->addChild(square);
    harness.runScene(scene);

    int taps = 0;
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener =
        engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Answering true claims the touch: its end comes to this listener alone.
    listener->onTouchBegan = [&](engine::Touch* touch, engine::Event*) {
        const engine::Vec2 local = square->convertToNodeSpace(touch->getLocation());
        return engine::Rect(engine::Vec2(), square->getContentSize()).containsPoint(local);
    };
    listener->onTouchEnded = [&](engine::Touch*, engine::Event*) { ++taps; };
    // Tied to the layer: it stops with the layer and is removed with it.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, square.get());

    harness.tap(engine::Vec2(160, 240));  // inside
    harness.tap(engine::Vec2(20, 20));    // outside
    harness.step();

    std::printf("%d tap(s) on the square\n", taps);
    return taps == 1 ? 0 : 1;
}
