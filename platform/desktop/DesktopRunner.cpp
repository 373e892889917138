#include "DesktopRunner.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <system_error>

#include "DemoApplication.h"
#include "DesktopWindow.h"
#include "bridge/AppEntry.h"
#include "bridge/DesktopJvmStart.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/ResourceSource.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/Application.h"
#include "engine/platform/GLView.h"
#include "engine/platform/ModalMessageBox.h"
#include "engine/platform/RandomSource.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/sprites/TextureCache.h"

namespace desktop {

namespace fs = std::filesystem;

namespace {

// The step given to the game in a fixed run, whatever time the frame really took, so results do
// not depend on the machine's speed.
constexpr float kFixedFrameTime = 1.0f / 60.0f;
// A stall (a debugger, a dragged window) must not fling the game forward.
constexpr double kMaxFrameTime = 0.1;
// Scripted touches keep clear of the mouse (0) and the fingers (1 and up).
constexpr int kFirstScriptedTouchId = 1000;
// A picture that takes longer than this to decode is taken as lost.
constexpr Uint64 kMaxLoadWaitMs = 10000;

// Errors go to standard error, which keeps standard output for the list of written screenshots.
void printError(const std::string& line) { std::fprintf(stderr, "strovelle: %s\n", line.c_str()); }

// Follows Linux's link to the running binary; the answer is empty when the link cannot be read.
std::string executableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

bool isDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// The content folder of a built tree, else one shipped next to the binary.
std::string defaultResourcesDir() {
    if (isDirectory(STROVELLE_RESOURCES_DIR)) return STROVELLE_RESOURCES_DIR;
    const std::string dir = executableDir();
    for (const std::string& candidate : {dir + "/resources", dir + "/../share/strovelle/resources"}) {
        if (isDirectory(candidate)) return candidate;
    }
    // Nothing was found. The built tree's path is returned all the same, so that setUpFolders()
    // can name it in its error.
    return STROVELLE_RESOURCES_DIR;
}

// A variable that is set but empty counts as not set.
bool hasDisplay() {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    // A driver named explicitly (offscreen, kmsdrm) needs no display server.
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

void printNoDisplay(const std::string& why) {
    printError("no display to open a window on (" + why +
               "); run with --headless --screenshot out.png, or under xvfb-run -a");
}

}  // namespace

DesktopRunner::DesktopRunner(RunnerOptions options) : options_(std::move(options)) {}

// Covers the early returns of run(); after a normal end shutDown() has already run and does
// nothing more.
DesktopRunner::~DesktopRunner() { shutDown(); }

int DesktopRunner::run() {
    if (options_.verbose) engine::setLogMinimumPriority(engine::LogPriority::Debug);
    if (options_.headless) {
        // Only when the caller chose nothing: a test may pick its own drivers.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    } else if (!hasDisplay()) {
        printNoDisplay("DISPLAY and WAYLAND_DISPLAY are not set");
        return 1;
    }
    if (!setUpFolders() || !startHost()) return 1;
    // The start-up sheets decode while SDL, the window and GL start.
    prepareApplication();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (options_.headless) {
            printError(std::string("SDL video does not start: ") + SDL_GetError());
        } else {
            printNoDisplay(SDL_GetError());
        }
        return 1;
    }
    sdlStarted_ = true;
    if (!openWindow()) return 1;
    installEngine();
    installSeed();
    if (!launchApplication()) return 1;
    if (options_.frames) {
        if (!runFixedFrames(*options_.frames)) return 1;
    } else {
        runRealTime();
        if (hostFailed_) return 1;
    }
    shutDown();
    return 0;
}

bool DesktopRunner::setUpFolders() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string resources =
        options_.resourcesDir.empty() ? defaultResourcesDir() : options_.resourcesDir;
    std::error_code ec;
    if (!isDirectory(resources) && !fs::is_regular_file(resources, ec)) {
        printError("the resources folder or archive '" + resources + "' does not exist");
        return false;
    }
    auto source = engine::ResourceSource::open(fs::absolute(resources).string());
    if (!source) {
        printError("the resources archive '" + resources + "' does not open (see the log above)");
        return false;
    }
    files->setResourceSource(std::move(source));
    // A screenshot run shows the game as a new player meets it and leaves
    // the player's own progress alone.
    if (options_.dataDir.empty() && !options_.screenshotPath.empty()) {
        scratchData_ = std::make_unique<ScratchDataDir>();
        if (scratchData_->path().empty()) {
            printError("no scratch data folder can be made for the screenshot run; give one with --data-dir");
            return false;
        }
        files->setWritablePath(scratchData_->path());
        engine::UserDefault::setStoreFilePath(scratchData_->path() + "/UserDefault.sqlite");
    }
    if (!options_.dataDir.empty()) {
        std::error_code ec;
        const fs::path dir = fs::absolute(options_.dataDir);
        fs::create_directories(dir, ec);
        if (!isDirectory(dir.string())) {
            printError("the data folder '" + options_.dataDir + "' cannot be created");
            return false;
        }
        files->setWritablePath(dir.string());
        engine::UserDefault::setStoreFilePath((dir / "UserDefault.sqlite").string());
    }
    return true;
}

bool DesktopRunner::startHost() {
    if (options_.host == HostChoice::None) return true;
#ifdef STROVELLE_DESKTOP_HOST_JAR
    const std::string jar = STROVELLE_DESKTOP_HOST_JAR;
#else
    const std::string jar;
#endif
    std::error_code ec;
    const bool jarFound = !jar.empty() && fs::exists(jar, ec);
    if (jarFound) {
        // Off the critical path: the window, GL and the title's content get
        // ready while the JVM starts; host calls wait for it or queue.
        hostStart_ = std::make_unique<bridge::DesktopJvmStart>(jar, false);
        return true;
    }
    if (options_.host == HostChoice::Jvm) {
        printError("the Java desktop host jar is not built; run with --host none");
        return false;
    }
    engine::logWarning("runner: running without a Java host; host calls answer neutral values");
    return true;
}

bool DesktopRunner::settleHost() {
    if (!hostStart_ || hostStart_->join()) return true;
    if (options_.host == HostChoice::Jvm) {
        printError("the Java host does not start (see the log above); run with --host none");
        hostFailed_ = true;
        return false;
    }
    engine::logWarning("runner: running without a Java host; host calls answer neutral values");
    return true;
}

bool DesktopRunner::openWindow() {
    std::string error;
    window_ = DesktopWindow::create(options_.windowWidth, options_.windowHeight, !options_.headless, &error);
    if (!window_) {
        printError("no OpenGL window: " + error);
        return false;
    }
    return true;
}

void DesktopRunner::installEngine() {
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(std::make_unique<engine::GLView>("Game", window_->getDrawableSize()));
    if (auto backend = engine::GLRenderBackend::create()) {
        director->getRenderer()->setBackend(std::move(backend));
    } else {
        // Still runs (and answers touches) without pictures, as the null backend draws nothing.
        engine::logError("runner: the GL backend does not start; nothing will be drawn");
    }
    director->setAnimationInterval(1.0 / 60.0);
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->setBackend(std::make_unique<engine::SdlMixerAudioBackend>());
    // The engine already said why; the game then plays on in silence.
    if (!audio->isAvailable()) audio->setBackend(std::make_unique<engine::NullAudioBackend>());
    engine::ModalMessageBox::install();
}

void DesktopRunner::prepareApplication() {
    if (!options_.demo && strovelleAppInit()) app_ = engine::Application::getInstance();
    if (app_) app_->applicationWillLaunch();
}

bool DesktopRunner::launchApplication() {
    if (!app_) {
        if (!options_.demo)
            engine::logWarning("runner: no game application registered; showing the demo scene");
        demo_ = std::make_unique<DemoApplication>();
        app_ = demo_.get();
    }
    if (!app_->applicationDidFinishLaunching()) {
        printError("the application did not finish launching");
        return false;
    }
    return true;
}

void DesktopRunner::runRealTime() {
    engine::Director* director = engine::Director::getInstance();
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    int frame = 0;
    while (!quit_) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handleEvent(event);
        if (quit_) break;
        if (!director->isAnimating()) {
            // Away, only host call-backs and loads finish; nothing moves. A
            // window still on screen that only lost the focus keeps showing
            // the game (a match behind its pause menu).
            director->mainLoop(0);
            if (lifecycle_.isVisible()) {
                director->drawScene();
                window_->swap();
            }
            SDL_WaitEventTimeout(nullptr, 50);
            last = SDL_GetPerformanceCounter();
            continue;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const double elapsed = double(now - last) / double(frequency);
        const double interval = director->getAnimationInterval();
        if (elapsed < interval) {
            const Uint32 waitMs = Uint32((interval - elapsed) * 1000.0);
            if (waitMs > 0) SDL_Delay(waitMs);
            continue;
        }
        last = now;
        applyScriptedTaps(++frame);
        // The clock SDL stamps its events with, so a tap is judged at its own time.
        director->setNextFrameClockMs(double(SDL_GetTicks64()));
        director->mainLoop(float(std::min(elapsed, kMaxFrameTime)));
        drawFrameTimes(elapsed * 1000.0);
        window_->swap();
        if (frame == 1 && !settleHost()) quit_ = true;
    }
}

bool DesktopRunner::runFixedFrames(int frames) {
    engine::Director* director = engine::Director::getInstance();
    struct Shot {
        int frame;
        std::string path;
        bool done = false, saved = false;
    };
    // Shared with the capture call-backs, which may outlive a failed run's loop.
    auto shots = std::make_shared<std::vector<Shot>>();
    if (!options_.screenshotPath.empty()) {
        std::vector<int> at = options_.screenshotFrames;
        if (at.empty()) at.push_back(frames);
        for (int frame : at) {
            const fs::path path =
                fs::absolute(screenshotFileForFrame(options_.screenshotPath, frame, at.size() > 1));
            std::error_code ec;
            if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
            shots->push_back(Shot{frame, path.string()});
        }
    }
    size_t nextShot = 0;
    // A fixed run's loads end on the same frame on any machine, uploads included.
    engine::Director::getInstance()->getTextureCache()->setUploadBytesPerFrame(SIZE_MAX);
    for (int frame = 1; frame <= frames && !quit_; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handleEvent(event);
        finishPendingLoads();
        applyScriptedTaps(frame);
        while (nextShot < shots->size() && (*shots)[nextShot].frame == frame) {
            engine::captureScreen(
                [shots, nextShot](bool saved, const std::string&) {
                    (*shots)[nextShot].done = true;
                    (*shots)[nextShot].saved = saved;
                },
                (*shots)[nextShot].path);
            ++nextShot;
        }
        const Uint64 start = SDL_GetPerformanceCounter();
        director->mainLoop(kFixedFrameTime);
        drawFrameTimes(double(SDL_GetPerformanceCounter() - start) * 1000.0 /
                       double(SDL_GetPerformanceFrequency()));
        window_->swap();
        if (frame == 1 && !settleHost()) return false;
    }
    if (shots->empty()) return true;
    // The capture reports at the start of a later frame; run just that part.
    const bool wasAnimating = director->isAnimating();
    director->stopAnimation();
    director->mainLoop(0);
    if (wasAnimating) director->startAnimation();
    bool allSaved = true;
    for (const Shot& shot : *shots) {
        if (!shot.done || !shot.saved) {
            printError("the screenshot " + shot.path + " was not written" +
                       (shot.done ? "" : " (no frame was drawn)"));
            allSaved = false;
        } else {
            std::printf("wrote %s\n", shot.path.c_str());
        }
    }
    return allSaved;
}

// Waits for textures still loading in the background by turning the main loop with zero time, for
// at most kMaxLoadWaitMs. Loads left after that are no longer waited for in this frame. The
// animation is started again only if it was running before.
void DesktopRunner::finishPendingLoads() {
    engine::Director* director = engine::Director::getInstance();
    engine::TextureCache* textures = director->getTextureCache();
    if (!textures || textures->getPendingAsyncCount() == 0) return;
    // Only the loads' completions run here: no game time passes, nothing is drawn.
    const bool wasAnimating = director->isAnimating();
    director->stopAnimation();
    const Uint64 deadline = SDL_GetTicks64() + kMaxLoadWaitMs;
    while (textures->getPendingAsyncCount() > 0 && SDL_GetTicks64() < deadline) {
        director->mainLoop(0);
        // Asked again after the pass, so no time is slept away once the last load is in.
        if (textures->getPendingAsyncCount() > 0) SDL_Delay(1);
    }
    if (wasAnimating) director->startAnimation();
}

// Without a seed the engine's own random source stays. With one, both functions draw from the same
// generator, so the order of calls across the two decides the numbers; the shared pointer keeps it
// alive as long as either function is.
void DesktopRunner::installSeed() {
    if (!options_.seed) return;
    auto generator = std::make_shared<std::mt19937>(*options_.seed);
    engine::setRandomSourceForTesting([generator] { return uint32_t((*generator)()); },
                                      // Non-negative and below 2^31, as lrand48 answers.
                                      [generator] { return long((*generator)() >> 1); });
}

// First lifts the taps of the previous frame, then presses those due now: a tap for frame 10
// begins on frame 10 and ends on frame 11. The points go to the view as they are, in design units,
// unlike mouse and finger positions, which are converted from pixels. The list must be sorted by
// frame, as nextScriptedTap_ only moves forward.
void DesktopRunner::applyScriptedTaps(int frame) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!view) return;
    // A tap is held for one frame, as a quick finger is.
    for (const auto& [id, point] : heldScriptedTaps_) view->handleTouchEnd(id, point);
    heldScriptedTaps_.clear();
    const std::vector<ScriptedTap>& taps = options_.taps;
    while (nextScriptedTap_ < taps.size() && taps[nextScriptedTap_].frame <= frame) {
        const ScriptedTap& tap = taps[nextScriptedTap_++];
        if (tap.frame < frame) continue;  // a frame the loop never ran, as in the background
        // Taps on the same frame get 1000, 1001 and so on. The numbers can start over each frame
        // because the earlier taps were lifted above.
        const int id = kFirstScriptedTouchId + int(heldScriptedTaps_.size());
        const engine::Vec2 point(tap.x, tap.y);
        view->handleTouchBegin(id, point);
        heldScriptedTaps_.emplace_back(id, point);
    }
}

void DesktopRunner::shutDown() {
    if (!sdlStarted_) {
        // A start that failed before the window still joins the sheets' decoding threads.
        if (engine::Director::getInstanceIfCreated()) engine::Director::destroyInstance();
        return;
    }
    // Settings reach the disk before anything else can go wrong.
    engine::UserDefault::destroyInstance();
    engine::ModalMessageBox::uninstall();
    app_ = nullptr;
    demo_.reset();
    bridge::resetApplication();
    // GL objects are released while their context is still current.
    engine::Director::destroyInstance();
    engine::AudioEngine::destroyInstance();
    window_.reset();
    SDL_Quit();
    sdlStarted_ = false;
}

void DesktopRunner::replaceGLContext() {
    engine::Director* director = engine::Director::getInstance();
    director->onContextLost();
    std::string error;
    if (!window_->replaceContext(&error)) {
        printError(error);
        quit_ = true;
        return;
    }
    if (!director->onContextRestored()) engine::logError("runner: the new GL context does not draw");
    engine::log("runner: GL context replaced");
}

void DesktopRunner::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.windowID == window_->getWindowId()) handleWindowEvent(event.window);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            applyLifecycle(WindowLifecycle::Signal::Hidden);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            applyLifecycle(WindowLifecycle::Signal::Shown);
            break;
        case SDL_KEYDOWN:
            if (!event.key.repeat &&
                (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)) {
                if (auto* view = engine::Director::getInstance()->getOpenGLView()) view->handleBackKey();
            } else if (!event.key.repeat && event.key.keysym.sym == SDLK_F9) {
                replaceGLContext();
            } else if (!event.key.repeat && event.key.keysym.sym == SDLK_F3) {
                options_.frameTimes = !options_.frameTimes;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touch screens also send mouse events; the finger events cover them.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = true;
            touchBegin(0, window_->windowToPixels(float(event.button.x), float(event.button.y)),
                       event.button.timestamp);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            touchMove(0, window_->windowToPixels(float(event.motion.x), float(event.motion.y)),
                      event.motion.timestamp);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = false;
            touchEnd(0, window_->windowToPixels(float(event.button.x), float(event.button.y)),
                     event.button.timestamp);
            break;
        case SDL_FINGERDOWN:
            touchBegin(touchIdForFinger(event.tfinger.fingerId),
                       fingerToPixels(event.tfinger.x, event.tfinger.y), event.tfinger.timestamp);
            break;
        case SDL_FINGERMOTION: {
            auto it = fingerIds_.find(event.tfinger.fingerId);
            if (it != fingerIds_.end())
                touchMove(it->second, fingerToPixels(event.tfinger.x, event.tfinger.y),
                          event.tfinger.timestamp);
            break;
        }
        case SDL_FINGERUP: {
            auto it = fingerIds_.find(event.tfinger.fingerId);
            if (it == fingerIds_.end()) break;
            const int id = it->second;
            fingerIds_.erase(it);
            touchEnd(id, fingerToPixels(event.tfinger.x, event.tfinger.y), event.tfinger.timestamp);
            break;
        }
        default:
            break;
    }
}

void DesktopRunner::drawFrameTimes(double frameMs) {
    auto* gl =
        dynamic_cast<engine::GLRenderBackend*>(engine::Director::getInstance()->getRenderer()->getBackend());
    if (!gl) return;
    frameTimes_.record(frameMs, gl->getUploadedBytesLastFrame());
    if (gl == overlaidBackend_) return;
    // Drawn inside the next frame, so a screenshot shows it too.
    overlaidBackend_ = gl;
    gl->setFrameOverlay([this](int width, int height) {
        if (options_.frameTimes) frameTimes_.draw(width, height);
    });
}

void DesktopRunner::handleWindowEvent(const SDL_WindowEvent& event) {
    using Signal = WindowLifecycle::Signal;
    // Handled ahead of the headless test below, so a headless window follows a change of size too.
    if (event.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        resizeFrame();
        return;
    }
    // Headless windows have no user; nothing can hide them or take their focus.
    if (options_.headless) return;
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            applyLifecycle(Signal::FocusLost);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            applyLifecycle(Signal::FocusGained);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            applyLifecycle(Signal::Hidden);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            applyLifecycle(Signal::Shown);
            break;
        default:
            break;
    }
}

// Window and system signals overlap, such as a lost focus followed by hiding; lifecycle_ reduces
// them to real changes, and the application is told only of those. The signal is applied even
// before the application exists, so the state is right when it does.
void DesktopRunner::applyLifecycle(WindowLifecycle::Signal signal) {
    const WindowLifecycle::Change change = lifecycle_.apply(signal);
    if (!app_ || change == WindowLifecycle::Change::None) return;
    if (change == WindowLifecycle::Change::ToBackground) {
        // Fingers on the glass when the window goes are lifted for good.
        cancelTouches();
        // Called after the touches are cancelled, so the game handles those while it is still in
        // the foreground.
        app_->applicationDidEnterBackground();
    } else {
        app_->applicationWillEnterForeground();
    }
}

void DesktopRunner::resizeFrame() {
    if (auto* view = engine::Director::getInstance()->getOpenGLView()) {
        // The screens were laid out once, for the window's shape at launch, as
        // a phone's are; a match in flight cannot be laid out again. So the
        // game keeps that shape, scaled to fit the new window whole, with a
        // drawn border in what is left: no button is ever cut off.
        view->resizeKeepingDesign(window_->getDrawableSize());
    }
}

// SDL gives finger positions as shares of the window from 0 to 1: on a 640x960 drawable, 0.5 and
// 0.25 become 320 and 240.
engine::Vec2 DesktopRunner::fingerToPixels(float x, float y) const {
    const engine::Size pixels = window_->getDrawableSize();
    return engine::Vec2(x * pixels.width, y * pixels.height);
}

// Keeps a finger's id for as long as it is down. If fingers hold 1 and 2 and the first lifts, the
// next new finger gets 1. Free ids are judged by activeTouches_, so touchBegin() must follow at
// once to claim the id.
int DesktopRunner::touchIdForFinger(SDL_FingerID finger) {
    auto it = fingerIds_.find(finger);
    if (it != fingerIds_.end()) return it->second;
    // The mouse is touch 0; fingers take the lowest free id above it.
    int id = 1;
    while (activeTouches_.count(id)) ++id;
    fingerIds_[finger] = id;
    return id;
}

void DesktopRunner::touchBegin(int id, engine::Vec2 pixels, Uint32 timestamp) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!view) return;
    activeTouches_[id] = pixels;
    view->handleTouchBegin(id, view->frameToDesign(pixels), double(timestamp));
}

void DesktopRunner::touchMove(int id, engine::Vec2 pixels, Uint32 timestamp) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    auto it = activeTouches_.find(id);
    if (!view || it == activeTouches_.end()) return;
    it->second = pixels;
    view->handleTouchMove(id, view->frameToDesign(pixels), double(timestamp));
}

void DesktopRunner::touchEnd(int id, engine::Vec2 pixels, Uint32 timestamp) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!view || !activeTouches_.erase(id)) return;
    view->handleTouchEnd(id, view->frameToDesign(pixels), double(timestamp));
}

// Takes the touches out of the map before telling the view, so a touch handler that comes back
// here finds nothing left to cancel. The fingers and the mouse button are forgotten even without a
// view; each must be pressed afresh to count again.
void DesktopRunner::cancelTouches() {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    std::map<int, engine::Vec2> touches;
    touches.swap(activeTouches_);
    fingerIds_.clear();
    mouseDown_ = false;
    if (!view) return;
    for (const auto& [id, pixels] : touches) view->handleTouchCancel(id, view->frameToDesign(pixels));
}

}  // namespace desktop
