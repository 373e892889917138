// Cold start: from the moment a fresh process is started to the end of its
// first drawn title frame, headless (SDL's offscreen driver, GL backend, SDL
// audio on its dummy driver), doing what the runner does at launch, with the
// runner's default host (the Java desktop host in a JVM) or none.
//
//   coldstart_bench [runs] [jvm|none] [cold|dropall]   starts `runs` fresh processes, prints one line each
//   coldstart_bench --probe T0 HOST     (internal) one start; T0 is the parent's clock at fork
//
// Each probe prints "coldstart_ms <total> <phase> <ms> ..." on stdout; with the
// JVM host, which starts on its own thread as in the runner, the line ends with
// how long after the first frame the host was still starting (its calls queued
// meanwhile). The
// page cache is warm (the previous start read everything moments ago) unless
// `cold` is given: then before each start the game's own files (its content,
// its library and this program) are dropped from the cache. The system's
// libraries (SDL, Mesa, the JVM) stay cached: dropping the whole cache would
// slow every other job on a shared machine. `dropall` does drop the whole
// page cache before each start (root only), for the one row that needs it.
#include <GLES2/gl2.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bridge/AppEntry.h"
#include "bridge/DesktopJvm.h"
#include "bridge/DesktopJvmStart.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/Application.h"
#include "engine/platform/GLView.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/Renderer.h"

namespace {

// Asks the kernel to forget the cached pages of one file (clean pages only, so nothing is lost).
void dropFromPageCache(const std::filesystem::path& file) {
    const int fd = open(file.c_str(), O_RDONLY);
    if (fd < 0) return;
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    close(fd);
}

void dropGameFilesFromPageCache() {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(STROVELLE_RESOURCES_DIR, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec)) dropFromPageCache(it->path());
    }
    dropFromPageCache(bridge::libraryPath());
    dropFromPageCache(std::filesystem::read_symlink("/proc/self/exe", ec));
#ifdef STROVELLE_DESKTOP_HOST_JAR
    dropFromPageCache(STROVELLE_DESKTOP_HOST_JAR);
#endif
}

// As a phone after a reboot: nothing of the game, its libraries or the system's is in memory.
bool dropWholePageCache() {
    sync();
    const int fd = open("/proc/sys/vm/drop_caches", O_WRONLY);
    const bool dropped = fd >= 0 && write(fd, "1", 1) == 1;
    if (fd >= 0) close(fd);
    if (!dropped) std::perror("dropping the page cache (/proc/sys/vm/drop_caches, needs root)");
    return dropped;
}

int64_t monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int probe(int64_t t0, bool jvmHost) {
    std::vector<std::pair<const char*, int64_t>> marks;
    auto mark = [&](const char* name) { marks.emplace_back(name, monotonicNs()); };
    mark("exec");  // process loaded, libraries linked, main entered
    engine::setLogToStderr(false);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    std::random_device rd;
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("strovelle-coldstart-" + std::to_string(rd()));
    std::filesystem::create_directories(dataDir);
    auto* files = engine::FileUtils::getInstance();
    files->setDefaultResourceRootPath(STROVELLE_RESOURCES_DIR);
    files->setWritablePath(dataDir.string());
    engine::UserDefault::setStoreFilePath((dataDir / "UserDefault.sqlite").string());
    // Where the runner starts its host: on its own thread, before the window.
#ifdef STROVELLE_DESKTOP_HOST_JAR
    const std::string jar = STROVELLE_DESKTOP_HOST_JAR;
#else
    const std::string jar;
#endif
    if (jvmHost && jar.empty()) {
        std::fprintf(stderr, "the Java host jar is not built\n");
        return 1;
    }
    std::unique_ptr<bridge::DesktopJvmStart> host;
    if (jvmHost) host = std::make_unique<bridge::DesktopJvmStart>(jar, false);
    // As the runner does: the start-up sheets decode while the window is made.
    if (!strovelleAppInit() || !engine::Application::getInstance()) {
        std::fprintf(stderr, "the application did not launch\n");
        return 1;
    }
    engine::Application::getInstance()->applicationWillLaunch();
    mark("prepare");

    std::string error;
    auto gl = engine::GLContext::create(640, 1136, &error);
    if (!gl) {
        std::fprintf(stderr, "no GL context: %s\n", error.c_str());
        return 1;
    }
    mark("window");
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(std::make_unique<engine::GLView>("Game", gl->getDrawableSize()));
    director->getRenderer()->setBackend(engine::GLRenderBackend::create());
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->setBackend(std::make_unique<engine::SdlMixerAudioBackend>());
    if (!audio->isAvailable()) audio->setBackend(std::make_unique<engine::NullAudioBackend>());
    mark("engine");

    if (!engine::Application::getInstance()->applicationDidFinishLaunching()) {
        std::fprintf(stderr, "the application did not launch\n");
        return 1;
    }
    mark("launch");
    director->mainLoop(1.0f / 60.0f);
    glFinish();
    mark("first_frame");
    const int64_t firstFrame = marks.back().second;
    // As the runner does after the first frame; host calls made until now were
    // queued. The wait is shown after the total, not in it.
    if (host && !host->join()) {
        std::fprintf(stderr, "the Java host does not start\n");
        return 1;
    }
    const int64_t hostReady = monotonicNs();
    const int drawCalls = director->getRenderer()->getDrawCallsLastFrame();

    std::printf("coldstart_ms %.3f", double(firstFrame - t0) / 1e6);
    int64_t previous = t0;
    for (const auto& [name, at] : marks) {
        std::printf(" %s %.3f", name, double(at - previous) / 1e6);
        previous = at;
    }
    if (host) std::printf(" host_wait_after_first_frame %.3f", double(hostReady - firstFrame) / 1e6);
    std::printf(" draw_calls %d\n", drawCalls);
    std::fflush(stdout);

    // Not part of the figure: a quiet shutdown as the runner does it.
    engine::UserDefault::destroyInstance();
    bridge::resetApplication();
    engine::Director::destroyInstance();
    engine::AudioEngine::destroyInstance();
    gl.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    return drawCalls > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--probe")
        return probe(std::strtoll(argv[2], nullptr, 10), std::string(argv[3]) == "jvm");
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const std::string host = argc > 2 ? argv[2] : "jvm";
    const std::string cache = argc > 3 ? argv[3] : "warm";
    int failures = 0;
    for (int i = 0; i < runs; ++i) {
        if (cache == "cold") dropGameFilesFromPageCache();
        if (cache == "dropall" && !dropWholePageCache()) return 1;
        const int64_t t0 = monotonicNs();
        const pid_t child = fork();
        if (child == 0) {
            const std::string start = std::to_string(t0);
            execl("/proc/self/exe", argv[0], "--probe", start.c_str(), host.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failures;
    }
    return failures ? 1 : 0;
}
