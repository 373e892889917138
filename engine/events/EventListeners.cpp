// The small creation functions of the three listener kinds.
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"

namespace engine {

RefPtr<EventListenerTouchOneByOne> EventListenerTouchOneByOne::create() {
    return RefPtr<EventListenerTouchOneByOne>(new EventListenerTouchOneByOne());
}

RefPtr<EventListenerCustom> EventListenerCustom::create(const std::string& eventName,
                                                        const std::function<void(EventCustom*)>& callback) {
    RefPtr<EventListenerCustom> listener(new EventListenerCustom(eventName));
    listener->onCustomEvent = callback;
    return listener;
}

RefPtr<EventListenerKeyboard> EventListenerKeyboard::create() {
    return RefPtr<EventListenerKeyboard>(new EventListenerKeyboard());
}

}  // namespace engine
