#pragma once
// Base of the scene graph: transform, children ordered by z then arrival,
// tags, colour and opacity (optionally cascading), life-cycle call-backs,
// and the node's actions and scheduled steps.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Action;
class Renderer;
class ShaderProgram;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static RefPtr<Node> create();
    virtual bool init();

    // --- children ---------------------------------------------------------
    virtual void addChild(RefPtr<Node> child);
    virtual void addChild(RefPtr<Node> child, int localZOrder);
    virtual void addChild(RefPtr<Node> child, int localZOrder, int tag);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Sorted: z-order first, then order of arrival.
    const std::vector<RefPtr<Node>>& getChildren() const;
    size_t getChildrenCount() const { return children_.size() - childHoles_; }
    Node* getParent() const { return parent_; }
    // cleanup stops the removed node's actions and schedules (recursively).
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // --- transform --------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    // Scenes and layers place their origin, not their anchor, at the position.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }
    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The x scale; meaningful when both are equal.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    // The camera's centre shifts everything this node draws (its own content
    // and its children) by minus the centre's x and y; world-space conversions
    // of the node and its descendants include the shift, so touches hit what is drawn.
    void setCameraCenter(const Vec2& center);
    const Vec2& getCameraCenter() const { return cameraCenter_; }

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    // The content rectangle (0,0)-(contentSize) in the parent's space.
    Rect getBoundingBox() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;

    // --- colour and opacity -----------------------------------------------
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return realColor_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return realOpacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColorEnabled_; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacityEnabled_; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);

    // --- life cycle -------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops this node's and its children's actions and schedules.
    virtual void cleanup();
    bool isRunning() const { return running_; }
    // Paused by pause(), or not on the stage: what is added now waits too.
    bool isPaused() const { return paused_ || !running_; }

    // --- actions ------------------------------------------------------------
    Action* runAction(RefPtr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- scheduling ---------------------------------------------------------
    // update(dt) every frame while the node runs and is not paused.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    using ScheduleCallback = std::function<void(float)>;
    // interval 0 (or less than a frame) fires every frame; repeat counts extra
    // firings after the first (REPEAT_FOREVER for no end); delay before the first.
    static constexpr unsigned REPEAT_FOREVER = 0xfffffffe;
    void schedule(const ScheduleCallback& callback, float interval, const std::string& key);
    void schedule(const ScheduleCallback& callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const ScheduleCallback& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Freezes this node's actions, schedules and touch listeners.
    virtual void pause();
    virtual void resume();

    // --- drawing ------------------------------------------------------------
    // Draws this node, then its children in order (negative z before it).
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform);
    // This node's own content; `transform` maps its local space to the world.
    virtual void draw(Renderer& renderer, const AffineTransform& transform);
    virtual void setShaderProgram(RefPtr<ShaderProgram> program);
    ShaderProgram* getShaderProgram() const { return shaderProgram_.get(); }

    // Counts every Node alive (soak checks).
    static int64_t liveNodeCount();

protected:
    Node();
    ~Node() override;
    template <typename T, typename... Args>
    friend RefPtr<T> makeInitialized(Args&&... args);

    // Also sweeps the slots removed children left empty.
    void sortChildrenIfNeeded() const;
    // Where `child` sits in children_, or children_.size() when it is not there.
    size_t slotOfChild(const Node* child) const;

    Node* parent_ = nullptr;  // borrowed: the parent holds this node and clears it in removeChild
    mutable std::vector<RefPtr<Node>> children_;
    mutable bool childrenDirty_ = false;
    mutable size_t childHoles_ = 0;  // null slots left by removed children
    size_t indexInParent_ = 0;       // a hint, checked before it is trusted
    int localZOrder_ = 0;
    uint64_t orderOfArrival_ = 0;
    int tag_ = INVALID_TAG;
    std::string name_;
    void* userData_ = nullptr;

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    bool ignoreAnchorPointForPosition_ = false;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    Vec2 cameraCenter_;

    Color3B realColor_, displayedColor_;
    uint8_t realOpacity_ = 255, displayedOpacity_ = 255;
    bool cascadeColorEnabled_ = false;
    bool cascadeOpacityEnabled_ = false;

    bool running_ = false;
    bool paused_ = false;
    bool updateScheduled_ = false;
    bool transitionFinished_ = false;
    // Owned: a program made for one sprite lives as long as the sprite uses it.
    RefPtr<ShaderProgram> shaderProgram_;
};

}  // namespace engine
