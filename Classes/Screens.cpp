/*
 * Builds screens and overlays by handing each request to the class that implements it. Title,
 * stage clear and pause menu first look for a registered factory and use it when one is set; the
 * others go straight to the game's own class. The setters and the builders share one factory
 * object per screen.
 */
#include "Screens.h"

#include <utility>

#include "CalibrationLayer.h"
#include "ClearLayer.h"
#include "GameScene.h"
#include "HelpLayer.h"
#include "PauseLayer.h"
#include "SelectLayer.h"
#include "TitleLayer.h"

using engine::RefPtr;

namespace {
// Held inside the function, so it is constructed on first use, and returned by reference, so a
// setter and the builder work on the same object. It starts empty, which tests as false.
Screens::TitleFactory& titleFactory() {
    static Screens::TitleFactory factory;
    return factory;
}
Screens::StageClearFactory& stageClearFactory() {
    static Screens::StageClearFactory factory;
    return factory;
}
Screens::PauseMenuFactory& pauseMenuFactory() {
    static Screens::PauseMenuFactory factory;
    return factory;
}
}  // namespace

RefPtr<engine::Scene> Screens::title(bool atSelect, bool atDetail) {
    // Whatever a registered factory answers is final: a null from it goes to the caller.
    if (titleFactory()) return titleFactory()(atSelect, atDetail);
    return TitleLayer::createScene(atSelect, atDetail);
}

RefPtr<engine::Scene> Screens::stageSelect() { return SelectLayer::createScene(); }

RefPtr<engine::Scene> Screens::match(GameMode mode) { return GameScene::sceneWithGameMode(mode); }

RefPtr<engine::Scene> Screens::stageClear(GameMode mode, long long score, bool isStageClear) {
    if (stageClearFactory()) return stageClearFactory()(mode, score, isStageClear);
    return ClearLayer::sceneWithResult(mode, score, isStageClear);
}

RefPtr<engine::Node> Screens::pauseMenu(PauseDelegate* delegate, bool loadingMode) {
    if (pauseMenuFactory()) return pauseMenuFactory()(delegate, loadingMode);
    return PauseLayer::create(delegate, loadingMode);
}

RefPtr<engine::Node> Screens::help(const std::function<void()>& onClose) {
    return HelpLayer::create(onClose);
}

RefPtr<engine::Node> Screens::timingCheck() { return CalibrationLayer::create(); }

void Screens::setTitleFactory(TitleFactory factory) { titleFactory() = std::move(factory); }
void Screens::setStageClearFactory(StageClearFactory factory) { stageClearFactory() = std::move(factory); }
void Screens::setPauseMenuFactory(PauseMenuFactory factory) { pauseMenuFactory() = std::move(factory); }

// Null empties each factory, so its test fails and the game's own screen is built again.
void Screens::useGameScreens() {
    setTitleFactory(nullptr);
    setStageClearFactory(nullptr);
    setPauseMenuFactory(nullptr);
}
