#pragma once
// Finds the buttons a player could press on screen (enabled items of enabled
// menus, visible, inside the window) by the picture they show, and presses
// one once it has stood still long enough to be read.
#include <string>
#include <vector>

#include "Autoplay/TapOutput.h"
#include "engine/base/Geometry.h"

namespace engine {
class MenuItem;
class Node;
class Sprite;
}  // namespace engine

class ScreenBot {
public:
    struct Button {
        engine::MenuItem* item = nullptr;
        std::string frame;
        engine::Vec2 centre;
        bool pressable = false;  // enabled, in an enabled menu
    };

    static constexpr int kSteadyFrames = 20;
    static constexpr int kAfterPressFrames = 30;

    explicit ScreenBot(TapOutput taps) : taps_(std::move(taps)) {}

    // Every on-screen, visible button under root showing one of the frames.
    static std::vector<Button> buttons(engine::Node* root, const std::vector<std::string>& frames);
    static const Button* find(const std::vector<Button>& all, const std::string& frame,
                              bool pressableOnly = true);
    // A visible sprite showing the frame under root, or null.
    static engine::Sprite* visibleSprite(engine::Node* root, const std::string& frame);
    static engine::Vec2 centreOf(const engine::Node* node);

    // Offers the button the player wants this frame (or none); answers true
    // on the frame it is pressed.
    bool want(const Button* button);
    void pressAt(engine::Vec2 point);

private:
    TapOutput taps_;
    std::string lastFrame_;
    engine::Vec2 lastCentre_;
    int steady_ = 0;
    int cooldown_ = 0;
};
