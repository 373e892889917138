// The small creation functions of the three listener kinds.
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"

namespace engine {

// The new listener has no callbacks yet: checkAvailable answers false until onTouchBegan is
// assigned.
RefPtr<EventListenerTouchOneByOne> EventListenerTouchOneByOne::create() {
    return retained(new EventListenerTouchOneByOne());
}

RefPtr<EventListenerCustom> EventListenerCustom::create(const std::string& eventName,
                                                        const std::function<void(EventCustom*)>& callback) {
    RefPtr<EventListenerCustom> listener = retained(new EventListenerCustom(eventName));
    // An empty callback is accepted here and makes checkAvailable answer false.
    listener->onCustomEvent = callback;
    return listener;
}

// Either key callback, assigned afterwards, is enough to make checkAvailable answer true.
RefPtr<EventListenerKeyboard> EventListenerKeyboard::create() {
    return retained(new EventListenerKeyboard());
}

}  // namespace engine
