#pragma once
// Scene changes that take time. The transition runs as the director's scene,
// drawing the outgoing and the incoming scene, and hands over to the incoming
// one when done. Touches are held back meanwhile.
#include "engine/core/Scene.h"

namespace engine {

class EventListenerTouchOneByOne;
class LayerColor;

class TransitionScene : public Scene {
public:
    static RefPtr<TransitionScene> create(float duration, RefPtr<Scene> scene);
    bool initWithDuration(float duration, RefPtr<Scene> scene);

    Scene* getInScene() const { return inScene_.get(); }
    Scene* getOutScene() const { return outScene_.get(); }
    float getDuration() const { return duration_; }

    // Shows the incoming scene and asks the director to make it the running one.
    void finish();

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;
    void update(float dt) override;

protected:
    TransitionScene() = default;
    ~TransitionScene() override;
    template <typename T, typename... Args>
    friend RefPtr<T> makeInitialized(Args&&... args);

    // t from 0 to 1 over the duration.
    virtual void progress(float t);

    RefPtr<Scene> inScene_;
    RefPtr<Scene> outScene_;
    float duration_ = 0;
    float elapsed_ = 0;
    bool inSceneOnTop_ = true;
    bool finished_ = false;
    RefPtr<EventListenerTouchOneByOne> touchBlocker_;
};

// Fades the outgoing scene to a colour, then the incoming one in from it.
class TransitionFade : public TransitionScene {
public:
    static RefPtr<TransitionFade> create(float duration, RefPtr<Scene> scene);
    static RefPtr<TransitionFade> create(float duration, RefPtr<Scene> scene, const Color3B& color);
    bool initWithDuration(float duration, RefPtr<Scene> scene, const Color3B& color);

    void onEnter() override;
    void onExit() override;

protected:
    TransitionFade() = default;
    template <typename T, typename... Args>
    friend RefPtr<T> makeInitialized(Args&&... args);

    void progress(float t) override;

    Color3B color_;
    RefPtr<LayerColor> layer_;
};

}  // namespace engine
