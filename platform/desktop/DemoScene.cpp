#include "DemoScene.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/LayerColor.h"
#include "engine/sprites/Sprite.h"

namespace desktop {

using engine::RefPtr;
using engine::Vec2;

RefPtr<DemoScene> DemoScene::create() { return engine::makeInitialized<DemoScene>(); }

bool DemoScene::init() {
    if (!Scene::init()) return false;
    size_ = engine::Director::getInstance()->getWinSize();
    addBackground();
    addSprites();
    return true;
}

void DemoScene::addBackground() {
    addChild(engine::LayerColor::create(kSkyColor), 0);
    const float fieldHeight = size_.height * kFieldShare;
    addChild(engine::LayerColor::create(kFieldColor, size_.width, fieldHeight), 1);
    // The infield dirt: a square turned on its corner, then flattened by its
    // parent into a diamond seen from the stands.
    auto infield = engine::Node::create();
    infield->setPosition(size_.width / 2, fieldHeight * 0.55f);
    infield->setScaleY(0.5f);
    addChild(infield, 2);
    auto dirt = engine::LayerColor::create(engine::Color4B(196, 142, 82, 255), 110, 110);
    dirt->setIgnoreAnchorPointForPosition(false);
    dirt->setAnchorPoint(Vec2(0.5f, 0.5f));
    dirt->setRotation(45);
    infield->addChild(dirt);
}

void DemoScene::addSprites() {
    // A ball thrown in a loop: jump, spin and shrink into the distance.
    auto ball = engine::Sprite::create("ending_particle.png");
    if (!ball) {
        engine::log("DemoScene: the ball picture is missing");
        return;
    }
    const Vec2 start(size_.width * 0.2f, size_.height * 0.4f);
    ball->setPosition(start);
    ball->setScale(0.8f);
    addChild(ball, 5);
    auto flight = engine::Spawn::create(
        engine::JumpTo::create(1.6f, Vec2(size_.width * 0.8f, size_.height * 0.4f), size_.height * 0.2f, 1),
        engine::RotateBy::create(1.6f, 720), engine::ScaleTo::create(1.6f, 0.4f));
    auto back = engine::Sequence::create(engine::DelayTime::create(0.3f), engine::Place::create(start),
                                         engine::ScaleTo::create(0.0f, 0.8f));
    ball->runAction(engine::RepeatForever::create(engine::Sequence::create(flight, back)));
}

}  // namespace desktop
