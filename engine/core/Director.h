#pragma once
// Owns the running scene and the frame loop: scheduler, actions, events,
// renderer, design resolution and the main-thread task queue.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace engine {

class ActionManager;
class AnimationCache;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;
class SpriteFrameCache;
class TextureCache;

class Director {
public:
    static Director* getInstance();
    // The director if one exists; never creates one (for destructors).
    static Director* getInstanceIfCreated();
    // Tears the director down (scenes, listeners, schedules); tests start each case fresh.
    static void destroyInstance();

    // --- view and metrics -------------------------------------------------
    GLView* getOpenGLView() const { return glView_.get(); }
    void setOpenGLView(std::unique_ptr<GLView> view);
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    void setContentScaleFactor(float scale);
    float getContentScaleFactor() const { return contentScaleFactor_; }
    // Design-resolution size in points.
    Size getWinSize() const;
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    // --- scenes -------------------------------------------------------------
    // The first scene: it enters at once (onEnter, onEnterTransitionDidFinish).
    void runWithScene(RefPtr<Scene> scene);
    // Takes effect at the start of the next frame, as the engine's users expect.
    void replaceScene(RefPtr<Scene> scene);
    // A replaceScene waits for the next frame: the running scene is leaving.
    bool isSceneChangePending() const { return nextScene_ != nullptr; }
    Scene* getRunningScene() const { return runningScene_.get(); }
    // Ends the running scene (exit call-backs) and drops it.
    void end();

    // --- GL context -------------------------------------------------------------
    // The GL context is gone with everything in it (a phone takes it while the
    // game is in the background): nothing is drawn until a new one is given.
    void onContextLost();
    // A new context is current: the renderer makes its programs and buffers
    // again, and each texture is remade when next drawn, from its file or its
    // label's text. False (with a log line) when the renderer cannot start.
    bool onContextRestored();

    // --- loop -----------------------------------------------------------------
    // Freezes scheduled steps and actions; touch still dispatches.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Stopped animation draws no frames and runs no steps.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    // One frame: main-thread tasks, scene change, scheduler and actions (dt
    // seconds unless paused), draw, end-of-frame hooks (the store commits there).
    void mainLoop(float dt);
    float getDeltaTime() const { return deltaTime_; }
    uint64_t getTotalFrames() const { return totalFrames_; }
    // Seconds of frames shown, paused or not: how long the player has had to
    // look at the screen. Stopped animation adds nothing.
    double getShownTime() const { return shownTime_; }
    // The time the frame being run shows, in ms of the host's monotonic clock
    // (the clock touches carry). Each frame moves it on by its dt unless the
    // host said when the frame is, before running it.
    double getFrameClockMs() const { return frameClockMs_; }
    void setNextFrameClockMs(double ms) { nextFrameClockMs_ = ms; }

    // Runs fn on the main thread at the start of the next frame; callable from
    // any thread. Tasks also run while animation is stopped, so background
    // loads and host call-backs complete; nothing else of the frame does.
    void performInMainThread(std::function<void()> fn);
    // Called at the end of every frame, after drawing.
    void addFrameEndHook(std::function<void()> hook);
    // Called after every frame's hooks, and on every pass of a stopped loop,
    // by this director and every later one: where what the frame wrote is
    // made durable before the next frame. Main thread only.
    static void addFrameCommitHook(std::function<void()> hook);

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }
    Renderer* getRenderer() const { return renderer_.get(); }
    TextureCache* getTextureCache() const { return textureCache_.get(); }
    SpriteFrameCache* getSpriteFrameCache() const { return spriteFrameCache_.get(); }
    AnimationCache* getAnimationCache() const { return animationCache_.get(); }

    // Draws the running scene as a frame does, without stepping anything: for
    // a window that shows the game while it is paused, and for a second
    // renderer (a test's GL pictures).
    void drawScene();
    void drawScene(Renderer& renderer);

private:
    Director();
    ~Director();
    void setNextScene();
    void drawLetterboxBorder(Renderer& renderer, const Size& drawn, const Vec2& margin);
    void runMainThreadTasks();
    static void runFrameCommitHooks();

    std::unique_ptr<GLView> glView_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    std::unique_ptr<Renderer> renderer_;
    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    float contentScaleFactor_ = 1.0f;
    bool displayStats_ = false;
    bool paused_ = false;
    bool animating_ = true;
    double animationInterval_ = 1.0 / 60.0;
    float deltaTime_ = 0;
    uint64_t totalFrames_ = 0;
    double shownTime_ = 0;
    double frameClockMs_ = 0;
    double nextFrameClockMs_ = -1;
    std::mutex tasksMutex_;
    std::vector<std::function<void()>> tasks_;
    std::vector<std::function<void()>> frameEndHooks_;
    // Declared last so they go first: the texture loader's worker posts to
    // tasks_ and must be joined before the queue is destroyed.
    std::unique_ptr<TextureCache> textureCache_;
    std::unique_ptr<SpriteFrameCache> spriteFrameCache_;
    std::unique_ptr<AnimationCache> animationCache_;
};

}  // namespace engine
