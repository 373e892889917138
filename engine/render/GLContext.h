#pragma once
// A hidden SDL window with an OpenGL ES 2.0 context, made current, for
// tests, benchmarks and headless runs. With SDL_VIDEODRIVER=offscreen SDL
// makes it through EGL with no display at all.
#include <memory>
#include <string>

#include "engine/base/Geometry.h"

namespace engine {

class GLContext {
public:
    // Null when SDL or the context cannot be set up; `error` then says why.
    static std::unique_ptr<GLContext> create(int width, int height, std::string* error = nullptr);
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    void makeCurrent();
    // Destroys the GL context, and everything in it, and makes a new one current
    // on the same window: what a phone does to a game sent to the background.
    // False with `error` set when no new context can be made.
    bool replaceContext(std::string* error = nullptr);
    void swapBuffers();
    // Pixels GL draws into (may differ from the window size on high-density screens).
    Size getDrawableSize() const;
    // SDL_Window* and SDL_GLContext, for code that talks to SDL itself (the benchmark).
    void* getWindow() const { return window_; }
    void* getNativeContext() const { return context_; }

private:
    GLContext() = default;

    void* window_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace engine
