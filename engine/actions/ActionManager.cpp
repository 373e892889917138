/*
 * Steps the actions of many nodes from one place. Each node with actions has an Element, found
 * through targets_, while targetOrder_ keeps the nodes in the order they arrived. update copies
 * the due entries into a list of Steps and works through that, so additions and removals made on
 * the way do not disturb its loop. Stepping or stopping an action can call back into the manager,
 * so an Element is looked up again after either.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/core/Node.h"

namespace engine {

struct ActionManager::Element {
    struct Entry {
        RefPtr<Action> action;
        // Names one adding, not the action: an action removed and added again gets a new id, so a
        // Step taken before no longer matches it.
        uint64_t id;
        uint64_t addedInFrame;
    };
    const Node* target = nullptr;
    size_t slot = 0;  // its place in targetOrder_
    bool paused = false;
    std::vector<Entry> entries;
};

// The reference keeps an action alive through its own removal in mid-step. The target may be
// destroyed by then and serves just as a lookup key; id tells the entries of a new node at the
// same address apart.
struct ActionManager::Step {
    const Node* target;
    RefPtr<Action> action;
    uint64_t id;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Element* ActionManager::findElement(const Node* target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? nullptr : it->second;
}

void ActionManager::deleteElementIfEmpty(const Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end() || !it->second->entries.empty()) return;
    // The slot is left empty and swept later: erasing in the middle would make
    // finishing every node's last action cost as much as all the targets.
    targetOrder_[it->second->slot] = nullptr;
    ++emptySlots_;
    delete it->second;
    targets_.erase(it);
    compactOrderIfSparse();
}

void ActionManager::compactOrderIfSparse() {
    // Sweeps once at least 32 slots and half the list are empty: 40 empty of 100 stay (80 < 100),
    // 50 of 100 go. That spreads the linear cost over many removals.
    if (emptySlots_ < 32 || emptySlots_ * 2 < targetOrder_.size()) return;
    std::erase(targetOrder_, nullptr);
    for (size_t i = 0; i < targetOrder_.size(); ++i) targets_.at(targetOrder_[i])->slot = i;
    emptySlots_ = 0;
}

void ActionManager::addAction(RefPtr<Action> action, Node* target, bool paused) {
    if (!action || !target) {
        logWarning("ActionManager::addAction: null %s", action ? "target" : "action");
        return;
    }
    // The paused argument counts just for a node without an Element; one that is already here
    // keeps its own flag.
    Element* element = findElement(target);
    if (!element) {
        element = new Element();
        element->target = target;
        element->paused = paused;
        element->slot = targetOrder_.size();
        targets_[target] = element;
        targetOrder_.push_back(target);
    }
    // Listed before it starts, so a call back into the manager from startWithTarget already finds
    // it.
    element->entries.push_back({action, nextId_++, frame_});
    action->startWithTarget(target);
}

void ActionManager::removeEntryAt(Element* element, size_t index, bool callStop) {
    // Held here because the erase may drop the last other reference. The entry leaves the list
    // before stop() runs, so a removal called from inside stop() does not find it again.
    RefPtr<Action> action = element->entries[index].action;
    element->entries.erase(element->entries.begin() + static_cast<std::ptrdiff_t>(index));
    if (callStop) {
        action->stop();
    } else {
        action->detachTarget();
    }
}

void ActionManager::removeAllActions() {
    std::vector<const Node*> targets = targetOrder_;
    for (const Node* t : targets) {
        if (t) removeAllActionsFromTarget(const_cast<Node*>(t));
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    // Stopping can start or stop other actions; take one at a time.
    while (Element* element = findElement(target)) {
        if (element->entries.empty()) break;
        removeEntryAt(element, element->entries.size() - 1, true);
    }
    deleteElementIfEmpty(target);
}

void ActionManager::forgetTarget(Node* target) {
    while (Element* element = findElement(target)) {
        if (element->entries.empty()) break;
        removeEntryAt(element, element->entries.size() - 1, false);
    }
    deleteElementIfEmpty(target);
}

bool ActionManager::removeActionOf(Action* action, const Node* target) {
    Element* element = findElement(target);
    if (!element) return false;
    for (size_t i = 0; i < element->entries.size(); ++i) {
        if (element->entries[i].action.get() == action) {
            removeEntryAt(element, i, true);
            deleteElementIfEmpty(target);
            return true;
        }
    }
    return false;
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // An action runs on the target it was started with; look there before searching everywhere.
    if (removeActionOf(action, action->getOriginalTarget())) return;
    // Reached, for example, when an action added to A and then to B is removed twice: its original
    // target is B, so the entry on A turns up only in this search.
    std::vector<const Node*> targets = targetOrder_;
    for (const Node* t : targets) {
        if (t && removeActionOf(action, t)) return;
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = findElement(target);
    // Untagged actions carry INVALID_TAG, so accepting it would remove the first of them.
    if (!element || tag == Action::INVALID_TAG) return;
    for (size_t i = 0; i < element->entries.size(); ++i) {
        if (element->entries[i].action->getTag() == tag) {
            removeEntryAt(element, i, true);
            break;
        }
    }
    deleteElementIfEmpty(target);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    if (tag == Action::INVALID_TAG) return;
    // Each round looks up afresh, because stop() may have changed or deleted the Element; a
    // matching action that stop() adds goes too.
    for (;;) {
        Element* element = findElement(target);
        if (!element) return;
        auto it = std::find_if(element->entries.begin(), element->entries.end(),
                               [tag](const Element::Entry& e) { return e.action->getTag() == tag; });
        if (it == element->entries.end()) break;
        removeEntryAt(element, static_cast<size_t>(it - element->entries.begin()), true);
    }
    deleteElementIfEmpty(target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* element = findElement(target);
    if (!element || tag == Action::INVALID_TAG) return nullptr;
    for (const auto& e : element->entries) {
        if (e.action->getTag() == tag) return e.action.get();
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* element = findElement(target);
    return element ? element->entries.size() : 0;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t count = 0;
    for (const auto& kv : targets_) count += kv.second->entries.size();
    return count;
}

// The flag lives in the Element: pausing a node without actions leaves no trace, and the flag is
// lost with the last action.
void ActionManager::pauseTarget(Node* target) {
    if (Element* element = findElement(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = findElement(target)) element->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* element = findElement(target);
    return element && element->paused;
}

void ActionManager::update(float dt) {
    // Actions may add, remove or finish actions, or destroy their nodes, while
    // stepping; work from a snapshot and look every entry up again before use.
    // A step that runs update() again (a nested director frame) works on its own list.
    std::vector<Step> nested;
    // The outermost call reuses steps_ and its memory; a nested one clearing it would pull the
    // list from under the outer loop.
    std::vector<Step>& steps = stepping_ ? nested : steps_;
    const bool outer = !stepping_;
    stepping_ = true;
    steps.clear();
    for (const Node* t : targetOrder_) {
        if (!t) continue;
        Element* element = findElement(t);
        if (element->paused) continue;
        for (const auto& e : element->entries) {
            // An action added while frame_ is 7 is left out until frame_ is 8, so one started
            // during a step waits for a later frame.
            if (e.addedInFrame < frame_) steps.push_back({t, e.action, e.id});
        }
    }
    for (const Step& s : steps) {
        Element* element = findElement(s.target);
        if (!element || element->paused) continue;
        auto alive = [&] {
            return std::find_if(element->entries.begin(), element->entries.end(),
                                [&](const Element::Entry& e) { return e.id == s.id; });
        };
        if (alive() == element->entries.end()) continue;
        s.action->step(dt);
        if (!s.action->isDone()) continue;
        element = findElement(s.target);
        if (!element) continue;
        auto it = alive();
        if (it == element->entries.end()) continue;
        removeEntryAt(element, static_cast<size_t>(it - element->entries.begin()), true);
        deleteElementIfEmpty(s.target);
    }
    // The actions' references go now, not at the next frame.
    steps.clear();
    // Lowered by a nested call, the flag would let the next nested one take steps_ while the outer
    // loop still walks it.
    if (outer) stepping_ = false;
}

}  // namespace engine
