#pragma once
// The desktop face of engine::messageBox: a modal layer put on top of the
// running scene, with a dimmed background and a rounded panel holding the
// title, the message and an OK button. It swallows every touch and key while
// shown; a tap that starts and ends on OK closes it (elsewhere does nothing),
// and so do the back, Escape and Enter keys.
#include <string>

#include "engine/core/Layer.h"

namespace engine {

class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Sprite;
class Touch;

class ModalMessageBox : public Layer {
public:
    static constexpr const char* kFontFile = "Basic.ttf";
    // Far above anything a screen uses, so the box covers every layer.
    static constexpr int kZOrder = 100000;

    static RefPtr<ModalMessageBox> create(const std::string& title, const std::string& message);
    bool initWithText(const std::string& title, const std::string& message);

    // Adds a box to the running scene; null (with a log line) when no scene runs.
    static ModalMessageBox* show(const std::string& title, const std::string& message);
    // Makes engine::messageBox show its boxes this way.
    static void install();
    static void uninstall();

    // The OK button's box in world points (for tests and scripted taps).
    Rect getOkButtonWorldRect() const;
    void close();

    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

protected:
    ModalMessageBox() = default;
    ~ModalMessageBox() override;

private:
    // A scene viewed through a camera (the title panned up to the stage
    // select) shifts its children: the box moves with the view, so it is
    // always where the player is looking and its button can be tapped.
    void followView();
    bool isOnButton(Touch* touch) const;
    void setPressed(bool pressed);

    Sprite* button_ = nullptr;
    RefPtr<EventListenerTouchOneByOne> listener_;
    RefPtr<EventListenerKeyboard> keys_;
    bool tracking_ = false;  // the current touch began on OK
    bool pressed_ = false;
    bool closing_ = false;
};

}  // namespace engine
