/*
 * Ties one callback to one event name. The name goes to the EventListener base at construction,
 * create stores the callback, and checkAvailable tells whether there is one to call.
 */
#pragma once
// Receives the custom events of one name.
#include <functional>
#include <string>

#include "engine/events/EventListener.h"

namespace engine {

class EventCustom;

class EventListenerCustom : public EventListener {
public:
    static RefPtr<EventListenerCustom> create(const std::string& eventName,
                                              const std::function<void(EventCustom*)>& callback);

    bool checkAvailable() const override { return static_cast<bool>(onCustomEvent); }

    std::function<void(EventCustom*)> onCustomEvent;

private:
    explicit EventListenerCustom(const std::string& name) : EventListener(Type::Custom, name) {}
};

}  // namespace engine
