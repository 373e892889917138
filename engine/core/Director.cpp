#include "engine/core/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/actions/AnimationCache.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TransitionScene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/GLView.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"

namespace engine {

namespace {
Director* instance = nullptr;

// They outlive any one director: the store registers once per process.
std::vector<std::function<void()>>& frameCommitHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
}  // namespace

Director* Director::getInstance() {
    if (!instance) instance = new Director();
    return instance;
}

Director* Director::getInstanceIfCreated() { return instance; }

void Director::destroyInstance() {
    if (!instance) return;
    Director* d = instance;
    // The texture loader's worker stops first, so nothing new reaches the task queue.
    d->textureCache_->waitForQuit();
    // Tear the scenes down while the director is still reachable: node
    // destructors unregister from its scheduler, actions and dispatcher.
    d->end();
    d->actionManager_->removeAllActions();
    d->scheduler_->unscheduleAll();
    d->eventDispatcher_->removeAllEventListeners();
    {
        std::lock_guard<std::mutex> lock(d->tasksMutex_);
        d->tasks_.clear();
    }
    d->frameEndHooks_.clear();
    instance = nullptr;
    delete d;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()),
      renderer_(std::make_unique<Renderer>(std::make_unique<NullRenderBackend>())),
      textureCache_(std::make_unique<TextureCache>()),
      spriteFrameCache_(std::make_unique<SpriteFrameCache>()),
      animationCache_(std::make_unique<AnimationCache>()) {}

Director::~Director() = default;

void Director::setOpenGLView(std::unique_ptr<GLView> view) { glView_ = std::move(view); }

void Director::setContentScaleFactor(float scale) {
    if (scale <= 0) {
        logWarning("Director: content scale factor must be positive, got %f", scale);
        return;
    }
    contentScaleFactor_ = scale;
}

Size Director::getWinSize() const { return glView_ ? glView_->getDesignResolutionSize() : Size::zero(); }

Size Director::getWinSizeInPixels() const { return getWinSize() * contentScaleFactor_; }

Size Director::getVisibleSize() const { return glView_ ? glView_->getVisibleSize() : Size::zero(); }

Vec2 Director::getVisibleOrigin() const { return glView_ ? glView_->getVisibleOrigin() : Vec2::zero(); }

void Director::runWithScene(RefPtr<Scene> scene) {
    if (!scene) {
        logWarning("Director::runWithScene: null scene");
        return;
    }
    if (runningScene_ || nextScene_) {
        logWarning("Director::runWithScene: a scene is already running; replacing it");
        replaceScene(scene);
        return;
    }
    runningScene_ = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(RefPtr<Scene> scene) {
    if (!scene) {
        logWarning("Director::replaceScene: null scene");
        return;
    }
    if (!runningScene_ && !nextScene_) {
        runWithScene(scene);
        return;
    }
    nextScene_ = scene;
}

void Director::end() {
    nextScene_ = nullptr;
    if (!runningScene_) return;
    RefPtr<Scene> old = std::move(runningScene_);
    if (old->isRunning()) {
        old->onExitTransitionDidStart();
        old->onExit();
    }
    old->cleanup();
}

void Director::setNextScene() {
    // A press that began on the scene going away must not fire on release.
    if (eventDispatcher_) eventDispatcher_->cancelClaimedTouches();
    RefPtr<Scene> next = std::move(nextScene_);
    RefPtr<Scene> old = runningScene_;
    auto* runningTransition = dynamic_cast<TransitionScene*>(old.get());
    bool nextIsTransition = dynamic_cast<TransitionScene*>(next.get()) != nullptr;
    // A transition keeps the outgoing scene alive and running until it finishes.
    if (old && !nextIsTransition) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    runningScene_ = next;
    // The scene a finished transition hands over to has entered already.
    bool alreadyEntered =
        runningTransition && runningTransition->getInScene() == next.get() && next->isRunning();
    if (!alreadyEntered) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
    if (old && !nextIsTransition) {
        // The scene going out (a whole match, say) is freed here; its memory
        // goes back to the system off this thread.
        old = nullptr;
        textureCache_->releaseFreedMemorySoon();
    }
}

void Director::pause() { paused_ = true; }

void Director::resume() { paused_ = false; }

void Director::mainLoop(float dt) {
    if (!animating_) {
        // Main-thread tasks (the host's news) may write even in the background.
        runMainThreadTasks();
        runFrameCommitHooks();
        return;
    }
    deltaTime_ = paused_ ? 0 : dt;
    shownTime_ += dt;
    if (nextFrameClockMs_ >= 0) {
        frameClockMs_ = nextFrameClockMs_;
        nextFrameClockMs_ = -1;
    } else {
        frameClockMs_ += static_cast<double>(dt) * 1000.0;
    }
    actionManager_->beginFrame();
    runMainThreadTasks();
    // Loaded sheets go to the GPU a strip a frame, before anything draws them.
    textureCache_->uploadQueued();
    if (nextScene_) setNextScene();
    // A paused director freezes every schedule and action; touches still arrive.
    // Actions step first, so per-frame steps see where this frame's moves put their nodes.
    if (!paused_) {
        scheduler_->beginFrame();
        actionManager_->update(dt);
        scheduler_->update(dt);
    }
    drawScene();
    ++totalFrames_;
    // By index and by copy: a hook may add another hook.
    for (size_t i = 0; i < frameEndHooks_.size(); ++i) {  // NOLINT(modernize-loop-convert)
        auto hook = frameEndHooks_[i];
        hook();
    }
    // Last, so what the game and the hooks wrote this frame reaches the disk before the next one.
    runFrameCommitHooks();
}

void Director::onContextLost() {
    if (renderer_ && renderer_->getBackend()) renderer_->getBackend()->onContextLost();
}

bool Director::onContextRestored() {
    return !renderer_ || !renderer_->getBackend() || renderer_->getBackend()->onContextRestored();
}

void Director::drawScene() { drawScene(*renderer_); }

void Director::drawScene(Renderer& renderer) {
    const Size design = getWinSize();
    const Size frame = glView_ ? glView_->getFrameSize() : design;
    // A view showing all of a design shaped unlike its frame draws the design
    // in the middle and a border round it; the border goes last, over
    // anything a scene places outside its own window.
    const Vec2 margin = glView_ ? glView_->getLetterboxMargin() : Vec2::zero();
    const Size drawn(design.width + 2 * margin.x, design.height + 2 * margin.y);
    renderer.beginFrame(drawn, frame);
    if (runningScene_) runningScene_->visit(renderer, AffineTransform::translation(margin.x, margin.y));
    if (margin.x > 0 || margin.y > 0) drawLetterboxBorder(renderer, drawn, margin);
    renderer.endFrame();
}

void Director::drawLetterboxBorder(Renderer& renderer, const Size& drawn, const Vec2& margin) {
    auto fill = [&renderer](float x0, float y0, float x1, float y1, Color4B colour) {
        if (x1 <= x0 || y1 <= y0) return;
        Quad quad;
        const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
        for (int i = 0; i < 4; ++i) {
            quad[i].position = corners[i];
            quad[i].color = colour;
        }
        renderer.addQuad(nullptr, nullptr, BlendFunc::disable(), quad);
    };
    const Color4B border(22, 28, 48, 255), edge(70, 84, 120, 255);
    const float left = margin.x, bottom = margin.y;
    const float right = drawn.width - margin.x, top = drawn.height - margin.y;
    fill(0, 0, left, drawn.height, border);
    fill(right, 0, drawn.width, drawn.height, border);
    fill(left, 0, right, bottom, border);
    fill(left, top, right, drawn.height, border);
    // A thin frame round the game, so the border reads as one on purpose.
    const float line = 1.0f;
    if (margin.x >= line) {
        fill(left - line, bottom, left, top, edge);
        fill(right, bottom, right + line, top, edge);
    }
    if (margin.y >= line) {
        const float reach = margin.x >= line ? line : 0;
        fill(left - reach, bottom - line, right + reach, bottom, edge);
        fill(left - reach, top, right + reach, top + line, edge);
    }
}

void Director::performInMainThread(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(tasksMutex_);
    tasks_.push_back(std::move(fn));
}

void Director::runMainThreadTasks() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(tasksMutex_);
        tasks.swap(tasks_);
    }
    for (auto& task : tasks) task();
}

void Director::addFrameEndHook(std::function<void()> hook) {
    if (hook) frameEndHooks_.push_back(std::move(hook));
}

void Director::addFrameCommitHook(std::function<void()> hook) {
    if (hook) frameCommitHooks().push_back(std::move(hook));
}

void Director::runFrameCommitHooks() {
    // By index and by copy: a hook may add another while it runs.
    for (size_t i = 0; i < frameCommitHooks().size(); ++i) {  // NOLINT(modernize-loop-convert)
        auto hook = frameCommitHooks()[i];
        hook();
    }
}

}  // namespace engine
