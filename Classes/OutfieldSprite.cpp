/*
 * Shows the first frame of the given fielder type and then loops over two frames, half a second
 * each.
 */
#include "OutfieldSprite.h"

#include <cstdio>

#include "Utils/AnimateCreator.h"
#include "engine/actions/Repeat.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/Texture2D.h"

using engine::RefPtr;

RefPtr<OutfieldSprite> OutfieldSprite::createWithType(int type) {
    RefPtr<OutfieldSprite> sprite = retained(new OutfieldSprite());
    if (!sprite->initWithType(type)) return nullptr;
    return sprite;
}

bool OutfieldSprite::initWithType(int type) {
    char first[64];
    snprintf(first, sizeof first, "main_enemy_%d_outfield_1.png", type);
    if (!initWithSpriteFrameName(first)) return false;
    // Fill in the id first and leave the frame number's "%d" for the animation.
    char pattern[64];
    // For type 3 this gives main_enemy_3_outfield_%d.png.
    snprintf(pattern, sizeof pattern, "main_enemy_%d_outfield_%s.png", type, "%d");
    RefPtr<engine::Animate> idle = AnimateCreator::createAnimate(pattern, 1, 2, 0.5f);
    // The animation is optional: without it the fielder still counts as created and stands on its
    // first frame.
    if (idle) runAction(engine::RepeatForever::create(idle));
    return true;
}
