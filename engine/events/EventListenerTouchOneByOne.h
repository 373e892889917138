#pragma once
// Touches one at a time: the listener whose onTouchBegan answers true claims
// the touch and alone receives its moves, end or cancel. With swallowing on,
// a claimed touch is not offered to the listeners below.
#include <functional>
#include <vector>

#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"

namespace engine {

class Touch;

class EventListenerTouchOneByOne : public EventListener {
public:
    static constexpr const char* LISTENER_ID = "__touch_one_by_one";

    static RefPtr<EventListenerTouchOneByOne> create();

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }
    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne, LISTENER_ID) {}

    bool swallow_ = false;
    std::vector<Touch*> claimed_;
};

}  // namespace engine
