#pragma once
// The runner's SDL window with its GL context: OpenGL ES 2.0 when the driver
// has it, else a desktop compatibility context (which takes the engine's
// GLSL ES 1.00 shaders too). Resizable and HiDPI-aware when shown.
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/base/Geometry.h"

namespace desktop {

class DesktopWindow {
public:
    // Null when no window or context can be made; `error` says why. SDL's
    // video subsystem must be running.
    static std::unique_ptr<DesktopWindow> create(int width, int height, bool visible, std::string* error);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    void swap();
    // Destroys the GL context and makes a new one current, as a phone does to
    // a game sent to the background (F9 in the runner, for checking by hand).
    bool replaceContext(std::string* error);
    // Pixels GL draws into.
    engine::Size getDrawableSize() const;
    // Screen points, the unit of mouse positions.
    engine::Size getWindowSize() const;
    // A mouse position in window points to drawable pixels.
    engine::Vec2 windowToPixels(float x, float y) const;
    Uint32 getWindowId() const { return SDL_GetWindowID(window_); }
    bool isGles() const { return gles_; }

private:
    DesktopWindow() = default;
    bool open(int width, int height, bool visible, bool gles, std::string* error);
    void close();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool gles_ = true;
};

}  // namespace desktop
