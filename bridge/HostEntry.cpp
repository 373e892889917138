// The host-facing entry points of a GL renderer, over the engine's host surface.
#include "bridge/HostEntry.h"

#include "engine/base/Log.h"
#include "engine/platform/HostSurface.h"

namespace {
engine::HostSurface* surface() { return engine::HostSurface::getInstance(); }

// Translates by name rather than by casting, so the numbers hosts see stay fixed whatever values
// the engine's enum has; Warning, for example, becomes 5.
int toHostPriority(engine::LogPriority priority) {
    switch (priority) {
        case engine::LogPriority::Debug:
            return STROVELLE_LOG_DEBUG;
        case engine::LogPriority::Info:
            return STROVELLE_LOG_INFO;
        case engine::LogPriority::Warning:
            return STROVELLE_LOG_WARNING;
        case engine::LogPriority::Error:
            return STROVELLE_LOG_ERROR;
    }
    // Reached only by a value outside the four cases, which then counts as info.
    return STROVELLE_LOG_INFO;
}
}  // namespace

extern "C" {

void strovelleSetDataDirectory(const char* dir) {
    // The null test has to come first, because *dir reads the first character.
    if (dir && *dir) surface()->setDataDirectory(dir);
}

void strovelleSurfaceCreated(void) { surface()->surfaceCreated(); }
void strovelleSurfaceChanged(int width, int height) { surface()->surfaceChanged(width, height); }
void strovelleDrawFrame(void) { surface()->drawFrame(); }

// The four touch calls differ only in the phase they pass. Count and pointers go on as given, so
// each array must hold count entries.
void strovelleTouchesBegan(int count, const int* ids, const float* xs, const float* ys,
                           long long eventTimeMs) {
    surface()->touches(engine::TouchPhase::Began, count, ids, xs, ys, eventTimeMs);
}
void strovelleTouchesMoved(int count, const int* ids, const float* xs, const float* ys,
                           long long eventTimeMs) {
    surface()->touches(engine::TouchPhase::Moved, count, ids, xs, ys, eventTimeMs);
}
void strovelleTouchesEnded(int count, const int* ids, const float* xs, const float* ys,
                           long long eventTimeMs) {
    surface()->touches(engine::TouchPhase::Ended, count, ids, xs, ys, eventTimeMs);
}
void strovelleTouchesCancelled(int count, const int* ids, const float* xs, const float* ys,
                               long long eventTimeMs) {
    surface()->touches(engine::TouchPhase::Cancelled, count, ids, xs, ys, eventTimeMs);
}

void strovelleBackKey(void) { surface()->backKey(); }

// Turns the bool into exactly 1 or 0 for C callers.
int strovelleBackKeyUsed(void) { return surface()->backKeyUsed() ? 1 : 0; }
void strovellePause(void) { surface()->pause(); }
void strovelleResume(void) { surface()->resume(); }
void strovelleLowMemory(void) { surface()->lowMemory(); }

void strovelleSetLogOutput(StrovelleLogOutput output) {
    if (!output) {
        engine::setLogOutput(nullptr);
        return;
    }
    // The lambda copies the function pointer, so it doesn't depend on this call's parameter
    // afterwards, but the host's function must remain callable until another output replaces it.
    // Tag and text are passed on as they come.
    engine::setLogOutput([output](engine::LogPriority priority, const char* tag, const char* text) {
        output(toHostPriority(priority), tag, text);
    });
}

}  // extern "C"
