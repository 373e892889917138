/*
 * Offers key events to either or both of two callbacks, which the owner assigns after create under
 * one fixed listener ID.
 */
#pragma once
// Receives key presses and releases (the back key above all).
#include <functional>

#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListener.h"

namespace engine {

class EventListenerKeyboard : public EventListener {
public:
    static constexpr const char* LISTENER_ID = "__keyboard";

    static RefPtr<EventListenerKeyboard> create();

    // One callback is enough, so the other may be empty, and calling an empty std::function
    // throws.
    bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }

    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::Keyboard, LISTENER_ID) {}
};

}  // namespace engine
