#pragma once
// An outfield fielder of a pitcher's team, idling in two frames for ever.
#include "engine/sprites/Sprite.h"

class OutfieldSprite : public engine::Sprite {
public:
    // Null when the fielder's first frame is not in the loaded sheets.
    static engine::RefPtr<OutfieldSprite> createWithType(int type);
    virtual bool initWithType(int type);

protected:
    OutfieldSprite() = default;
    ~OutfieldSprite() override = default;
};
