/*
 * Builds a fresh global director around a view with no window, then lets the caller drive it frame
 * by frame through step. The time-based helpers all come down to step, which can first wait for
 * texture decodes so that their call-backs fall on a predictable frame. Touches go straight to the
 * view between frames, and the frame queries read what the null backend recorded. Since the
 * director is global, building a harness destroys whatever director existed before.
 */
#include "engine/testing/Harness.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/RandomSource.h"
#include "engine/platform/WallClock.h"
#include "engine/render/Renderer.h"
#include "engine/sprites/TextureCache.h"

namespace engine {

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(const Options& options) {
    Director::destroyInstance();
    Director* d = Director::getInstance();
    auto view = std::make_unique<GLView>("Game", options.frameSize);
    view->setDesignResolutionSize(options.designSize.width, options.designSize.height, options.policy);
    d->setOpenGLView(std::move(view));
    d->setContentScaleFactor(options.contentScale);
    d->setAnimationInterval(kFrameTime);
    finishLoadsBetweenFrames_ = options.finishLoadsBetweenFrames;
    // With no byte limit a texture goes up whole on arrival, so the number of frames a load takes
    // does not depend on its size.
    if (finishLoadsBetweenFrames_) d->getTextureCache()->setUploadBytesPerFrame(SIZE_MAX);
}

Harness::~Harness() {
    Director::destroyInstance();
    // The random and clock sources are set through free functions and would outlast this harness,
    // so they are cleared here for the next one.
    setRandomSourceForTesting(nullptr, nullptr);
    setWallClockForTesting(nullptr);
}

Director* Harness::director() const { return Director::getInstance(); }

GLView* Harness::view() const { return director()->getOpenGLView(); }

void Harness::runScene(RefPtr<Scene> scene) {
    if (director()->getRunningScene()) {
        director()->replaceScene(scene);
    } else {
        director()->runWithScene(scene);
    }
}

// The wait comes before mainLoop because finished decodes deliver their call-backs at the start of
// a frame. A timeout is only logged, and the frame still runs.
void Harness::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        if (finishLoadsBetweenFrames_) {
            TextureCache* textures = director()->getTextureCache();
            if (textures->getPendingAsyncCount() > 0 && !textures->waitForDecodes(kLoadWaitMs))
                logWarning("Harness: texture loads still running after %d ms", kLoadWaitMs);
        }
        director()->mainLoop(kFrameTime);
    }
}

// 0.02 s is 1.2 frames and gives 2. A positive time under a thousandth of a frame gives 0, because
// the slack takes it below zero before rounding up.
int Harness::framesFor(float seconds) {
    if (seconds <= 0) return 0;
    // The slack keeps 1.0 s at exactly 60 frames despite float rounding.
    return static_cast<int>(std::ceil(seconds / kFrameTime - 1e-3));
}

void Harness::advance(float seconds) { step(framesFor(seconds)); }

bool Harness::stepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        step();
    }
    // Catches a condition that the last frame made true; with maxFrames 0 this is the only check.
    return done();
}

void Harness::touchDown(Vec2 point, int id, double timeMs) { view()->handleTouchBegin(id, point, timeMs); }

void Harness::touchMove(Vec2 point, int id, double timeMs) { view()->handleTouchMove(id, point, timeMs); }

void Harness::touchUp(Vec2 point, int id, double timeMs) { view()->handleTouchEnd(id, point, timeMs); }

void Harness::touchCancel(Vec2 point, int id, double timeMs) { view()->handleTouchCancel(id, point, timeMs); }

// No frame runs after the release, so a caller that needs one must step again.
void Harness::tap(Vec2 point) {
    touchDown(point);
    step();
    touchUp(point);
}

void Harness::setRandom(std::function<uint32_t()> source32, std::function<long()> source48) {
    setRandomSourceForTesting(std::move(source32), std::move(source48));
}

void Harness::setClock(std::function<int32_t()> clock) { setWallClockForTesting(std::move(clock)); }

NullRenderBackend* Harness::backend() const {
    return dynamic_cast<NullRenderBackend*>(director()->getRenderer()->getBackend());
}

const std::vector<NullRenderBackend::RecordedBatch>& Harness::lastFrame() const {
    // Static so that the returned reference stays valid when there is no null backend.
    static const std::vector<NullRenderBackend::RecordedBatch> none;
    NullRenderBackend* b = backend();
    return b ? b->lastFrame() : none;
}

size_t Harness::lastFrameQuadCount() const {
    size_t n = 0;
    for (const auto& batch : lastFrame()) n += batch.quads.size();
    return n;
}

}  // namespace engine
