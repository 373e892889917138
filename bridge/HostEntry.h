/* The entry points a host's native glue calls on the library, with C types
   so any host can call them (the plain host calls are in NativeInterface.h). */
#ifndef STROVELLE_BRIDGE_HOST_ENTRY_H
#define STROVELLE_BRIDGE_HOST_ENTRY_H

#include <stdbool.h>

#include "bridge/NativeInterface.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Logs under "main" and creates the application object once; later calls
   keep the first object. Answers whether an application object exists. */
STROVELLE_EXPORT bool strovelleAppInit(void);

/* Where the settings store is kept (the app's private files folder): call it
   first, before the surface is created. Null or empty keeps the default. */
STROVELLE_EXPORT void strovelleSetDataDirectory(const char* dir);

/* A GL renderer's calls. Surface and frame calls come on the render thread,
   which becomes the engine's thread: a GL context is current there. The
   others may come from any thread; each is queued and run on the engine's
   thread at the start of the next frame, in order (at once when made on the
   engine's thread). A second surfaceCreated means the old context is lost. */
STROVELLE_EXPORT void strovelleSurfaceCreated(void);
/* The surface's size in pixels; the first call launches the game. */
STROVELLE_EXPORT void strovelleSurfaceChanged(int width, int height);
STROVELLE_EXPORT void strovelleDrawFrame(void);
/* count touches, each an id and a position in surface pixels (origin top-left).
   eventTimeMs: when the finger did it, in ms of the monotonic clock (Android's
   MotionEvent.getEventTime(), CLOCK_MONOTONIC); 0 when unknown. A cancel (a
   system gesture took the touch) never presses what is under the finger. */
STROVELLE_EXPORT void strovelleTouchesBegan(int count, const int* ids, const float* xs, const float* ys,
                                            long long eventTimeMs);
STROVELLE_EXPORT void strovelleTouchesMoved(int count, const int* ids, const float* xs, const float* ys,
                                            long long eventTimeMs);
STROVELLE_EXPORT void strovelleTouchesEnded(int count, const int* ids, const float* xs, const float* ys,
                                            long long eventTimeMs);
STROVELLE_EXPORT void strovelleTouchesCancelled(int count, const int* ids, const float* xs, const float* ys,
                                                long long eventTimeMs);
STROVELLE_EXPORT void strovelleBackKey(void);
/* The back key, handled at once on the engine's thread: 1 when the game used
   it, 0 when it left it to the host (the title: a phone then leaves the app).
   From another thread it is queued as strovelleBackKey and answers 1. */
STROVELLE_EXPORT int strovelleBackKeyUsed(void);
/* The app goes to the background: progress is saved before this returns
   when made on the engine's thread. */
STROVELLE_EXPORT void strovellePause(void);
STROVELLE_EXPORT void strovelleResume(void);
STROVELLE_EXPORT void strovelleLowMemory(void);

/* Log priorities, numbered as Android's log numbers them. */
enum { STROVELLE_LOG_DEBUG = 3, STROVELLE_LOG_INFO = 4, STROVELLE_LOG_WARNING = 5, STROVELLE_LOG_ERROR = 6 };
/* Receives every log line; tag may be null. Null restores stderr. */
typedef void (*StrovelleLogOutput)(int priority, const char* tag, const char* text);
STROVELLE_EXPORT void strovelleSetLogOutput(StrovelleLogOutput output);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* STROVELLE_BRIDGE_HOST_ENTRY_H */
