#pragma once
// The game's application object: sets the screen and the content up at
// launch, and pauses and settles the play timer around trips to the background.
#include "engine/platform/Application.h"

class AppDelegate : public engine::Application {
public:
    // Wall-clock seconds away after which the play timer counts as full.
    static constexpr int kLongAbsenceSeconds = 10799;
    static constexpr float kFullTimer = 10800.0f;

    AppDelegate() = default;
    ~AppDelegate() override = default;

    void applicationWillLaunch() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
