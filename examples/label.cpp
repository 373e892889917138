// A TrueType label in the game's font, with Japanese text, centred on screen.
#include "engine/ui/Label.h"

#include <cstdio>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/io/FileUtils.h"
#include "engine/testing/Harness.h"

// Lays out one label, runs a single frame and exits with 0 only if the text has a positive size
// and the frame drew exactly one quad, so the whole string must go out as one picture.
int main() {
    engine::Harness harness;
    // Set before the label is made, because the font is given by bare file name.
    engine::FileUtils::getInstance()->setSearchPaths({STROVELLE_RESOURCES_DIR "/fonts"});

    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    engine::RefPtr<engine::Label> label =
        engine::Label::createWithTTF(engine::TTFConfig("Basic.ttf", 24), "ナイスバッティング!");
    if (!label) return 1;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    label->setPosition(win.width / 2, win.height / 2);
    scene->addChild(label);
    harness.runScene(scene);
    harness.step();

    const engine::Size size = label->getContentSize();
    std::printf("\"%s\": %.0f x %.0f points\n", label->getString().c_str(), size.width, size.height);
    return size.width > 0 && size.height > 0 && harness.lastFrameQuadCount() == 1 ? 0 : 1;
}
