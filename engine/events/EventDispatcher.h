#pragma once
// Delivers touch, keyboard and custom events to listeners. Order: fixed
// priorities below 0 (lowest first), then node listeners with the node drawn
// on top first, then fixed priorities from 0 up. Listeners added during a
// dispatch join after it; removed ones are never called again.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/events/EventListener.h"

namespace engine {

class Event;
class EventCustom;
class EventListenerCustom;
class EventTouch;
class Node;

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();

    void addEventListenerWithSceneGraphPriority(RefPtr<EventListener> listener, Node* node);
    void addEventListenerWithFixedPriority(RefPtr<EventListener> listener, int fixedPriority);
    // A fixed-priority (1) listener for the named custom event.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);

    void dispatchEvent(Event* event);
    // Every touch a listener holds ends as cancelled (the scene is changing).
    void cancelClaimedTouches();
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // Off: nothing is dispatched at all.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    bool hasEventListener(const std::string& listenerId) const;
    size_t getListenerCount() const { return liveCount_; }

private:
    bool addListener(RefPtr<EventListener> listener);
    // Listeners for one id, in the order they are to be asked.
    std::vector<RefPtr<EventListener>> orderedListeners(const std::string& listenerId) const;
    static bool isActive(const EventListener* listener);
    void dispatchTouch(EventTouch* event);
    // The node's own listeners, or with `recursive` those of every node under it too.
    std::vector<EventListener*> listenersOf(const Node* node, bool recursive) const;
    void forgetNodeOf(EventListener* listener);
    // Closes the holes removals left once they outnumber the listeners.
    void compactIfSparse();

    // In registration order; a removed listener leaves a hole (null) until
    // the next compaction, so removing one costs the same however many there are.
    std::vector<RefPtr<EventListener>> listeners_;
    size_t liveCount_ = 0;
    // Scene-graph listeners by their node: a node's exit, return and removal
    // touch its own listeners, not every listener of the scene.
    std::unordered_map<const Node*, std::vector<EventListener*>> byNode_;
    uint64_t nextOrder_ = 0;
    bool enabled_ = true;
};

}  // namespace engine
