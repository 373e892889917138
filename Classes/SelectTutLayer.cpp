/*
 * Builds one hint panel for the select screen: initWithType picks the text picture, the panel's
 * place and the finger's direction from the type, then leaves two independent actions running. The
 * endless bob belongs to the finger, the delayed reveal to the panel, and the finger appears with
 * the panel because it is its child.
 */
#include "SelectTutLayer.h"

#include "Utils/GameViewHelper.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/sprites/Sprite.h"

using engine::RefPtr;
using engine::Vec2;

namespace {
constexpr float kShowDelay = 0.25f;
constexpr float kBobTime = 0.25f;
constexpr float kBobDistance = 20.0f;
}  // namespace

RefPtr<SelectTutLayer> SelectTutLayer::createWithType(int type) {
    RefPtr<SelectTutLayer> layer = retained(new SelectTutLayer());
    if (!layer->initWithType(type)) return nullptr;
    return layer;
}

bool SelectTutLayer::initWithType(int type) {
    if (!Layer::init()) return false;
    type_ = type;
    // An unknown type still counts as success, so callers get a layer rather than null; panel_ and
    // finger_ stay null.
    if (type != kSaveHint && type != kItemHint) {
        setVisible(false);
        return true;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float w = win.width, h = win.height;
    const float r = GameViewHelper::scaleRatio().y;
    const bool shortScreen = GameViewHelper::isIphone4s();

    RefPtr<engine::Sprite> panel = engine::Sprite::createWithSpriteFrameName("main_tutorial_back.png");
    RefPtr<engine::Sprite> text = engine::Sprite::createWithSpriteFrameName(
        type == kSaveHint ? "main_tutorial_text_4.png" : "main_tutorial_text_7.png");
    RefPtr<engine::Sprite> finger = engine::Sprite::createWithSpriteFrameName("main_tutorial_finger.png");
    const engine::Size panelSize = panel->getContentSize();
    const engine::Size fingerSize = finger->getContentSize();

    // Rotation turns about the anchor, so both placements below fix the picture's top right
    // corner.
    finger->setAnchorPoint(Vec2(1.0f, 1.0f));
    Vec2 bob;
    if (type == kSaveHint) {
        panel->setAnchorPoint(Vec2(0.5f, 1.0f));
        panel->setPosition(w * 0.5f, shortScreen ? h : h - 35 * r);
        finger->setPosition(panelSize.width - fingerSize.width, -35);
        finger->setRotation(180);  // points down at the save button
        bob = Vec2(0, -kBobDistance);
    } else {
        const float d = (shortScreen ? 67 : 25) * r;
        panel->setAnchorPoint(Vec2(0.5f, 0.0f));
        panel->setPosition(w * 0.5f, h * 0.5f * r + d);
        // Coordinates are the panel's own: with a panel 400 wide and a finger 60 wide, x is 400 -
        // 90 = 310.
        finger->setPosition(panelSize.width - 1.5f * fingerSize.width, panelSize.height + 20 * r);
        finger->setRotation(90);
        bob = Vec2(kBobDistance, 0);
    }
    text->setPosition(panelSize.width / 2, panelSize.height / 2);
    panel->addChild(text);
    panel->addChild(finger);
    // Each bob is a move and its exact opposite, 0.5 seconds together, so the finger does not
    // drift from its place.
    finger->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(kBobTime, bob), engine::MoveBy::create(kBobTime, -bob))));

    panel->setVisible(false);
    panel->runAction(engine::Sequence::create(engine::DelayTime::create(kShowDelay), engine::Show::create()));
    addChild(panel);
    panel_ = panel.get();
    finger_ = finger.get();
    return true;
}
