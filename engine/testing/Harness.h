#pragma once
// Drives the engine without a window: a fresh director with a frame of a
// chosen size and the null renderer, fixed 1/60 s frames, touches at design
// points, and the random and clock seams. Tests, benchmarks and the runner's
// headless modes share it. The director is destroyed with the harness.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/platform/GLView.h"
#include "engine/render/NullRenderBackend.h"

namespace engine {

class Director;
class Scene;

class Harness {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    struct Options {
        Size frameSize{640, 1136};
        Size designSize{320, 480};
        ResolutionPolicy policy = ResolutionPolicy::FixedWidth;
        float contentScale = 2.0f;
        // Before each frame, wait for the texture loader to finish what was
        // asked of it, so loads complete on the same frame however fast the
        // machine decodes (automatic play and replays rely on it).
        bool finishLoadsBetweenFrames = false;
    };

    Harness();
    explicit Harness(const Options& options);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Director* director() const;
    GLView* view() const;
    // runWithScene, or replaceScene when one runs (then takes effect next frame).
    void runScene(RefPtr<Scene> scene);

    void step(int frames = 1);
    // As many whole frames as the time takes, rounded up.
    void advance(float seconds);
    static int framesFor(float seconds);
    // Steps until done() answers true (checked before each frame) or maxFrames
    // have run; answers whether it came true. For background loads that finish
    // on the main thread at the start of some later frame.
    bool stepUntil(const std::function<bool()>& done, int maxFrames);

    // timeMs: when the finger did it, on the director's frame clock
    // (Director::getFrameClockMs); negative takes the last frame's time.
    void touchDown(Vec2 point, int id = 0, double timeMs = -1);
    void touchMove(Vec2 point, int id = 0, double timeMs = -1);
    void touchUp(Vec2 point, int id = 0, double timeMs = -1);
    void touchCancel(Vec2 point, int id = 0, double timeMs = -1);
    // Down, one frame, up.
    void tap(Vec2 point);

    void setRandom(std::function<uint32_t()> source32, std::function<long()> source48 = nullptr);
    void setClock(std::function<int32_t()> clock);

    // The null backend the director draws into (null if a test swapped the backend).
    NullRenderBackend* backend() const;
    const std::vector<NullRenderBackend::RecordedBatch>& lastFrame() const;
    // Quads of the last frame, over all batches.
    size_t lastFrameQuadCount() const;

private:
    static constexpr int kLoadWaitMs = 20000;
    bool finishLoadsBetweenFrames_ = false;
};

}  // namespace engine
