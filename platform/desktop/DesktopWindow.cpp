/*
 * Opens the runner's SDL window and makes a GL context current in it, asking for OpenGL ES 2.0
 * first and a desktop 2.1 compatibility context second. Both attempts go through open, which
 * leaves nothing half made behind when it fails. The object owns the window and context handles
 * until close, which the destructor also calls. Sizes are asked of SDL on each call, so mouse
 * conversion follows a resize.
 */
#include "DesktopWindow.h"

#include "GraphicsDriverPin.h"
#include "engine/base/Log.h"

namespace desktop {

std::unique_ptr<DesktopWindow> DesktopWindow::create(int width, int height, bool visible,
                                                     std::string* error) {
    // The constructor is private, so std::make_unique could not reach it.
    std::unique_ptr<DesktopWindow> window(new DesktopWindow());
    std::string esError;
    if (window->open(width, height, visible, true, &esError)) return window;
    // Some desktop drivers offer no ES profile; Mesa's compatibility
    // contexts still compile "#version 100" shaders.
    std::string glError;
    if (window->open(width, height, visible, false, &glError)) {
        engine::logWarning("runner: no OpenGL ES 2.0 context (%s); using desktop OpenGL", esError.c_str());
        return window;
    }
    if (error) *error = "OpenGL ES 2.0: " + esError + "; desktop OpenGL: " + glError;
    return nullptr;
}

bool DesktopWindow::open(int width, int height, bool visible, bool gles, std::string* error) {
    close();
    // SDL keeps GL attributes globally and reads them when the window and context are made, so
    // they are set before both and start from the defaults on each attempt.
    SDL_GL_ResetAttributes();
    if (gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    }
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= visible ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_HIDDEN;
    window_ =
        SDL_CreateWindow("Strovelle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        if (error) *error = std::string("no window: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_ || SDL_GL_MakeCurrent(window_, context_) != 0) {
        // The message is taken before close, whose own SDL calls could replace it.
        if (error) *error = std::string("no context: ") + SDL_GetError();
        close();
        return false;
    }
    gles_ = gles;
    // The pin finds only libraries that are already loaded, so it comes after the context has
    // brought the driver in.
    pinGraphicsDriver();
    // Frames are paced by the runner; vsync only keeps them from tearing.
    if (visible) SDL_GL_SetSwapInterval(1);
    return true;
}

void DesktopWindow::close() {
    // The context goes before the window it was made for. Nulling both handles lets open and the
    // destructor call close again without harm.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
}

DesktopWindow::~DesktopWindow() { close(); }

// On failure the old context is already gone while the window stays open; GL objects made in the
// old context do not carry over to the new one.
bool DesktopWindow::replaceContext(std::string* error) {
    SDL_GL_MakeCurrent(window_, nullptr);
    if (context_) SDL_GL_DeleteContext(context_);
    // The attributes set when the window opened still hold, so the new context is of the same kind.
    context_ = SDL_GL_CreateContext(window_);
    if (!context_ || SDL_GL_MakeCurrent(window_, context_) != 0) {
        if (error) *error = std::string("no new context: ") + SDL_GetError();
        return false;
    }
    return true;
}

void DesktopWindow::swap() { SDL_GL_SwapWindow(window_); }

engine::Size DesktopWindow::getDrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return engine::Size(float(w), float(h));
}

engine::Size DesktopWindow::getWindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return engine::Size(float(w), float(h));
}

engine::Vec2 DesktopWindow::windowToPixels(float x, float y) const {
    const engine::Size points = getWindowSize();
    const engine::Size pixels = getDrawableSize();
    // A window reported with no extent would divide by zero, so the position passes through
    // unscaled. Otherwise a 360x640 window with 720x1280 pixels turns (90, 100) into (180, 200).
    if (points.width <= 0 || points.height <= 0) return engine::Vec2(x, y);
    return engine::Vec2(x * pixels.width / points.width, y * pixels.height / points.height);
}

}  // namespace desktop
