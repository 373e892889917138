#pragma once
// The item chance: three closed boxes; the one the player opens adds a power
// or a slow item to the stock, then the overlay takes itself away. The match
// draws and stores the item when it spends the gems (createWithAward), so the
// boxes only show it; a layer made by create() draws when a box is opened.
#include "ModalLayer.h"
#include "engine/base/Geometry.h"

namespace engine {
class Menu;
class Sprite;
}  // namespace engine

class SelectItemLayer : public ModalLayer {
public:
    static constexpr int kBoxMenuTag = 2;
    // How long the boxes wait before they can be opened.
    static constexpr float kChooseDelay = 1.75f;
    // From the tap to the result text, and from there to the overlay's removal.
    static constexpr float kResultDelay = 0.675f;
    static constexpr float kResultShowTime = 1.5f;

    static engine::RefPtr<SelectItemLayer> create();
    // The item is already in the stock: power when `power`, else slow.
    static engine::RefPtr<SelectItemLayer> createWithAward(bool power);
    // Draws an item (the first ever is power), adds it to the stock; answers true for power.
    static bool awardChanceItem();
    bool init() override;

    void itemTouched(engine::Ref* sender);

    virtual bool getIsPowerAwarded() const { return powerAwarded_; }
    virtual void setIsPowerAwarded(bool powerAwarded) { powerAwarded_ = powerAwarded; }

    engine::Menu* getBoxMenu() const { return boxMenu_; }
    engine::Sprite* getMessage() const { return message_; }

protected:
    SelectItemLayer() = default;
    ~SelectItemLayer() override = default;

private:
    engine::Size winSize_;
    bool powerAwarded_ = true;
    bool opened_ = false;
    bool awardStored_ = false;
    // Children of this layer; the scene graph owns them.
    engine::Sprite* message_ = nullptr;
    engine::Menu* boxMenu_ = nullptr;
};
