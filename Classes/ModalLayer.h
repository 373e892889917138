#pragma once
// Base of every overlay that blocks the screen beneath it: while on stage it
// claims every touch that reaches it, so only its own menus (drawn above it)
// can be pressed.
#include "engine/core/Layer.h"

class ModalLayer : public engine::Layer {
public:
    static engine::RefPtr<ModalLayer> create();
    bool init() override;

    void onEnter() override;
    void onExit() override;

    // Takes the layer off the screen for good.
    virtual void menuCloseCallBack(engine::Ref* sender);

protected:
    ModalLayer() = default;
    ~ModalLayer() override = default;
};
