/*
 * Builds a button from two sprite frames and darkens the pressed one to 166/255, about 65 percent,
 * so a press shows even when both names are the same.
 */
#include "MatchButton.h"

#include "engine/sprites/Sprite.h"

engine::RefPtr<engine::MenuItemSprite> makeButton(const char* normalFrame, const char* selectedFrame,
                                                  const engine::MenuItem::Callback& callback) {
    auto normal = engine::Sprite::createWithSpriteFrameName(normalFrame);
    auto selected = engine::Sprite::createWithSpriteFrameName(selectedFrame);
    selected->setColor(engine::Color3B(166, 166, 166));
    return engine::MenuItemSprite::create(normal, selected, callback);
}
