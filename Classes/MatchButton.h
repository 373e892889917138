#pragma once
// A sprite button of the match screens: the selected frame shows tinted grey.
#include "engine/ui/MenuItemSprite.h"

engine::RefPtr<engine::MenuItemSprite> makeButton(const char* normalFrame, const char* selectedFrame,
                                                  const engine::MenuItem::Callback& callback);
