#pragma once
// The demo scene: a ball field drawn with the engine's pieces (colour layers,
// sprites from the game's atlases, labels, a menu, particles and actions),
// so the runner shows something real before the game exists. The sky's top
// band and the field's bottom band stay still, for screenshot checks.
#include "engine/core/Scene.h"

namespace desktop {

class DemoScene : public engine::Scene {
public:
    // Colours the screenshot checks look for.
    static constexpr engine::Color4B kSkyColor{86, 170, 235, 255};
    static constexpr engine::Color4B kFieldColor{46, 150, 70, 255};
    // Share of the screen height the field covers, from the bottom.
    static constexpr float kFieldShare = 0.3f;

    static engine::RefPtr<DemoScene> create();
    bool init() override;

private:
    DemoScene() = default;
    template <typename T, typename... Args>
    friend engine::RefPtr<T> engine::makeInitialized(Args&&... args);

    void addBackground();
    void addSprites();
    void addLabels();
    void addMenu();
    void addParticles();

    engine::Size size_;
};

}  // namespace desktop
