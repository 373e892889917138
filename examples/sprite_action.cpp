// A scene with one sprite that moves 100 points to the right in one second.
// Headless: the harness steps 1/60 s frames into the null renderer.
#include <cstdio>

#include "engine/actions/Move.h"
#include "engine/core/Scene.h"
#include "engine/io/FileUtils.h"
#include "engine/sprites/Sprite.h"
#include "engine/testing/Harness.h"

int main() {
    engine::Harness harness;  // makes the director; destroys it at the end
    engine::FileUtils::getInstance()->setSearchPaths({STROVELLE_RESOURCES_DIR "/images"});

    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    engine::RefPtr<engine::Sprite> ball = engine::Sprite::create("ending_cutin_1.png");
    // A missing file gives an empty sprite, never null (the cache has logged the name).
    if (!ball->getTexture()) return 1;
    ball->setPosition(60, 240);
    scene->addChild(ball);  // the scene now owns the sprite
    harness.runScene(scene);

    ball->runAction(engine::MoveBy::create(1.0f, engine::Vec2(100, 0)));
    harness.step(60);

    std::printf("sprite at (%.1f, %.1f), %zu quads drawn\n", ball->getPosition().x, ball->getPosition().y,
                harness.lastFrameQuadCount());
    return ball->getPosition().x == 160.0f && harness.lastFrameQuadCount() == 1 ? 0 : 1;
}
