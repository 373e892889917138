#pragma once
// The match's transparent touch layer: before play it turns releases into
// the tutorial and start steps of the match scene; during play it forwards
// every touch to its delegate, with a left/right status and the movement.
#include "engine/base/Geometry.h"
#include "engine/core/Layer.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

class GameScene;
class TouchDelegate;

class InputLayer : public engine::Layer {
public:
    enum class TouchStatus : int {
        None = 1,
        Left = 2,
        Right = 4,
    };

    static engine::RefPtr<InputLayer> create();
    bool init() override;

    // Borrowed, never owned. The match layer sets itself and holds this layer
    // as a child, so it outlives it; another delegate must outlive the layer
    // or set null before it goes. Touches after that reach no one.
    virtual TouchDelegate* getTouchDelegate() const { return touchDelegate_; }
    virtual void setTouchDelegate(TouchDelegate* delegate) { touchDelegate_ = delegate; }

    TouchStatus getTouchStatus() const { return touchStatus_; }
    void setIsTapStart(bool tapStart) { isTapStart_ = tapStart; }
    bool getIsTapStart() const { return isTapStart_; }
    int getTapCount() const { return tapCount_; }

    // Works out the status for a touch at `point` and tells the delegate.
    void setTouchStatus(const engine::Vec2& point, bool down);
    // Tells the delegate how far the finger went since the last move.
    void setTouchMoved(const engine::Vec2& point);
    bool isInGame() const;
    // The parent's parent when it is the match scene.
    GameScene* getGameScene() const;

    // The match scene turns delivery off while paused.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

protected:
    InputLayer() = default;
    ~InputLayer() override;
    template <typename T, typename... Args>
    friend engine::RefPtr<T> engine::makeInitialized(Args&&... args);

private:
    bool isTapStart_ = false;
    int tapCount_ = 0;
    TouchStatus touchStatus_ = TouchStatus::None;
    engine::Vec2 lastMovePosition_;
    TouchDelegate* touchDelegate_ = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
};
