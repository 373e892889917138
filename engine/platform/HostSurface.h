#pragma once
// The engine as a phone's GL view drives it: the host's render thread
// creates the surface and draws frames; touches, the back key, pause, resume
// and low memory may come from any thread. Every call is queued and run on
// the engine's thread (the one that created the surface) at the start of the
// next frame, in the order the host made them; a call made on the engine's
// thread runs at once, after whatever was queued before it.
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class HostSurface {
public:
    static HostSurface* getInstance();

    // Where the settings store lives (the host's private files folder). Call
    // before anything opens the store (the host does it first); once the
    // surface exists, later calls are logged and ignored.
    void setDataDirectory(const std::string& dir);

    // A new GL context is current on the calling thread, which becomes the
    // engine's thread. The first one sets the engine up; a later one means the
    // previous context and everything in it is gone.
    void surfaceCreated();
    // The surface's size in pixels; the first one launches the application.
    void surfaceChanged(int width, int height);
    // Runs what is queued, then one frame of the time passed since the last.
    void drawFrame();

    // Positions in surface pixels, origin top-left. eventTimeMs: when the
    // finger did it, in ms of the monotonic clock (Android's event time); 0
    // or less when the host does not know, and the touch takes its frame's.
    // On fixed frame times the frames keep their own clock
    // (Director::getFrameClockMs), and a host that stamps touches stamps them on it.
    void touches(TouchPhase phase, int count, const int* ids, const float* xs, const float* ys,
                 long long eventTimeMs);
    void backKey();
    // The back key handled now, on the engine's thread, after what is queued:
    // answers whether the game used it (false: the host may leave). Made on
    // another thread it is queued as backKey() and answers true.
    bool backKeyUsed();
    void pause();
    void resume();
    void lowMemory();

    // Every frame then moves the game this many seconds, whatever the wall
    // clock says (0 goes back to the wall clock): a test's automatic player
    // plays faster than real time with the timing it expects.
    void setFixedFrameTime(double seconds);

private:
    HostSurface() = default;
    void post(std::function<void()> task);
    // Under mutex_.
    bool onEngineThread() const;
    void runQueued();
    void setUpEngine();
    void launch();
    // The previous context died with everything made in it; GL objects are
    // made again here in the new one.
    void contextRecreated();

    std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
    std::thread::id engineThread_;
    bool hasEngineThread_ = false;
    bool engineSetUp_ = false;
    bool launched_ = false;
    bool paused_ = false;
    double lastFrameSeconds_ = -1;
    double fixedFrameTime_ = 0;  // on the engine's thread
};

}  // namespace engine
