// A node stepped every frame by update(dt), and a timer every half second.
#include <cstdio>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/testing/Harness.h"

// Overrides update(dt); scheduleUpdate() asks for it once per frame.
class Clock : public engine::Node {
public:
    float elapsed = 0;
    void update(float dt) override { elapsed += dt; }
};

int main() {
    engine::Harness harness;
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    engine::RefPtr<Clock> clock = engine::retained(new Clock());
    if (!clock->init()) return 1;
    scene->addChild(clock);
    harness.runScene(scene);

    clock->scheduleUpdate();
    int ticks = 0;
    // Keyed: scheduling "tick" again would restart it rather than add a second one.
    clock->schedule([&](float) { ++ticks; }, 0.5f, "tick");
    harness.step(120);  // two seconds

    std::printf("%.3f s counted, %d half-second ticks\n", clock->elapsed, ticks);
    return ticks == 4 && clock->elapsed > 1.99f && clock->elapsed < 2.01f ? 0 : 1;
}
