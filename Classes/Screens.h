#pragma once
// The one place that builds the game's screens. A screen asks here for the
// one it leads to instead of including it, so the screens depend on this file
// and not on one another: a new screen is added here and where it is opened.
// Tests that drive one screen alone register stand-ins for the ones it leads to.
#include <functional>

#include "GameMode.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

class PauseDelegate;

class Screens {
public:
    // The title; atSelect opens on the stage select, atDetail too on the
    // match detail of the selected stage.
    static engine::RefPtr<engine::Scene> title(bool atSelect, bool atDetail);
    // The stage select as a scene of its own, on the detail of the selected stage.
    static engine::RefPtr<engine::Scene> stageSelect();
    static engine::RefPtr<engine::Scene> match(GameMode mode);
    static engine::RefPtr<engine::Scene> stageClear(GameMode mode, long long score, bool isStageClear);

    // Overlays a screen adds over itself. The pause menu doubles as the
    // loading overlay; the delegate is the screen that adds it and outlives it.
    static engine::RefPtr<engine::Node> pauseMenu(PauseDelegate* delegate, bool loadingMode);
    static engine::RefPtr<engine::Node> help(const std::function<void()>& onClose);
    static engine::RefPtr<engine::Node> timingCheck();

    // Stand-ins, until cleared with null or useGameScreens().
    using TitleFactory = std::function<engine::RefPtr<engine::Scene>(bool atSelect, bool atDetail)>;
    using StageClearFactory =
        std::function<engine::RefPtr<engine::Scene>(GameMode mode, long long score, bool isStageClear)>;
    using PauseMenuFactory = std::function<engine::RefPtr<engine::Node>(PauseDelegate*, bool loadingMode)>;
    static void setTitleFactory(TitleFactory factory);
    static void setStageClearFactory(StageClearFactory factory);
    static void setPauseMenuFactory(PauseMenuFactory factory);
    static void useGameScreens();

    Screens() = delete;
};
