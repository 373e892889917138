#pragma once
// A key going down or up. The phone's back key and the desktop's Escape key
// are both reported.
#include "engine/events/Event.h"

namespace engine {

class EventKeyboard : public Event {
public:
    enum class KeyCode { KEY_NONE, KEY_BACK, KEY_ESCAPE, KEY_MENU, KEY_SPACE, KEY_ENTER };

    EventKeyboard(KeyCode code, bool pressed) : Event(Type::Keyboard), code_(code), pressed_(pressed) {}

    KeyCode getKeyCode() const { return code_; }
    bool isPressed() const { return pressed_; }
    // A screen that has no use for the back key says so, and the host does
    // what its platform does with an unused back key (a phone leaves the app).
    void leaveToHost() { leftToHost_ = true; }
    bool isLeftToHost() const { return leftToHost_; }

private:
    KeyCode code_;
    bool pressed_;
    bool leftToHost_ = false;
};

}  // namespace engine
