/* The shipped library driven the way a phone's activity and GL view drive
   it: a render thread owns the GL context, creates the surface and draws
   frames; touches, pause and resume come from the main ("UI") thread; in the
   background the context is destroyed and a new one is made on resume; then
   the process is killed in the background and started again on the same
   data folder. The game is watched through what it tells the recording Java
   host, through its log (which reaches a C log output with tags and
   priorities) and through its settings store as SQLite reads it. */
#include <SDL.h>
#include <pthread.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "TestHost.h"
#include "bridge/HostEntry.h"
#include "bridge/NativeInterface.h"

enum { kWidth = 640, kHeight = 1136 };

#define EXPORT(name) static __typeof__(&(name)) name##_ = NULL
#define BIND(name) name##_ = EXPORTED(name)

EXPORT(strovelleAppInit);
EXPORT(strovelleSetDataDirectory);
EXPORT(strovelleSurfaceCreated);
EXPORT(strovelleSurfaceChanged);
EXPORT(strovelleDrawFrame);
EXPORT(strovelleTouchesBegan);
EXPORT(strovelleTouchesEnded);
EXPORT(strovelleBackKey);
EXPORT(strovelleBackKeyUsed);
EXPORT(strovellePause);
EXPORT(strovelleResume);
EXPORT(strovelleLowMemory);
EXPORT(strovelleSetLogOutput);

/* --- the log as the host's output receives it --- */

static pthread_mutex_t logMutex = PTHREAD_MUTEX_INITIALIZER;
static char logText[1 << 18];
static int sawDebugFromBridge = 0, sawInfoFromMain = 0, sawWarningFromSurface = 0;

static void logOutput(int priority, const char* tag, const char* text) {
    pthread_mutex_lock(&logMutex);
    const size_t used = strlen(logText);
    snprintf(logText + used, sizeof logText - used, "%d %s: %s\n", priority, tag ? tag : "-", text);
    if (tag && strcmp(tag, "NativeInterface") == 0 && priority == STROVELLE_LOG_DEBUG) sawDebugFromBridge = 1;
    if (tag && strcmp(tag, "main") == 0 && priority == STROVELLE_LOG_INFO) sawInfoFromMain = 1;
    if (tag && strcmp(tag, "HostSurface") == 0 && priority == STROVELLE_LOG_WARNING)
        sawWarningFromSurface = 1;
    pthread_mutex_unlock(&logMutex);
}

static int logged(const char* piece) {
    pthread_mutex_lock(&logMutex);
    const int found = strstr(logText, piece) != NULL;
    pthread_mutex_unlock(&logMutex);
    return found;
}

/* --- the render thread: a GLSurfaceView's GL thread --- */

enum Command { Draw, LoseContext, AskBack, Stop };
static _Atomic int command = Draw;
/* The answer to AskBack: -1 until the render thread has asked. */
static _Atomic int backUsed = -1;
static _Atomic int contextsMade = 0;
static _Atomic long framesDrawn = 0;
/* Set by the render thread once its context is gone and it waits. */
static _Atomic int contextDropped = 0;

static SDL_GLContext makeContext(SDL_Window* window) {
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context || SDL_GL_MakeCurrent(window, context) != 0) {
        fprintf(stderr, "no GL context: %s\n", SDL_GetError());
        exit(2);
    }
    ++contextsMade;
    return context;
}

static void* renderThread(void* unused) {
    (void)unused;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window =
        SDL_CreateWindow("phone", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        fprintf(stderr, "no window: %s\n", SDL_GetError());
        exit(2);
    }
    SDL_GLContext context = makeContext(window);
    strovelleSurfaceCreated_();
    strovelleSurfaceChanged_(kWidth, kHeight);
    for (;;) {
        const int now = command;
        if (now == Stop) break;
        if (now == LoseContext) {
            /* The activity went to the background: the view's context dies with
               everything in it, and the thread waits for the resume. */
            SDL_GL_MakeCurrent(window, NULL);
            SDL_GL_DeleteContext(context);
            contextDropped = 1;
            while (command == LoseContext) SDL_Delay(2);
            contextDropped = 0;
            context = makeContext(window);
            strovelleSurfaceCreated_();
            strovelleSurfaceChanged_(kWidth, kHeight);
            continue;
        }
        if (now == AskBack) {
            /* As the Android host asks, between two frames on the GL thread. */
            backUsed = strovelleBackKeyUsed_();
            command = Draw;
        }
        strovelleDrawFrame_();
        SDL_GL_SwapWindow(window);
        ++framesDrawn;
        SDL_Delay(1);
    }
    SDL_GL_MakeCurrent(window, NULL);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    return NULL;
}

/* --- the UI thread's view of it --- */

static double seconds(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

/* Waits up to 30 s for the host to be told `call`; the calls seen on the way
   are kept in `seen`. */
static int waitForHostCall(const char* call, char* seen, size_t size) {
    seen[0] = '\0';
    const double deadline = seconds() + 30.0;
    while (seconds() < deadline) {
        const char* calls = takeCalls();
        if (calls[0]) {
            strncat(seen, calls, size - strlen(seen) - 2);
            strcat(seen, "\n");
        }
        if (strstr(seen, call)) return 1;
        usleep(5000);
    }
    fprintf(stderr, "the host was never told %s; it saw:\n%s\n", call, seen);
    return 0;
}

static void waitForFrames(long count) {
    const long target = framesDrawn + count;
    const double deadline = seconds() + 30.0;
    while (framesDrawn < target && seconds() < deadline) usleep(2000);
}

/* A tap in design points of the 320-point-wide screen (origin bottom-left),
   as pixels of the surface (origin top-left), from this thread. */
static void tap(int id, float x, float y) {
    const float scale = (float)kWidth / 320.0f;
    const float designHeight = (float)kHeight / scale;
    const float px = x * scale, py = (designHeight - y) * scale;
    strovelleTouchesBegan_(1, &id, &px, &py, (long long)(seconds() * 1000.0));
    waitForFrames(2);
    strovelleTouchesEnded_(1, &id, &px, &py, (long long)(seconds() * 1000.0));
}

static void bindLibrary(void) {
    openLibrary(STROVELLE_SHIPPED_LIBRARY);
    BIND(strovelleAppInit);
    BIND(strovelleSetDataDirectory);
    BIND(strovelleSurfaceCreated);
    BIND(strovelleSurfaceChanged);
    BIND(strovelleDrawFrame);
    BIND(strovelleTouchesBegan);
    BIND(strovelleTouchesEnded);
    BIND(strovelleBackKey);
    BIND(strovelleBackKeyUsed);
    BIND(strovellePause);
    BIND(strovelleResume);
    BIND(strovelleLowMemory);
    BIND(strovelleSetLogOutput);
}

/* What the Java host and the C side share in every life of the process. */
static pthread_t startProcess(const char* dataDir) {
    bindLibrary();
    startJvm(STROVELLE_TEST_HOST_JAR);
    loadLibraryFromJava(STROVELLE_SHIPPED_LIBRARY);
    strovelleSetLogOutput_(logOutput);
    strovelleSetDataDirectory_(dataDir);
    CHECK(strovelleAppInit_());
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "SDL: %s\n", SDL_GetError());
        exit(2);
    }
    pthread_t thread;
    pthread_create(&thread, NULL, renderThread, NULL);
    return thread;
}

static int finish(const char* life) {
    if (strstr(jvmOutput, "WARNING") || strstr(jvmOutput, "FATAL")) {
        fprintf(stderr, "the JVM warned:\n%s\n", jvmOutput);
        ++failures;
    }
    if (failures) fprintf(stderr, "%s: %d check(s) failed; the log:\n%s\n", life, failures, logText);
    return failures ? 1 : 0;
}

/* The first life: play, go to the background and back with a new context,
   go to the background again and tell the parent, which kills the process
   there, as a phone does to an app in the background. */
static void firstLife(const char* dataDir, const char* store, int toParent) {
    pthread_t thread = startProcess(dataDir);
    (void)thread;
    char seen[1 << 14];

    /* The title comes up and tells the host; its start button answers a tap
       made on this thread. */
    CHECK(waitForHostCall("onSceneEnter(1)", seen, sizeof seen));
    /* The title has no use for the back key: asked on the GL thread, the game
       leaves it to the host (which then leaves the app); asked from another
       thread it cannot answer yet, so the key is the game's. */
    waitForFrames(60);
    command = AskBack;
    const double asked = seconds();
    while (backUsed < 0 && seconds() < asked + 30.0) usleep(2000);
    CHECK(backUsed == 0);
    CHECK(strovelleBackKeyUsed_() == 1);
    tap(1, 160, 219);
    CHECK(waitForHostCall("reportFlurryWithEvent(\"T_GAME_START\")", seen, sizeof seen));
    strovelleLowMemory_();
    strovelleBackKey_();
    waitForFrames(5);
    CHECK(logged("low memory"));

    /* Background: the pause reaches the engine's thread at its next frame,
       which saves; then the context goes. */
    strovellePause_();
    waitForFrames(3);
    struct stat info;
    CHECK(stat(store, &info) == 0 && info.st_size > 0);
    command = LoseContext;
    /* Counted once the render thread has stopped, however slow its last frame. */
    const double dropDeadline = seconds() + 30.0;
    while (!contextDropped && seconds() < dropDeadline) usleep(2000);
    CHECK(contextDropped);
    const long framesBefore = framesDrawn;
    usleep(100000);
    CHECK(framesDrawn == framesBefore);

    /* Foreground with a new context: the game runs on. */
    strovelleResume_();
    command = Draw;
    waitForFrames(30);
    CHECK(contextsMade == 2);
    CHECK(framesDrawn >= framesBefore + 30);
    CHECK(logged("ON TIME"));
    CHECK(sawWarningFromSurface);

    /* The bridge logs the host's news at debug priority, the game at info. */
    callWithFlag("hintNormCompleted", JNI_FALSE);
    CHECK(sawDebugFromBridge);
    CHECK(sawInfoFromMain);

    strovellePause_();
    waitForFrames(3);
    const char verdict = finish("first life") == 0 ? 'y' : 'n';
    if (write(toParent, &verdict, 1) != 1) _exit(2);
    for (;;) pause();
}

/* The second life, on the first one's data folder. */
static int secondLife(const char* dataDir) {
    pthread_t thread = startProcess(dataDir);
    char seen[1 << 14];
    CHECK(waitForHostCall("onSceneEnter(1)", seen, sizeof seen));
    strovellePause_();
    waitForFrames(3);
    CHECK(!logged("corrupt"));
    command = Stop;
    pthread_join(thread, NULL);
    strovelleSetLogOutput_(NULL);
    return finish("second life");
}

/* The store's value of a key, as SQLite itself reads the file; -1 when absent. */
static long long storedInteger(const char* store, const char* key) {
    sqlite3* db = NULL;
    long long value = -1;
    if (sqlite3_open_v2(store, &db, SQLITE_OPEN_READONLY, NULL) == SQLITE_OK) {
        sqlite3_stmt* select = NULL;
        if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &select, NULL) ==
            SQLITE_OK) {
            sqlite3_bind_text(select, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(select) == SQLITE_ROW) value = sqlite3_column_int64(select, 0);
        }
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return value;
}

static int waitForChild(pid_t child) {
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    return status;
}

int main(void) {
    char dataDir[] = "/tmp/strovelle-phone-XXXXXX";
    if (!mkdtemp(dataDir)) return 2;
    char store[256];
    snprintf(store, sizeof store, "%s/UserDefault.sqlite", dataDir);
    const long long startedAt = (long long)time(NULL);

    int pipeFds[2];
    if (pipe(pipeFds) != 0) return 2;
    fflush(NULL);
    const pid_t first = fork();
    if (first == 0) {
        close(pipeFds[0]);
        firstLife(dataDir, store, pipeFds[1]);
    }
    close(pipeFds[1]);
    char verdict = 0;
    CHECK(read(pipeFds[0], &verdict, 1) == 1 && verdict == 'y');
    kill(first, SIGKILL);
    const int killed = waitForChild(first);
    CHECK(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGKILL);

    /* What the pause saved survived the kill. */
    const long long timeOff = storedInteger(store, "key_time_off");
    CHECK(timeOff >= startedAt && timeOff <= (long long)time(NULL));

    fflush(NULL);
    const pid_t second = fork();
    if (second == 0) _exit(secondLife(dataDir));
    const int ended = waitForChild(second);
    CHECK(WIFEXITED(ended) && WEXITSTATUS(ended) == 0);
    CHECK(storedInteger(store, "key_time_off") >= timeOff);

    if (failures) {
        fprintf(stderr, "%d check(s) failed\n", failures);
    } else {
        printf(
            "the game lived through a phone's lifecycle on the shipped library, killed and started again\n");
    }
    char remove[300];
    snprintf(remove, sizeof remove, "rm -rf '%s'", dataDir);
    if (system(remove) != 0) fprintf(stderr, "could not remove %s\n", dataDir);
    return failures ? 1 : 0;
}
