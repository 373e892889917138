#pragma once
// A touch phase for one touch, sent to one-by-one touch listeners.
#include "engine/events/Event.h"
#include "engine/events/Touch.h"

namespace engine {

class EventTouch : public Event {
public:
    enum class EventCode { Began, Moved, Ended, Cancelled };

    EventTouch(EventCode code, Touch* touch) : Event(Type::Touch), code_(code), touch_(touch) {}

    EventCode getEventCode() const { return code_; }
    Touch* getTouch() const { return touch_; }

private:
    EventCode code_;
    Touch* touch_;  // the view keeps the touch alive while it is down
};

}  // namespace engine
