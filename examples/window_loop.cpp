// A host of the engine in a real window: SDL opens it with a GL context, the
// loop turns mouse presses into touches and steps the director 60 times a
// second, and the context is thrown away and made again halfway, as a phone
// does to an app sent to the background. A tap turns the square green.
//
// Shown in a window when there is a display; CTest runs it on SDL's offscreen
// driver and pushes the click and the context change itself.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/platform/GLView.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/Renderer.h"

namespace {

constexpr int kWidth = 320, kHeight = 480;
constexpr Uint32 kReplaceContextEvent = SDL_USEREVENT;

struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    bool open() {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        window = SDL_CreateWindow("engine example", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                  kHeight, SDL_WINDOW_OPENGL);
        return window && makeContext();
    }
    bool makeContext() {
        context = SDL_GL_CreateContext(window);
        return context && SDL_GL_MakeCurrent(window, context) == 0;
    }
    void dropContext() {
        SDL_GL_MakeCurrent(window, nullptr);
        SDL_GL_DeleteContext(context);
        context = nullptr;
    }
    ~Window() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
    }
};

void pushClick(int x, int y) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
}

// The colour the last frame drew at a design point; the backend hands the
// frame over once it is drawn.
struct PixelProbe {
    engine::Vec2 point;
    bool seen = false;
    uint8_t rgb[3] = {};

    void ask(engine::Renderer& renderer) {
        seen = false;
        renderer.getBackend()->captureNextFrame([this](std::vector<uint8_t> rgba, int width, int height) {
            // Rows come bottom-up, as GL reads them; design points start bottom-left too.
            const int x = int(point.x * float(width) / float(kWidth));
            const int y = int(point.y * float(height) / float(kHeight));
            const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 4;
            for (int c = 0; c < 3; ++c) rgb[c] = rgba[at + size_t(c)];
            seen = true;
        });
    }
    bool isGreen() const { return seen && rgb[1] > 150 && rgb[0] < 100; }
};

}  // namespace

int main() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::printf("no video: %s\n", SDL_GetError());
        return 1;
    }
    int status = 1;
    {
        Window window;
        if (!window.open()) {
            std::printf("no GL window: %s\n", SDL_GetError());
            SDL_Quit();
            return 1;
        }
        engine::Director* director = engine::Director::getInstance();
        director->setOpenGLView(std::make_unique<engine::GLView>("example", engine::Size(kWidth, kHeight)));
        director->getOpenGLView()->setDesignResolutionSize(kWidth, kHeight,
                                                           engine::ResolutionPolicy::FixedWidth);
        director->getRenderer()->setBackend(engine::GLRenderBackend::create());

        engine::RefPtr<engine::Scene> scene = engine::Scene::create();
        engine::RefPtr<engine::LayerColor> square =
            engine::LayerColor::create(engine::Color4B(200, 40, 40, 255), 100, 100);
        square->setPosition(110, 190);
        scene->addChild(square);
        engine::RefPtr<engine::EventListenerTouchOneByOne> listener =
            engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [&](engine::Touch* touch, engine::Event*) {
            const engine::Vec2 local = square->convertToNodeSpace(touch->getLocation());
            return engine::Rect(engine::Vec2(), square->getContentSize()).containsPoint(local);
        };
        listener->onTouchEnded = [&](engine::Touch*, engine::Event*) {
            square->setColor(engine::Color3B(40, 200, 40));
        };
        // Tied to the square: it stops with the square and goes with it.
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, square.get());
        director->runWithScene(scene);

        // The script a person would play: click the square, then lose the context.
        pushClick(kWidth / 2, kHeight / 2);
        SDL_Event later{};
        later.type = kReplaceContextEvent;
        bool contextReplaced = false;
        PixelProbe probe{engine::Vec2(160, 240)};
        const int frames = 120;
        for (int frame = 0; frame < frames; ++frame) {
            if (frame == 30) SDL_PushEvent(&later);
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                engine::GLView* view = director->getOpenGLView();
                // Window pixels (top-left origin) to design points (bottom-left).
                const engine::Vec2 pixel(float(event.button.x), float(event.button.y));
                if (event.type == SDL_MOUSEBUTTONDOWN) view->handleTouchBegin(0, view->frameToDesign(pixel));
                if (event.type == SDL_MOUSEBUTTONUP) view->handleTouchEnd(0, view->frameToDesign(pixel));
                if (event.type == kReplaceContextEvent) {
                    director->onContextLost();
                    window.dropContext();
                    contextReplaced = window.makeContext() && director->onContextRestored();
                }
                if (event.type == SDL_QUIT) frame = frames;
            }
            if (frame == frames - 2) probe.ask(*director->getRenderer());
            director->mainLoop(1.0f / 60.0f);
            SDL_GL_SwapWindow(window.window);
            if (!std::getenv("SDL_VIDEODRIVER")) SDL_Delay(16);
        }
        std::printf("square %s after the tap, context %s\n", probe.isGreen() ? "green" : "not green",
                    contextReplaced ? "replaced" : "not replaced");
        status = probe.isGreen() && contextReplaced ? 0 : 1;
        engine::Director::destroyInstance();
    }
    SDL_Quit();
    return status;
}
