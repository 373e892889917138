/*
 * Carries calls from a phone's host over to the engine. Most entry points wrap their work in a
 * closure and pass it to post, which appends it to a queue guarded by mutex_; the thread that
 * called surfaceCreated drains that queue, at once for its own calls and otherwise at its next
 * drawFrame. surfaceCreated sets up the view, graphics, audio and message boxes, the first usable
 * size launches the application, and from then on drawFrame advances the game. The lock covers the
 * queue, the thread's identity and the set-up flag, while the launch, pause and timing fields are
 * left to the engine's thread.
 */
#include "engine/platform/HostSurface.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/DeviceAudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/Application.h"
#include "engine/platform/GLView.h"
#include "engine/platform/ModalMessageBox.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/sprites/TextureCache.h"

namespace engine {

namespace {
constexpr const char* kTag = "HostSurface";
// A stall (the app in the background, a debugger) must not fling the game forward.
constexpr double kMaxFrameTime = 0.1;

// A steady clock, so setting the system time cannot make a frame negative or huge.
double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// When creation fails setBackend is not called and start-up goes on.
void installGLBackend() {
    if (auto backend = GLRenderBackend::create()) {
        Director::getInstance()->getRenderer()->setBackend(std::move(backend));
    } else {
        logAt(LogPriority::Error, kTag, "the GL backend does not start; nothing will be drawn");
    }
}
}  // namespace

HostSurface* HostSurface::getInstance() {
    static HostSurface surface;
    return &surface;
}

// The flag is tested and the path set under one lock, so surfaceCreated cannot start the engine
// between the two.
void HostSurface::setDataDirectory(const std::string& dir) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (engineSetUp_) {
        logAt(LogPriority::Warning, kTag, "data folder set after start-up; kept the first");
        return;
    }
    std::error_code ec;
    // The error_code overload reports failure without throwing, and a folder that already exists
    // is no error.
    std::filesystem::create_directories(dir, ec);
    UserDefault::setStoreFilePath((std::filesystem::path(dir) / "UserDefault.sqlite").string());
}

bool HostSurface::onEngineThread() const {
    // Before the first surfaceCreated this is false for every caller, so post only queues.
    return hasEngineThread_ && engineThread_ == std::this_thread::get_id();
}

void HostSurface::post(std::function<void()> task) {
    bool runNow;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Queued even when it is about to run, so that older tasks from other threads go first.
        queue_.push_back(std::move(task));
        runNow = onEngineThread();
    }
    // Outside the lock: mutex_ is not recursive, and runQueued takes it again.
    if (runNow) runQueued();
}

void HostSurface::runQueued() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Taking the whole batch lets tasks run unlocked and post more. A post made by a running
        // task on this thread runs nested: with A and B in the batch, a C posted by A runs before
        // B.
        tasks.swap(queue_);
    }
    for (auto& task : tasks) task();
}

void HostSurface::surfaceCreated() {
    bool again;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Recorded on every call, so a surface made later on another thread moves the engine
        // there. The set-up flag is read and set under the same lock, so only one call sets the
        // engine up.
        engineThread_ = std::this_thread::get_id();
        hasEngineThread_ = true;
        again = engineSetUp_;
        engineSetUp_ = true;
    }
    runQueued();
    if (again) {
        contextRecreated();
    } else {
        setUpEngine();
    }
}

void HostSurface::setUpEngine() {
    Director* director = Director::getInstance();
    // A view installed earlier is kept.
    if (!director->getOpenGLView()) director->setOpenGLView(std::make_unique<GLView>("Game"));
    installGLBackend();
    director->setAnimationInterval(1.0 / 60.0);
    AudioEngine* audio = AudioEngine::getInstance();
    audio->setBackend(makeDeviceAudioBackend());
    // The engine already said why; the game then plays on in silence.
    if (!audio->isAvailable()) audio->setBackend(std::make_unique<NullAudioBackend>());
    ModalMessageBox::install();
}

void HostSurface::contextRecreated() {
    // The old context is already gone when a phone says it made a new one:
    // every texture, program and buffer is made again in this one.
    if (!Director::getInstance()->onContextRestored()) {
        logAt(LogPriority::Error, kTag, "the new GL context does not draw");
        return;
    }
    logAt(LogPriority::Info, kTag, "new GL context: textures, programs and buffers rebuilt");
}

void HostSurface::surfaceChanged(int width, int height) {
    // The size is captured by value, since the task may run after this call has returned.
    post([this, width, height] {
        GLView* view = Director::getInstance()->getOpenGLView();
        if (!view || width <= 0 || height <= 0) {
            logAt(LogPriority::Warning, kTag, "surface size %dx%d ignored", width, height);
            return;
        }
        view->setFrameSize(Size(float(width), float(height)));
        // Launching waits for a real frame size. Without an application object launched_ stays
        // false, and the next valid size tries again.
        if (!launched_) launch();
    });
}

void HostSurface::launch() {
    Application* app = Application::getInstance();
    if (!app) {
        logAt(LogPriority::Error, kTag, "no application object: strovelleAppInit was not called");
        return;
    }
    // Set before the call, so a size change made from inside it cannot launch a second time.
    launched_ = true;
    if (!app->applicationDidFinishLaunching())
        logAt(LogPriority::Error, kTag, "the application did not launch");
    // Negative means there is no previous frame, so the first one moves the game by 0 seconds.
    lastFrameSeconds_ = -1;
}

void HostSurface::drawFrame() {
    bool engineThread;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        engineThread = onEngineThread();
    }
    if (!engineThread) {
        logAt(LogPriority::Error, kTag, "a frame drawn off the engine's thread is skipped");
        return;
    }
    runQueued();
    if (!launched_) return;
    if (paused_) {
        // Nothing moves in the background; host call-backs and loads still finish.
        Director::getInstance()->mainLoop(0);
        return;
    }
    const double now = nowSeconds();
    // A frame at 12.016 s after one at 12.000 s gives 0.016; after a 3 s stall it gives 0.1.
    double dt = lastFrameSeconds_ < 0 ? 0.0 : std::clamp(now - lastFrameSeconds_, 0.0, kMaxFrameTime);
    // Updated on fixed frame times too, so going back to the wall clock starts with an ordinary
    // step.
    lastFrameSeconds_ = now;
    if (fixedFrameTime_ > 0) {
        dt = fixedFrameTime_;
    } else {
        // The frame is on the clock the host stamps touches with.
        Director::getInstance()->setNextFrameClockMs(now * 1000.0);
    }
    Director::getInstance()->mainLoop(float(dt));
}

void HostSurface::touches(TouchPhase phase, int count, const int* ids, const float* xs, const float* ys,
                          long long eventTimeMs) {
    if (count <= 0 || !ids || !xs || !ys) return;
    struct Point {
        int id;
        Vec2 pixels;
    };
    std::vector<Point> points;
    points.reserve(static_cast<size_t>(count));
    // Copied now, because the host's arrays need only last for this call.
    for (int i = 0; i < count; ++i) points.push_back({ids[i], Vec2(xs[i], ys[i])});
    // The view takes a negative time to mean unknown: 5000 stays 5000.0, while 0 becomes -1.
    const double timeMs = eventTimeMs > 0 ? double(eventTimeMs) : -1.0;
    post([phase, timeMs, points = std::move(points)] {
        GLView* view = Director::getInstance()->getOpenGLView();
        if (!view) return;
        for (const Point& p : points) {
            // Converted when the task runs, so a size change queued earlier already counts.
            const Vec2 design = view->frameToDesign(p.pixels);
            switch (phase) {
                case TouchPhase::Began:
                    view->handleTouchBegin(p.id, design, timeMs);
                    break;
                case TouchPhase::Moved:
                    view->handleTouchMove(p.id, design, timeMs);
                    break;
                case TouchPhase::Ended:
                    view->handleTouchEnd(p.id, design, timeMs);
                    break;
                case TouchPhase::Cancelled:
                    view->handleTouchCancel(p.id, design, timeMs);
                    break;
            }
        }
    });
}

void HostSurface::backKey() {
    post([] {
        if (GLView* view = Director::getInstance()->getOpenGLView()) view->handleBackKey();
    });
}

bool HostSurface::backKeyUsed() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!onEngineThread()) {
            // Pushed directly, not through post, which would lock mutex_ a second time. The game's
            // answer cannot be known yet, so true keeps the host from leaving.
            queue_.emplace_back([] {
                if (GLView* view = Director::getInstance()->getOpenGLView()) view->handleBackKey();
            });
            return true;
        }
    }
    // Touches queued before the key are handled before it.
    runQueued();
    GLView* view = Director::getInstance()->getOpenGLView();
    // Before the game runs there is nothing to go back to inside it.
    return launched_ && view && view->handleBackKey();
}

void HostSurface::pause() {
    post([this] {
        // A repeated pause is dropped, so the application hears of each change once, and only
        // after launch.
        if (paused_) return;
        paused_ = true;
        if (Application* app = Application::getInstance(); app && launched_)
            app->applicationDidEnterBackground();
    });
}

void HostSurface::resume() {
    post([this] {
        if (!paused_) return;
        paused_ = false;
        // Time spent in the background is not counted: the next frame gets 0, not the 0.1 cap.
        lastFrameSeconds_ = -1;
        if (Application* app = Application::getInstance(); app && launched_)
            app->applicationWillEnterForeground();
    });
}

void HostSurface::lowMemory() {
    post([] {
        logAt(LogPriority::Warning, kTag, "low memory: dropping unused textures");
        if (TextureCache* cache = Director::getInstance()->getTextureCache()) cache->removeUnusedTextures();
    });
}

void HostSurface::setFixedFrameTime(double seconds) {
    // A negative value becomes 0, which means the wall clock.
    post([this, seconds] { fixedFrameTime_ = std::max(seconds, 0.0); });
}

}  // namespace engine
