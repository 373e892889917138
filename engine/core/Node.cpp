/*
 * Keeps a tree of nodes in which each parent holds references to its children and each child
 * points back without owning. Adding a child links it, hands down cascading colour and opacity,
 * then enters it if the parent is running; removal runs exit call-backs, optional cleanup and
 * unlinking. Sorting is put off: changes mark the child list dirty or leave null slots, and the
 * next sorted look or visit repairs it. Actions, schedules and listeners live in the director's
 * managers, keyed by node, and follow the node's pause and resume. Drawing passes world transforms
 * down the tree, while conversions climb it through the parents.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <atomic>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

namespace {
std::atomic<int64_t> liveNodes{0};
// One counter serves all parents, as only comparisons within one child list matter. Both addChild
// and reorderChild draw from it, so siblings never tie.
uint64_t nextOrderOfArrival = 1;

// These three lookups never create a director, so a node that outlives it can still be destroyed;
// callers take null as nothing to do.
Scheduler* scheduler() {
    Director* d = Director::getInstanceIfCreated();
    return d ? d->getScheduler() : nullptr;
}
ActionManager* actionManager() {
    Director* d = Director::getInstanceIfCreated();
    return d ? d->getActionManager() : nullptr;
}
EventDispatcher* eventDispatcher() {
    Director* d = Director::getInstanceIfCreated();
    return d ? d->getEventDispatcher() : nullptr;
}
}  // namespace

Node::Node() { ++liveNodes; }

Node::~Node() {
    // Someone else may still hold a child after its parent has gone, so its borrowed parent
    // pointer has to be cleared. Null entries are slots of removed children not swept yet.
    for (auto& child : children_) {
        if (child) child->parent_ = nullptr;
    }
    // A node dropped without cleanup must not leave call-backs pointing at it.
    if (Scheduler* s = scheduler()) s->unscheduleAllForTarget(this);
    if (ActionManager* am = actionManager()) am->forgetTarget(this);
    if (EventDispatcher* ed = eventDispatcher()) ed->removeEventListenersForTarget(this);
    --liveNodes;
}

int64_t Node::liveNodeCount() { return liveNodes.load(); }

RefPtr<Node> Node::create() { return makeInitialized<Node>(); }

bool Node::init() { return true; }

// --- children -----------------------------------------------------------------

void Node::addChild(RefPtr<Node> child) {
    addChild(child, child ? child->localZOrder_ : 0, child ? child->tag_ : INVALID_TAG);
}

void Node::addChild(RefPtr<Node> child, int localZOrder) {
    addChild(child, localZOrder, child ? child->tag_ : INVALID_TAG);
}

// A refused child is left unchanged. Links, tag and displayed colours are set before onEnter, so
// the child's call-back can already rely on them.
void Node::addChild(RefPtr<Node> child, int localZOrder, int tag) {
    if (!child) {
        logWarning("Node::addChild: null child");
        return;
    }
    if (child->parent_) {
        logWarning("Node::addChild: child already has a parent");
        return;
    }
    if (child == this) {
        logWarning("Node::addChild: a node cannot be its own child");
        return;
    }
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->tag_ = tag;
    child->orderOfArrival_ = nextOrderOfArrival++;
    // Arrival only grows: a child at or above the last one's z is already in place.
    if (!children_.empty() && (!children_.back() || localZOrder < children_.back()->localZOrder_))
        childrenDirty_ = true;
    // Null slots count here, so this is the child's real position until the next sweep or sort
    // renumbers it.
    child->indexInParent_ = children_.size();
    children_.emplace_back(child);

    if (cascadeColorEnabled_) child->updateDisplayedColor(displayedColor_);
    if (cascadeOpacityEnabled_) child->updateDisplayedOpacity(displayedOpacity_);

    if (running_) {
        child->onEnter();
        // A child added while this node is still entering gets its finish with the rest.
        if (transitionFinished_) child->onEnterTransitionDidFinish();
    }
}

// Untagged children all carry INVALID_TAG, so it matches none. Among duplicate tags the first in
// drawing order wins: lowest z, then earliest arrival.
Node* Node::getChildByTag(int tag) const {
    if (tag == INVALID_TAG) return nullptr;
    sortChildrenIfNeeded();
    for (const auto& child : children_) {
        if (child->tag_ == tag) return child.get();
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    // This also sweeps null slots, which is why the loop can dereference each child unchecked.
    sortChildrenIfNeeded();
    for (const auto& child : children_) {
        if (child->name_ == name) return child.get();
    }
    return nullptr;
}

// The reference is to the live list, not a copy: adding or removing children while looping over it
// changes it underfoot, and a removal leaves a null entry until the next sweep.
const std::vector<RefPtr<Node>>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_ && childHoles_ == 0) return;
    // Null slots must go before the sort, whose comparison dereferences both sides.
    if (childHoles_ > 0) std::erase(children_, nullptr);
    if (childrenDirty_) {
        // std::sort is not stable, but the unique arrival numbers settle equal z. Children with z
        // 0, 2, 0 and arrivals 5, 6, 7 end in arrival order 5, 7, 6.
        std::sort(children_.begin(), children_.end(), [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
            if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
            return a->orderOfArrival_ < b->orderOfArrival_;
        });
    }
    // Both the sweep and the sort move children, so each index hint is written afresh.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->indexInParent_ = i;
    childrenDirty_ = false;
    childHoles_ = 0;
}

// The hint makes the usual lookup constant time; a stale one fails the pointer comparison and
// falls back to a linear search.
size_t Node::slotOfChild(const Node* child) const {
    if (child->indexInParent_ < children_.size() && children_[child->indexInParent_].get() == child)
        return child->indexInParent_;
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const RefPtr<Node>& c) { return c.get() == child; });
    return static_cast<size_t>(it - children_.begin());
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    if (slotOfChild(child) == children_.size()) return;
    RefPtr<Node> keep = retained(child);  // exit call-backs run before the last reference may go
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, actions and schedules stay registered, paused by onExit if the parent was
    // running, and go on when the node next enters.
    if (cleanup) child->cleanup();
    // The exit call-backs may have reordered the children. The slot is emptied,
    // not erased, and swept on the next look at the children: removing many
    // children one by one then costs each the same, however many there are.
    const size_t slot = slotOfChild(child);
    // If a call-back already took the child out, no slot is found; counting a hole anyway would
    // make getChildrenCount too small.
    if (slot < children_.size()) {
        children_[slot] = nullptr;
        ++childHoles_;
    }
    child->parent_ = nullptr;
    // With no parent to multiply by, the child goes back to showing its own colour and opacity.
    if (cascadeColorEnabled_) child->updateDisplayedColor(Color3B::white());
    if (cascadeOpacityEnabled_) child->updateDisplayedOpacity(255);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    } else {
        logWarning("Node::removeChildByTag: no child with tag %d", tag);
    }
}

void Node::removeAllChildren(bool cleanup) {
    // Removal writes to children_ and call-backs may change it, so the loop runs over a copy.
    // removeChild ignores null entries and children that have already left.
    std::vector<RefPtr<Node>> old = children_;
    for (const auto& child : old) removeChild(child.get(), cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent may hold the last reference, so this node can be destroyed by the time the call
    // returns.
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    child->localZOrder_ = localZOrder;
    // A fresh arrival number puts the child after siblings of equal z, even when its z is
    // unchanged: with A and B both at 0, reordering A to 0 gives B, A.
    child->orderOfArrival_ = nextOrderOfArrival++;
    childrenDirty_ = true;
}

void Node::setLocalZOrder(int z) {
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

// --- transform ----------------------------------------------------------------

void Node::setPosition(const Vec2& position) { position_ = position; }

void Node::setAnchorPoint(const Vec2& anchor) { anchorPoint_ = anchor; }

Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height);
}

void Node::setContentSize(const Size& size) { contentSize_ = size; }

void Node::setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchorPointForPosition_ = ignore; }

// Writes both fields directly, whereas the two-value overload goes through the virtual setScaleX
// and setScaleY; a subclass that overrides only those does not see uniform scaling.
void Node::setScale(float scale) { scaleX_ = scaleY_ = scale; }

void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX) { scaleX_ = scaleX; }

void Node::setScaleY(float scaleY) { scaleY_ = scaleY; }

void Node::setRotation(float degrees) { rotation_ = degrees; }

void Node::setCameraCenter(const Vec2& center) { cameraCenter_ = center; }

AffineTransform Node::getNodeToParentTransform() const {
    // Rotation and scale pivot on the anchor; the anchor lands on the position,
    // or the origin does when the anchor is ignored for positioning.
    AffineTransform rs = AffineTransform::rotation(rotation_);
    // Scaling a and b by x, and c and d by y, applies the scale along the node's own axes before
    // the rotation.
    rs.a *= scaleX_;
    rs.b *= scaleX_;
    rs.c *= scaleY_;
    rs.d *= scaleY_;
    Vec2 anchor = getAnchorPointInPoints();
    Vec2 pos = position_;
    if (ignoreAnchorPointForPosition_) pos += anchor;
    // The translation is chosen so that the anchor maps to pos. With size 100x50, anchor (0.5,
    // 0.5), scale 2, no rotation and position (10, 20), the anchor is (50, 25) and the translation
    // (10 - 100, 20 - 50) = (-90, -30), which sends (50, 25) to (10, 20).
    rs.tx = pos.x - (rs.a * anchor.x + rs.c * anchor.y);
    rs.ty = pos.y - (rs.b * anchor.x + rs.d * anchor.y);
    return rs;
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    if (parent_) t = t.concat(parent_->getNodeToWorldTransform());
    // The shift is applied first, in the node's own units, so at scale 2 a centre of (10, 0) moves
    // content by 20 in the parent. visit does the same; the two must stay in step or touches miss
    // what is drawn.
    if (cameraCenter_ != Vec2::zero())
        t = AffineTransform::translation(-cameraCenter_.x, -cameraCenter_.y).concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

// Covers this node's content size only: neither children nor the camera shift count.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// Measures from the anchor instead of the origin, so with anchor (0.5, 0.5) the middle of the
// content is (0, 0).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// --- colour and opacity -----------------------------------------------------------

void Node::setColor(const Color3B& color) {
    realColor_ = color;
    // The node's own colour is stored apart from the displayed product, so later parent changes
    // multiply the original value and rounding does not build up.
    Color3B parentColor =
        parent_ && parent_->cascadeColorEnabled_ ? parent_->displayedColor_ : Color3B::white();
    updateDisplayedColor(parentColor);
}

void Node::setOpacity(uint8_t opacity) {
    realOpacity_ = opacity;
    uint8_t parentOpacity = parent_ && parent_->cascadeOpacityEnabled_ ? parent_->displayedOpacity_ : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    displayedColor_.r = static_cast<uint8_t>(realColor_.r * parentColor.r / 255);
    displayedColor_.g = static_cast<uint8_t>(realColor_.g * parentColor.g / 255);
    displayedColor_.b = static_cast<uint8_t>(realColor_.b * parentColor.b / 255);
    if (cascadeColorEnabled_) {
        // The product is handed down, so a grandchild is tinted by each cascading ancestor. This
        // walks the list unsorted and unswept, hence the null check.
        for (const auto& child : children_) {
            if (child) child->updateDisplayedColor(displayedColor_);
        }
    }
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // 255 leaves the value alone, and integer division rounds down: 200 under a parent at 128
    // gives 25600 / 255 = 100.
    displayedOpacity_ = static_cast<uint8_t>(realOpacity_ * parentOpacity / 255);
    if (cascadeOpacityEnabled_) {
        for (const auto& child : children_) {
            if (child) child->updateDisplayedOpacity(displayedOpacity_);
        }
    }
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (cascadeColorEnabled_ == enabled) return;
    cascadeColorEnabled_ = enabled;
    // Switching the cascade off has to hand down white once, or the children would keep the last
    // tint; updateDisplayedColor no longer reaches them after that.
    Color3B handDown = enabled ? displayedColor_ : Color3B::white();
    for (const auto& child : children_) {
        if (child) child->updateDisplayedColor(handDown);
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (cascadeOpacityEnabled_ == enabled) return;
    cascadeOpacityEnabled_ = enabled;
    uint8_t handDown = enabled ? displayedOpacity_ : 255;
    for (const auto& child : children_) {
        if (child) child->updateDisplayedOpacity(handDown);
    }
}

// --- life cycle ------------------------------------------------------------------

void Node::onEnter() {
    transitionFinished_ = false;
    // Call-backs may add or remove children, so this and the other life-cycle walks use a copy,
    // which also keeps the nodes alive. The parent check skips those that left meanwhile.
    std::vector<RefPtr<Node>> children = children_;
    for (const auto& child : children) {
        if (child && child->parent_ == this) child->onEnter();
    }
    // resume clears paused_, so a node paused before it entered starts running here.
    resume();
    running_ = true;
}

void Node::onEnterTransitionDidFinish() {
    // Set before the walk: a child added by one of these call-backs is not in the copy and gets
    // its finish from addChild instead.
    transitionFinished_ = true;
    std::vector<RefPtr<Node>> children = children_;
    for (const auto& child : children) {
        if (child && child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    transitionFinished_ = false;
    std::vector<RefPtr<Node>> children = children_;
    for (const auto& child : children) {
        if (child && child->parent_ == this) child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    pause();
    // Cleared before the children exit, so a child added during the walk is not entered into a
    // node that is leaving.
    running_ = false;
    std::vector<RefPtr<Node>> children = children_;
    for (const auto& child : children) {
        if (child && child->parent_ == this) child->onExit();
    }
}

// Event listeners are left registered here; the destructor removes them.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<RefPtr<Node>> children = children_;
    for (const auto& child : children) {
        if (child) child->cleanup();
    }
}

// --- actions ---------------------------------------------------------------------

Action* Node::runAction(RefPtr<Action> action) {
    if (!action) {
        logWarning("Node::runAction: null action");
        return nullptr;
    }
    if (ActionManager* am = actionManager()) am->addAction(action, this, isPaused());
    return action.get();
}

void Node::stopAllActions() {
    if (ActionManager* am = actionManager()) am->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (ActionManager* am = actionManager()) am->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    if (ActionManager* am = actionManager()) am->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    if (ActionManager* am = actionManager()) am->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    ActionManager* am = actionManager();
    return am ? am->getActionByTag(tag, this) : nullptr;
}

size_t Node::getNumberOfRunningActions() const {
    ActionManager* am = actionManager();
    return am ? am->getNumberOfRunningActionsInTarget(this) : 0;
}

// --- scheduling --------------------------------------------------------------------

void Node::scheduleUpdate() {
    Scheduler* s = scheduler();
    if (!s) return;
    // The lambda holds a bare this, so the destructor's unscheduling is what keeps it from being
    // called on a dead node.
    s->scheduleUpdate(this, 0, isPaused(), [this](float dt) { update(dt); });
    updateScheduled_ = true;
}

void Node::unscheduleUpdate() {
    if (Scheduler* s = scheduler()) s->unscheduleUpdate(this);
    updateScheduled_ = false;
}

void Node::update(float) {}

void Node::schedule(const ScheduleCallback& callback, float interval, const std::string& key) {
    schedule(callback, interval, REPEAT_FOREVER, 0, key);
}

void Node::schedule(const ScheduleCallback& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    if (!callback) {
        logWarning("Node::schedule: empty call-back for key %s", key.c_str());
        return;
    }
    if (Scheduler* s = scheduler()) s->schedule(callback, this, interval, repeat, delay, isPaused(), key);
}

void Node::scheduleOnce(const ScheduleCallback& callback, float delay, const std::string& key) {
    // Zero repeats means no firing beyond the first, so the call-back runs once, after the delay.
    schedule(callback, 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    if (Scheduler* s = scheduler()) s->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    Scheduler* s = scheduler();
    return s && s->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    if (Scheduler* s = scheduler()) s->unscheduleAllForTarget(this);
    updateScheduled_ = false;
}

// Affects this node alone; children keep running unless they are paused themselves.
void Node::pause() {
    paused_ = true;
    if (Scheduler* s = scheduler()) s->pauseTarget(this);
    if (ActionManager* am = actionManager()) am->pauseTarget(this);
    if (EventDispatcher* ed = eventDispatcher()) ed->pauseEventListenersForTarget(this);
}

void Node::resume() {
    paused_ = false;
    if (Scheduler* s = scheduler()) s->resumeTarget(this);
    if (ActionManager* am = actionManager()) am->resumeTarget(this);
    if (EventDispatcher* ed = eventDispatcher()) ed->resumeEventListenersForTarget(this);
}

// --- drawing -----------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    // A hidden node hides its whole subtree, whatever the children's own flags say.
    if (!visible_) return;
    AffineTransform world = getNodeToParentTransform().concat(parentTransform);
    if (cameraCenter_ != Vec2::zero())
        world = AffineTransform::translation(-cameraCenter_.x, -cameraCenter_.y).concat(world);
    sortChildrenIfNeeded();
    // The index carries over from one loop to the next: children with z -1, 0 and 2 are visited as
    // -1, then this node's own draw, then 0 and 2.
    size_t i = 0;
    // Indexes, not iterators, and a null check: a draw may remove a child.
    for (; i < children_.size() && (!children_[i] || children_[i]->localZOrder_ < 0); ++i) {
        if (children_[i]) children_[i]->visit(renderer, world);
    }
    draw(renderer, world);
    for (; i < children_.size(); ++i) {
        if (children_[i]) children_[i]->visit(renderer, world);
    }
}

void Node::draw(Renderer&, const AffineTransform&) {}

void Node::setShaderProgram(RefPtr<ShaderProgram> program) { shaderProgram_ = program; }

}  // namespace engine
