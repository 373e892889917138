#pragma once
// Runs the game on the desktop: settings and content folders, the Java host,
// the window and GL backend, the application's launch, and the frame loop
// that turns SDL events into touches, the back key and lifecycle moments.
#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FrameTimeGraph.h"
#include "RunnerOptions.h"
#include "ScratchDataDir.h"
#include "WindowLifecycle.h"
#include "engine/base/Geometry.h"

namespace bridge {
class DesktopJvmStart;
}

namespace engine {
class Application;
class GLRenderBackend;
}  // namespace engine

namespace desktop {

class DesktopWindow;

class DesktopRunner {
public:
    explicit DesktopRunner(RunnerOptions options);
    ~DesktopRunner();
    DesktopRunner(const DesktopRunner&) = delete;
    DesktopRunner& operator=(const DesktopRunner&) = delete;

    // The process's exit status: 0 after a normal quit, 1 when something
    // the run needs could not be set up.
    int run();

private:
    bool setUpFolders();
    bool startHost();
    // Waits for the host's start, after the first frame is drawn; false when
    // the Java host was asked for and did not start.
    bool settleHost();
    bool openWindow();
    void installEngine();
    // Makes the application and lets it start what needs no window.
    void prepareApplication();
    bool launchApplication();
    void runRealTime();
    bool runFixedFrames(int frames);
    void shutDown();

    // The scripted run: a fixed random seed and taps at given frames.
    void installSeed();
    void applyScriptedTaps(int frame);
    // Fixed-frame runs finish the worker's texture loads between frames, so
    // what a script sees does not depend on how fast this machine decodes.
    void finishPendingLoads();

    void handleEvent(const SDL_Event& event);
    // F9: what a phone does to a game in the background, for checking by hand.
    void replaceGLContext();
    void handleWindowEvent(const SDL_WindowEvent& event);
    void applyLifecycle(WindowLifecycle::Signal signal);
    void cancelTouches();
    // timestamp: SDL's event time (its ms ticks), the clock the frames run on.
    void touchBegin(int id, engine::Vec2 pixels, Uint32 timestamp);
    void touchMove(int id, engine::Vec2 pixels, Uint32 timestamp);
    void touchEnd(int id, engine::Vec2 pixels, Uint32 timestamp);
    int touchIdForFinger(SDL_FingerID finger);
    engine::Vec2 fingerToPixels(float x, float y) const;
    void resizeFrame();
    // Records the frame just run; the graph, when shown, is drawn over the next.
    void drawFrameTimes(double frameMs);

    RunnerOptions options_;
    FrameTimeGraph frameTimes_;
    engine::GLRenderBackend* overlaidBackend_ = nullptr;
    bool sdlStarted_ = false;
    std::unique_ptr<DesktopWindow> window_;
    // The built-in demo when the game registered no application.
    std::unique_ptr<engine::Application> demo_;
    engine::Application* app_ = nullptr;
    std::unique_ptr<bridge::DesktopJvmStart> hostStart_;
    bool hostFailed_ = false;
    bool quit_ = false;
    // The data folder of a screenshot run without --data-dir; after shutDown
    // in destruction order, so the store is closed before its folder goes.
    std::unique_ptr<ScratchDataDir> scratchData_;

    WindowLifecycle lifecycle_;

    // Touch id -> last position in frame pixels, so a lost focus can cancel them.
    std::map<int, engine::Vec2> activeTouches_;
    std::map<SDL_FingerID, int> fingerIds_;
    bool mouseDown_ = false;

    size_t nextScriptedTap_ = 0;
    // Scripted touches pressed on the previous frame: id and design point.
    std::vector<std::pair<int, engine::Vec2>> heldScriptedTaps_;
};

}  // namespace desktop
