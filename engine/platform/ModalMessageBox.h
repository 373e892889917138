#pragma once
// The face of engine::messageBox: a modal layer put on top of the running
// scene, with a dimmed background and a rounded panel holding the title, the
// message and an OK button, in the look the game gives it (setStyle). It
// swallows every touch and key while shown; a tap that starts and ends on OK
// closes it (elsewhere does nothing), and so do the back, Escape and Enter
// keys. One box is up at a time: a box raised while another is up waits for it.
#include <string>

#include "engine/base/Color.h"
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

    // How the box looks. The defaults are plain; a game sets its own panels' look.
    struct Style {
        std::string fontFile = kFontFile;
        Color4B dim{0, 0, 0, 140};
        Color4B panelTop{250, 248, 240, 255};
        Color4B panelBottom{250, 248, 240, 255};
        Color4B outline{0, 0, 0, 0};
        float outlineWidth = 0;
        float cornerRadius = 12;
        // A lighter line just inside the outline, as on a raised panel.
        Color4B innerLine{0, 0, 0, 0};
        Color3B text{40, 40, 48};
        Color3B titleText{40, 40, 48};
        // The title lettered with an outline of this colour when its width is above 0.
        Color3B titleOutline{0, 0, 0};
        float titleOutlineWidth = 0;
        // A sprite frame with the OK button drawn in it; empty (or missing) draws a plain one.
        std::string buttonFrame;
        Color4B button{52, 120, 210, 255};
    };
    static void setStyle(const Style& style);
    static const Style& getStyle();

    static RefPtr<ModalMessageBox> create(const std::string& title, const std::string& message);
    bool initWithText(const std::string& title, const std::string& message);

    // Adds a box to the running scene; null (with a log line) when no scene runs.
    static ModalMessageBox* show(const std::string& title, const std::string& message);
    // Shows the box now, or after the boxes already up or waiting.
    static void present(const std::string& title, const std::string& message);
    // The box on screen, or null.
    static ModalMessageBox* current();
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
    // The next waiting box, or none: the presenter is idle.
    static void showNext();

    Sprite* button_ = nullptr;
    RefPtr<EventListenerTouchOneByOne> listener_;
    RefPtr<EventListenerKeyboard> keys_;
    bool tracking_ = false;  // the current touch began on OK
    bool pressed_ = false;
    bool closing_ = false;
};

}  // namespace engine
