#pragma once
// Base of the event listeners. A listener is either tied to a node (asked in
// drawing order, top first, and only while the node runs and is not paused)
// or has a fixed priority.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/RefPtr.h"

namespace engine {

class Event;
class EventDispatcher;
class Node;

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard, Custom };

    Type getType() const { return type_; }
    // Touch listeners share one id, custom listeners use the event name.
    const std::string& getListenerId() const { return listenerId_; }
    // A disabled listener is skipped but stays registered.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isPaused() const { return paused_; }
    bool isRegistered() const { return registered_; }
    Node* getAssociatedNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    virtual bool checkAvailable() const = 0;

protected:
    EventListener(Type type, std::string listenerId) : type_(type), listenerId_(std::move(listenerId)) {}

private:
    friend class EventDispatcher;

    Type type_;
    std::string listenerId_;
    bool enabled_ = true;
    bool paused_ = false;
    bool registered_ = false;
    bool fixed_ = false;
    int fixedPriority_ = 0;
    Node* node_ = nullptr;  // not owned; the node removes its listeners when it goes
    uint64_t order_ = 0;    // order of registration, for ties
    size_t slot_ = 0;       // where the dispatcher keeps it, while registered
};

}  // namespace engine
