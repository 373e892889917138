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

    // What the title and the stage list above it draw: waited for at launch.
    static constexpr const char* kTitleSheets[] = {
        "title_gameimage.plist",
        "main_gameimage_select_1.plist",
        "main_gameimage_12.plist",
        "main_gameimage_enemy.plist",
    };
    // The stage detail's and the ending's: they join a few frames later.
    static constexpr const char* kLaterSheets[] = {
        "main_gameimage_select_2.plist",
        "ending_gameimage.plist",
        "ending_gameimage_cutin.plist",
    };

    // The fonts the stage detail, the match and its popup write with: their
    // pages come with the later sheets, not in a frame of the overlay or the popup.
    static constexpr const char* kLaterFonts[] = {
        "main_select2_frame_item_font-export2x.fnt",
        "main_font_score_new-export2x.fnt",
        "main_font_score-export2x.fnt",
        "main_font_plus-export.fnt",
    };
    // The first stages' sheets: their storage is made behind the title, so
    // the session's first load only copies their rows.
    static constexpr const char* kFirstStageSheets[] = {
        "main_gameimage_1.png",
        "main_gameimage_2.png",
        "main_gameimage_3.png",
    };

    // Before the window: every start-up picture starts decoding, the later
    // ones and the loading overlay's below the main thread's priority.
    static void prefetchStartupPictures();
    // With the engine up: the title's sheets (waiting for their decode) and
    // the later ones once theirs is done.
    static void addStartupSheets();

    void applicationWillLaunch() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
