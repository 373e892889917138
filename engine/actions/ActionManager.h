#pragma once
// Steps every running action once per frame, per target, in the order they
// were added. Safe against actions added or removed while stepping.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();

    // The action starts on the target now and makes its first step in the next update.
    void addAction(RefPtr<Action> action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    // Drops a dying node's actions without stopping them: stop() may touch the
    // target, which is already half destroyed.
    void forgetTarget(Node* target);

    // Marks the start of a frame (the director calls it, paused or not).
    // Actions added before it step in this frame's update; actions added
    // during the frame (in a task, a schedule or another action) wait for the next.
    void beginFrame() { ++frame_; }
    void update(float dt);

private:
    struct Element;
    Element* findElement(const Node* target) const;
    void deleteElementIfEmpty(const Node* target);
    // Emptied slots stay until they are half the list, then go in one sweep.
    void compactOrderIfSparse();
    bool removeActionOf(Action* action, const Node* target);
    void removeEntryAt(Element* element, size_t index, bool callStop);

    // One frame's snapshot of what to step; kept between frames, so a frame
    // makes no allocation of a size that makes malloc sweep its small free blocks.
    struct Step;
    std::vector<Step> steps_;
    bool stepping_ = false;
    std::vector<const Node*> targetOrder_;  // null where a target has gone
    size_t emptySlots_ = 0;
    std::unordered_map<const Node*, Element*> targets_;
    uint64_t frame_ = 0;  // counts frames begun
    uint64_t nextId_ = 1;
};

}  // namespace engine
