/*
 * Keeps the registered listeners and delivers touch, keyboard and custom events to them.
 * listeners_ owns them in numbered slots and byNode_ indexes the scene-graph ones by node, so
 * adding and removing must keep both in step. Each event goes to an ordered snapshot that holds
 * references, and a listener's state is checked again right before its turn; call-backs may
 * therefore add, remove or pause listeners while an event is under way. Touches carry state
 * between events: a listener that accepts Began claims the touch and is then sent its later
 * phases.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/core/Node.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/EventTouch.h"

namespace engine {

namespace {

// Numbers nodes in drawing order: children below 0 first, then the node, then the rest.
void numberInDrawOrder(const Node* node, std::unordered_map<const Node*, int>& order, int& next) {
    // Relies on the children being sorted by local z order, since the first loop stops at the
    // first child that is not below 0. Children at -1, 0 and 2 without children of their own give
    // the numbers 0 for the first, 1 for the node, then 2 and 3.
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        numberInDrawOrder(children[i].get(), order, next);
    order[node] = next++;
    for (; i < children.size(); ++i) numberInDrawOrder(children[i].get(), order, next);
}

const Node* rootOf(const Node* node) {
    while (node->getParent()) node = node->getParent();
    return node;
}

// A node counts as its own descendant, so recursive calls cover the node itself as well.
bool isDescendantOf(const Node* node, const Node* ancestor) {
    for (const Node* n = node; n; n = n->getParent()) {
        if (n == ancestor) return true;
    }
    return false;
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

// Both public ways of adding end here, with the priority fields already set. A refused listener is
// left unregistered or as it was, and nothing is added to the lists.
bool EventDispatcher::addListener(RefPtr<EventListener> listener) {
    if (!listener) {
        logWarning("EventDispatcher: null listener");
        return false;
    }
    if (listener->registered_) {
        logWarning("EventDispatcher: listener already registered");
        return false;
    }
    if (!listener->checkAvailable()) {
        logWarning("EventDispatcher: listener has no call-back");
        return false;
    }
    listener->registered_ = true;
    listener->order_ = nextOrder_++;
    listener->slot_ = listeners_.size();
    // The index holds plain pointers; the reference in listeners_ keeps them valid, so a listener
    // has to leave the index before that reference goes.
    if (!listener->fixed_ && listener->node_) byNode_[listener->node_].push_back(listener.get());
    listeners_.emplace_back(std::move(listener));
    ++liveCount_;
    return true;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(RefPtr<EventListener> listener, Node* node) {
    if (!node) {
        logWarning("EventDispatcher: scene-graph listener without a node");
        return;
    }
    // A registered listener must not have its node or priority overwritten: byNode_ still files it
    // under the old node, and removal would look in the wrong place.
    if (!listener || listener->registered_) {
        addListener(listener);  // logs the reason
        return;
    }
    listener->fixed_ = false;
    listener->node_ = node;
    // Pausing a node's listeners only reaches those already registered, so a new one takes over
    // the node's present state.
    listener->paused_ = node->isPaused();
    addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(RefPtr<EventListener> listener, int fixedPriority) {
    if (!listener || listener->registered_) {
        addListener(listener);
        return;
    }
    listener->fixed_ = true;
    listener->fixedPriority_ = fixedPriority;
    listener->node_ = nullptr;
    listener->paused_ = false;
    addListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& eventName, const std::function<void(EventCustom*)>& callback) {
    RefPtr<EventListenerCustom> listener = EventListenerCustom::create(eventName, callback);
    // Priority 1 puts these after the negative fixed priorities and the scene-graph listeners.
    addEventListenerWithFixedPriority(listener, 1);
    // The pointer is borrowed, as the dispatcher holds the reference; it is null when the listener
    // was refused.
    return listener->isRegistered() ? listener.get() : nullptr;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    const size_t slot = listener->slot_;
    // Registered with another dispatcher.
    if (slot >= listeners_.size() || listeners_[slot].get() != listener) return;
    // Emptying the slot may drop the last other reference, so this one keeps the listener alive to
    // the end of the removal.
    RefPtr<EventListener> keep = listeners_[slot];
    // Has to come before node_ is cleared, because the index is searched by it.
    forgetNodeOf(keep.get());
    keep->registered_ = false;
    keep->node_ = nullptr;
    if (keep->type_ == EventListener::Type::TouchOneByOne)
        static_cast<EventListenerTouchOneByOne*>(keep.get())->claimed_.clear();
    // Leaving a hole keeps the slot numbers of all other listeners valid.
    listeners_[slot] = nullptr;
    --liveCount_;
    compactIfSparse();
}

void EventDispatcher::forgetNodeOf(EventListener* listener) {
    if (listener->fixed_ || !listener->node_) return;
    auto found = byNode_.find(listener->node_);
    if (found == byNode_.end()) return;
    std::erase(found->second, listener);
    if (found->second.empty()) byNode_.erase(found);
}

void EventDispatcher::compactIfSparse() {
    const size_t holes = listeners_.size() - liveCount_;
    // Sweeps only when there are at least 64 holes and no fewer holes than live listeners. With 64
    // holes, 36 live listeners lead to a sweep, while 136 do not. The sweep moves entries, so the
    // slots are numbered anew.
    if (holes < 64 || holes < liveCount_) return;
    std::erase(listeners_, nullptr);
    for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->slot_ = i;
}

std::vector<EventListener*> EventDispatcher::listenersOf(const Node* node, bool recursive) const {
    std::vector<EventListener*> found;
    if (!node) return found;
    if (!recursive) {
        auto own = byNode_.find(node);
        if (own != byNode_.end()) found = own->second;
        return found;
    }
    // Walks the nodes that hold listeners and climbs from each towards its root, so the cost does
    // not depend on how many nodes without listeners lie below.
    for (const auto& [holder, listeners] : byNode_) {
        if (isDescendantOf(holder, node)) found.insert(found.end(), listeners.begin(), listeners.end());
    }
    // Registration order, as a scan of every listener would give them.
    std::sort(found.begin(), found.end(),
              [](const EventListener* a, const EventListener* b) { return a->order_ < b->order_; });
    return found;
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    std::vector<RefPtr<EventListener>> doomed;
    for (EventListener* l : listenersOf(node, recursive)) doomed.emplace_back(retained(l));
    for (const auto& l : doomed) removeEventListener(l.get());
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    std::vector<RefPtr<EventListener>> doomed;
    for (const auto& l : listeners_) {
        // The type is compared too, since a custom event's name could equal the id of another kind
        // of listener. Matches are collected first because a removal may compact listeners_ during
        // the loop.
        if (l && l->type_ == EventListener::Type::Custom && l->listenerId_ == eventName) doomed.push_back(l);
    }
    for (const auto& l : doomed) removeEventListener(l.get());
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<RefPtr<EventListener>> all;
    // Emptied before the listeners are let go, so the dispatcher holds none of them by the time
    // their references are dropped.
    all.swap(listeners_);
    byNode_.clear();
    liveCount_ = 0;
    for (const auto& l : all) {
        if (!l) continue;
        l->registered_ = false;
        l->node_ = nullptr;
        if (l->type_ == EventListener::Type::TouchOneByOne)
            static_cast<EventListenerTouchOneByOne*>(l.get())->claimed_.clear();
    }
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    for (EventListener* l : listenersOf(node, recursive)) l->paused_ = true;
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    for (EventListener* l : listenersOf(node, recursive)) l->paused_ = false;
}

// Paused and disabled listeners count as well; only registration matters here.
bool EventDispatcher::hasEventListener(const std::string& listenerId) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [&](const RefPtr<EventListener>& l) { return l && l->listenerId_ == listenerId; });
}

// Asked just before each call and not while the list is built, so a listener paused or removed by
// an earlier call-back is skipped within the same event.
bool EventDispatcher::isActive(const EventListener* listener) {
    if (!listener->registered_ || !listener->enabled_ || listener->paused_) return false;
    if (listener->fixed_) return true;
    return listener->node_ && listener->node_->isRunning();
}

// Fixed priorities below 0 come first, then the scene-graph listeners, then fixed priorities from
// 0 up. With priorities -5 and 1 and one listener on a node, the order is -5, the node's, 1. Equal
// priorities keep their order of registration.
std::vector<RefPtr<EventListener>> EventDispatcher::orderedListeners(const std::string& listenerId) const {
    std::vector<RefPtr<EventListener>> fixedLow, sceneGraph, fixedHigh;
    for (const auto& l : listeners_) {
        if (!l || l->listenerId_ != listenerId) continue;
        if (!l->fixed_)
            sceneGraph.push_back(l);
        else if (l->fixedPriority_ < 0)
            fixedLow.push_back(l);
        else
            fixedHigh.push_back(l);
    }
    auto byPriority = [](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
        if (a->fixedPriority_ != b->fixedPriority_) return a->fixedPriority_ < b->fixedPriority_;
        return a->order_ < b->order_;
    };
    std::sort(fixedLow.begin(), fixedLow.end(), byPriority);
    std::sort(fixedHigh.begin(), fixedHigh.end(), byPriority);

    if (!sceneGraph.empty()) {
        // Number every tree that holds a listener's node, in drawing order.
        std::unordered_map<const Node*, int> drawOrder;
        std::vector<const Node*> roots;
        int next = 0;
        for (const auto& l : sceneGraph) {
            if (!l->node_) continue;
            const Node* root = rootOf(l->node_);
            // Each tree is numbered once. The counter runs on from tree to tree, so a tree met
            // later gets higher numbers and its listeners are asked earlier.
            if (std::find(roots.begin(), roots.end(), root) != roots.end()) continue;
            roots.push_back(root);
            numberInDrawOrder(root, drawOrder, next);
        }
        auto orderOf = [&](const RefPtr<EventListener>& l) {
            auto it = l->node_ ? drawOrder.find(l->node_) : drawOrder.end();
            return it == drawOrder.end() ? -1 : it->second;
        };
        std::sort(sceneGraph.begin(), sceneGraph.end(),
                  [&](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
                      int oa = orderOf(a), ob = orderOf(b);
                      if (oa != ob) return oa > ob;  // drawn last, asked first
                      return a->order_ < b->order_;
                  });
    }

    std::vector<RefPtr<EventListener>> result;
    result.reserve(fixedLow.size() + sceneGraph.size() + fixedHigh.size());
    result.insert(result.end(), fixedLow.begin(), fixedLow.end());
    result.insert(result.end(), sceneGraph.begin(), sceneGraph.end());
    result.insert(result.end(), fixedHigh.begin(), fixedHigh.end());
    return result;
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!enabled_ || !event) return;
    switch (event->getType()) {
        case Event::Type::Touch:
            dispatchTouch(static_cast<EventTouch*>(event));
            return;
        case Event::Type::Keyboard: {
            auto* key = static_cast<EventKeyboard*>(event);
            // The returned list is a copy: listeners added by a call-back wait for the next event,
            // and removed ones stay alive until the loop ends.
            for (const auto& l : orderedListeners(EventListenerKeyboard::LISTENER_ID)) {
                if (event->isStopped()) break;
                if (!isActive(l.get())) continue;
                auto* kl = static_cast<EventListenerKeyboard*>(l.get());
                event->setCurrentTarget(kl->getAssociatedNode());
                auto& fn = key->isPressed() ? kl->onKeyPressed : kl->onKeyReleased;
                if (fn) {
                    // Called through a copy, so a call-back that replaces its own handler does not
                    // destroy the function it is running in.
                    auto cb = fn;
                    cb(key->getKeyCode(), event);
                }
            }
            event->setCurrentTarget(nullptr);
            return;
        }
        case Event::Type::Custom: {
            auto* custom = static_cast<EventCustom*>(event);
            for (const auto& l : orderedListeners(custom->getEventName())) {
                if (event->isStopped()) break;
                // Listeners are looked up by name alone, so the type has to be checked before the
                // cast below.
                if (l->type_ != EventListener::Type::Custom || !isActive(l.get())) continue;
                auto* cl = static_cast<EventListenerCustom*>(l.get());
                event->setCurrentTarget(cl->getAssociatedNode());
                auto cb = cl->onCustomEvent;  // the call-back may remove its own listener
                if (cb) cb(custom);
            }
            event->setCurrentTarget(nullptr);
            return;
        }
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // The event lives on the stack for this one dispatch; a listener must not keep a pointer to
    // it.
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

// Unlike a normal dispatch this does not ask isActive, so paused and disabled listeners also hear
// that their touches are cancelled.
void EventDispatcher::cancelClaimedTouches() {
    for (const auto& l : orderedListeners(EventListenerTouchOneByOne::LISTENER_ID)) {
        auto* tl = static_cast<EventListenerTouchOneByOne*>(l.get());
        std::vector<Touch*> claimed;
        // Claims are taken away before the call-backs run, so these find the listener without them
        // and cannot disturb the loop. Should one call-back remove the listener, the remaining
        // touches are dropped without a call.
        claimed.swap(tl->claimed_);
        for (Touch* touch : claimed) {
            EventTouch cancel(EventTouch::EventCode::Cancelled, touch);
            cancel.setCurrentTarget(tl->getAssociatedNode());
            auto cb = tl->onTouchCancelled;
            if (cb && tl->isRegistered()) cb(touch, &cancel);
        }
    }
}

// Began is offered down the list and claimed by listeners that answer true; Moved, Ended and
// Cancelled go only to those claimers. A swallowing listener ends the walk once it has taken its
// turn.
void EventDispatcher::dispatchTouch(EventTouch* event) {
    Touch* touch = event->getTouch();
    if (!touch) return;
    auto code = event->getEventCode();
    for (const auto& l : orderedListeners(EventListenerTouchOneByOne::LISTENER_ID)) {
        if (event->isStopped()) break;
        auto* tl = static_cast<EventListenerTouchOneByOne*>(l.get());
        auto claimed = std::find(tl->claimed_.begin(), tl->claimed_.end(), touch);
        bool isClaimer = claimed != tl->claimed_.end();
        // An inactive claimer keeps its claim through Moved, so if it becomes active before the
        // touch ends it goes on receiving it.
        if (!isActive(tl)) {
            // A claimer that went away (paused, removed from the stage) loses the touch.
            if (isClaimer &&
                (code == EventTouch::EventCode::Ended || code == EventTouch::EventCode::Cancelled))
                tl->claimed_.erase(claimed);
            continue;
        }
        event->setCurrentTarget(tl->getAssociatedNode());
        if (code == EventTouch::EventCode::Began) {
            auto began = tl->onTouchBegan;
            if (!began || !began(touch, event)) continue;
            // The call-back may have removed its own listener, and removal clears the claims;
            // adding one now would leave a stale touch on an unregistered listener.
            if (tl->isRegistered()) tl->claimed_.push_back(touch);
            if (tl->swallow_) break;
            continue;
        }
        if (!isClaimer) continue;
        std::function<void(Touch*, Event*)> cb;
        if (code == EventTouch::EventCode::Moved) {
            cb = tl->onTouchMoved;
        } else {
            // Erased before the call-back runs, since that may change claimed_ and make the
            // iterator invalid.
            tl->claimed_.erase(claimed);
            cb = code == EventTouch::EventCode::Ended ? tl->onTouchEnded : tl->onTouchCancelled;
        }
        if (cb) cb(touch, event);
        if (tl->swallow_) break;
    }
    event->setCurrentTarget(nullptr);
}

}  // namespace engine
