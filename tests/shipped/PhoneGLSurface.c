/* The GL surface of the desktop phone host: what a phone's GL view gets from
   EGL, made here with SDL (its offscreen driver needs no display). Only the
   phone host's test loads it; the game never sees it. */
#include <SDL.h>
#include <jni.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

typedef struct {
    SDL_Window* window;
    SDL_GLContext context;
} Surface;

static Surface* fromHandle(jlong handle) { return (Surface*)(intptr_t)handle; }

/* A hidden window and a GL ES 2.0 context current on the calling thread; 0 on failure. */
JNIEXPORT jlong JNICALL Java_strovelle_phonehost_GLSurface_nativeCreate(JNIEnv* env, jclass cls, jint width,
                                                                        jint height) {
    (void)env;
    (void)cls;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "phone GL surface: %s\n", SDL_GetError());
        return 0;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    Surface* surface = calloc(1, sizeof *surface);
    if (!surface) return 0;
    surface->window = SDL_CreateWindow("phone", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (surface->window) surface->context = SDL_GL_CreateContext(surface->window);
    if (!surface->context || SDL_GL_MakeCurrent(surface->window, surface->context) != 0) {
        fprintf(stderr, "phone GL surface: %s\n", SDL_GetError());
        if (surface->window) SDL_DestroyWindow(surface->window);
        free(surface);
        return 0;
    }
    return (jlong)(intptr_t)surface;
}

/* The context dies with everything made in it, as in the background. */
JNIEXPORT void JNICALL Java_strovelle_phonehost_GLSurface_nativeLoseContext(JNIEnv* env, jclass cls,
                                                                            jlong handle) {
    (void)env;
    (void)cls;
    Surface* surface = fromHandle(handle);
    if (!surface || !surface->context) return;
    SDL_GL_MakeCurrent(surface->window, NULL);
    SDL_GL_DeleteContext(surface->context);
    surface->context = NULL;
}

JNIEXPORT jboolean JNICALL Java_strovelle_phonehost_GLSurface_nativeNewContext(JNIEnv* env, jclass cls,
                                                                               jlong handle) {
    (void)env;
    (void)cls;
    Surface* surface = fromHandle(handle);
    if (!surface) return JNI_FALSE;
    if (!surface->context) surface->context = SDL_GL_CreateContext(surface->window);
    return surface->context && SDL_GL_MakeCurrent(surface->window, surface->context) == 0 ? JNI_TRUE
                                                                                          : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_strovelle_phonehost_GLSurface_nativeSwap(JNIEnv* env, jclass cls, jlong handle) {
    (void)env;
    (void)cls;
    Surface* surface = fromHandle(handle);
    if (surface && surface->context) SDL_GL_SwapWindow(surface->window);
}

JNIEXPORT void JNICALL Java_strovelle_phonehost_GLSurface_nativeDestroy(JNIEnv* env, jclass cls,
                                                                        jlong handle) {
    Java_strovelle_phonehost_GLSurface_nativeLoseContext(env, cls, handle);
    Surface* surface = fromHandle(handle);
    if (!surface) return;
    SDL_DestroyWindow(surface->window);
    free(surface);
}

/* How many different colours the frame drawn so far holds (a black screen
   has one), read back before the swap; -1 when it cannot be read. */
JNIEXPORT jint JNICALL Java_strovelle_phonehost_GLSurface_nativeColoursDrawn(JNIEnv* env, jclass cls,
                                                                             jint width, jint height) {
    (void)env;
    (void)cls;
    typedef void (*ReadPixels)(int, int, int, int, unsigned, unsigned, void*);
    ReadPixels readPixels = (ReadPixels)SDL_GL_GetProcAddress("glReadPixels");
    uint32_t* pixels = malloc((size_t)width * (size_t)height * 4);
    if (!readPixels || !pixels) {
        free(pixels);
        return -1;
    }
    readPixels(0, 0, width, height, 0x1908 /* GL_RGBA */, 0x1401 /* GL_UNSIGNED_BYTE */, pixels);
    /* Colours seen, in a small open-addressed set. */
    enum { kSlots = 4096 };
    uint32_t seen[kSlots];
    char used[kSlots] = {0};
    jint count = 0;
    for (size_t i = 0; i < (size_t)width * (size_t)height && count < kSlots / 2; i++) {
        uint32_t c = pixels[i] | 0xff000000u;
        size_t slot = (c * 2654435761u) % kSlots;
        while (used[slot] && seen[slot] != c) slot = (slot + 1) % kSlots;
        if (!used[slot]) {
            used[slot] = 1;
            seen[slot] = c;
            count++;
        }
    }
    free(pixels);
    return count;
}
