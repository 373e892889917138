#pragma once
// The game's application object as the engine sees it: the platform creates
// one per process and calls it at launch and on every trip to and from the
// background. The game derives from it; the desktop runner drives it.

namespace engine {

class Application {
public:
    // The live application object, or null when there is none.
    static Application* getInstance();

    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Once, as early as the platform can and before the window exists, where
    // it calls it at all: for start-up work that needs no GL (decoding the
    // first screens' pictures while the window is made).
    virtual void applicationWillLaunch() {}
    // Once, when the window and its drawing surface exist. False aborts the start.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
