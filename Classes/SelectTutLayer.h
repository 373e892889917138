#pragma once
// Hint over the stage select screen: a speech panel with a text picture and
// a bobbing finger. Type 1 points at the save button, type 2 at the item switches.
#include "engine/core/Layer.h"

namespace engine {
class Sprite;
}  // namespace engine

class SelectTutLayer : public engine::Layer {
public:
    static constexpr int kSaveHint = 1;
    static constexpr int kItemHint = 2;

    // Any other type gives an empty, invisible layer.
    static engine::RefPtr<SelectTutLayer> createWithType(int type);
    virtual bool initWithType(int type);

    int getType() const { return type_; }
    // Null for an unknown type.
    engine::Sprite* getPanel() const { return panel_; }
    engine::Sprite* getFinger() const { return finger_; }

protected:
    SelectTutLayer() = default;
    ~SelectTutLayer() override = default;

private:
    int type_ = 0;
    // Children of this layer; the scene graph owns them.
    engine::Sprite* panel_ = nullptr;
    engine::Sprite* finger_ = nullptr;
};
