/*
 * Sets up the screen, the search folders and the settings store for the runner's demo, then hands
 * the Director its first scene. Launching comes first and works on the view the runner installed.
 * After that the runner calls the background and foreground methods as its window goes and comes
 * back, and they stop and restart the Director.
 */
#include "DemoApplication.h"

#include <memory>

#include "DemoScene.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/GLView.h"

namespace desktop {

bool DemoApplication::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    // The runner's installEngine() has already set a view sized to its window, and that one is
    // kept.
    if (!director->getOpenGLView()) director->setOpenGLView(std::make_unique<engine::GLView>("Game"));
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);
    // The game's screen: 320 points wide whatever the window, art at twice the size.
    engine::GLView* view = director->getOpenGLView();
    const engine::Size frame = view->getFrameSize();
    // A square frame counts as landscape and so gets the 480 wide design.
    const bool portrait = frame.width < frame.height;
    view->setDesignResolutionSize(portrait ? 320 : 480, portrait ? 480 : 320,
                                  engine::ResolutionPolicy::FixedWidth);
    director->setContentScaleFactor(2.0f);
    engine::FileUtils::getInstance()->setSearchPaths({"particle", "images", "data", "fonts", "sounds"});

    // Proves a run's settings reach the store and outlive the process.
    engine::UserDefault* store = engine::UserDefault::getInstance();
    constexpr const char* kLaunchCount = "demo_launch_count";
    store->setIntegerForKey(kLaunchCount, store->getIntegerForKey(kLaunchCount) + 1);

    engine::RefPtr<engine::Scene> scene = DemoScene::create();
    // Returning false makes the runner's launchApplication() report the failure and run() end with
    // status 1.
    if (!scene) {
        engine::logError("DemoApplication: the demo scene could not be built");
        return false;
    }
    director->runWithScene(scene);
    return true;
}

void DemoApplication::applicationDidEnterBackground() {
    engine::Director* director = engine::Director::getInstance();
    director->pause();
    // The runner's real-time loop tests isAnimating(), so from here on it passes mainLoop() zero
    // time.
    director->stopAnimation();
    engine::log("DemoApplication: background");
}

void DemoApplication::applicationWillEnterForeground() {
    engine::Director* director = engine::Director::getInstance();
    director->resume();
    director->startAnimation();
    engine::log("DemoApplication: foreground");
}

}  // namespace desktop
