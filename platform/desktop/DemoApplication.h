#pragma once
// The runner's own application, used when the game registered none (or with
// --demo): sets the screen up as the game does and shows the demo scene.
#include "engine/platform/Application.h"

namespace desktop {

class DemoApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

}  // namespace desktop
