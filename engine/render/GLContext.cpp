/*
 * Owns a hidden SDL window and the OpenGL ES 2.0 context on it, and gives both back in the
 * destructor. create() stores each handle in the object as soon as it exists, so a later failure
 * is cleaned up by the same destructor. replaceContext() swaps the context while the window stays.
 */
#include "engine/render/GLContext.h"

#include <SDL.h>

namespace engine {

std::unique_ptr<GLContext> GLContext::create(int width, int height, std::string* error) {
    auto fail = [&](const char* what) -> std::unique_ptr<GLContext> {
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        return nullptr;
    };
    // Counted by SDL, so every context pairs this with one QuitSubSystem.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("SDL video does not start");
    // Video and the GL driver stay loaded for the life of the process:
    // reloading Mesa for every context is slow, and once unloaded its
    // allocations can no longer be told apart from ours by leak checkers.
    static const bool driverPinned = [] {
        // This second count on the video subsystem is not given back, so the QuitSubSystem of each
        // context cannot bring it to zero. Being static, it runs once per process.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        return SDL_GL_LoadLibrary(nullptr) == 0;
    }();
    (void)driverPinned;
    std::unique_ptr<GLContext> context(new GLContext());
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("Strovelle", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        // window_ is still null, so the destructor will not give back the count taken above; it is
        // done by hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("no window");
    }
    context->window_ = window;
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (!gl) return fail("no OpenGL ES 2.0 context");
    context->context_ = gl;
    if (SDL_GL_MakeCurrent(window, gl) != 0) return fail("context cannot be made current");
    return context;
}

GLContext::~GLContext() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    // window_ also stands for the video count taken in create(): both exist or neither does.
    if (window_) {
        SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void GLContext::makeCurrent() {
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_));
}

bool GLContext::replaceContext(std::string* error) {
    auto* window = static_cast<SDL_Window*>(window_);
    // Detached first, so the old context is not current when it is deleted.
    SDL_GL_MakeCurrent(window, nullptr);
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    // On failure this may leave context_ null, which the destructor and another replaceContext()
    // both accept.
    context_ = SDL_GL_CreateContext(window);
    if (!context_ || SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context_)) != 0) {
        if (error) *error = std::string("no new OpenGL ES 2.0 context: ") + SDL_GetError();
        return false;
    }
    return true;
}

void GLContext::swapBuffers() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

Size GLContext::getDrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return Size(float(w), float(h));
}

}  // namespace engine
