/*
 * Sets up a whole running game for a benchmark, steps it frame by frame and takes it down again.
 * The constructor makes the GL context first, then the data directory, harness, renderer, file
 * paths, audio and random source; a GL step that fails clears ok_ and leaves the rest undone, so
 * ok() comes before any other call. The frame methods and the launch loader drive that one
 * harness. Settings, files, audio and level data are process-wide singletons, so two worlds alive
 * at once would disturb each other.
 */
#include "bench/BenchWorld.h"

#include <GLES2/gl2.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "AppDelegate.h"
#include "Autoplay/GameSingletons.h"
#include "DataHelper.h"
#include "LevelModel.h"
#include "SoundManager.h"
#include "Utils/GameViewHelper.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"

namespace bench {

namespace {
std::filesystem::path freshDataDir() {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() / ("strovelle-bench-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir;
}

// Turns a line such as "VmRSS:  1234 kB" into bytes, here 1263616. An unreadable file or a missing
// field gives 0.
uint64_t statusField(const char* name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    // With the colon in the key, a name cannot match a longer field that merely starts with it.
    const std::string key = std::string(name) + ":";
    while (std::getline(status, line)) {
        if (line.compare(0, key.size(), key) != 0) continue;
        std::istringstream in(line.substr(key.size()));
        uint64_t kb = 0;
        in >> kb;
        return kb * 1024;
    }
    return 0;
}
}  // namespace

BenchWorld::BenchWorld(Backend backend) : backend_(backend) {
    engine::setLogToStderr(false);
    if (backend_ == Backend::Gl) {
        gl_ = engine::GLContext::create(kFrameW, kFrameH, &why_);
        if (!gl_) {
            // harness_ is still null and dataDir_ empty at this point. The destructor copes with
            // both, but harness() and the frame methods would dereference null.
            ok_ = false;
            return;
        }
    }
    dataDir_ = freshDataDir();
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setStoreFilePath((dataDir_ / "store.sqlite").string());

    engine::Harness::Options options;
    options.frameSize = {float(kFrameW), float(kFrameH)};
    harness_ = std::make_unique<engine::Harness>(options);
    if (gl_) {
        auto renderer = engine::GLRenderBackend::create();
        if (!renderer) {
            ok_ = false;
            why_ = "the GL backend does not start";
            return;
        }
        harness_->director()->getRenderer()->setBackend(std::move(renderer));
    }
    GameViewHelper::resetCachesForTesting();
    auto* files = engine::FileUtils::getInstance();
    files->setDefaultResourceRootPath(STROVELLE_RESOURCES_DIR "/");
    files->setWritablePath(dataDir_.string() + "/");
    files->setSearchPaths({"particle", "images", "data", "fonts", "sounds"});
    engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::NullAudioBackend>());
    GameSingletons::resetGameState();

    // A fixed seed: every run throws the same pitches and decoys.
    auto rng = std::make_shared<std::mt19937>(20240601u);
    // Both sources draw from one generator, so the order of calls across them decides the values.
    // The shared pointer keeps it alive as long as either lambda. The shift leaves 31 bits, at
    // most 2147483647, so the long is never negative even where it has 32 bits.
    harness_->setRandom([rng] { return uint32_t((*rng)()); }, [rng] { return long((*rng)() >> 1); });
}

BenchWorld::~BenchWorld() {
    // GL objects go while their context is still current.
    harness_.reset();
    GameSingletons::destroyAll();
    gl_.reset();
    // Empty when the GL context failed, as no directory was made by then. The error code keeps
    // remove_all from throwing out of a destructor.
    if (!dataDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

void BenchWorld::frame() {
    harness_->step();
    if (gl_) {
        glFinish();
        gl_->swapBuffers();
    }
}

// Steps the director directly and reads the clock before the swap, so the GPU's drawing counts but
// the buffer swap does not.
double BenchWorld::timedFrame() {
    const auto start = std::chrono::steady_clock::now();
    harness_->director()->mainLoop(engine::Harness::kFrameTime);
    if (gl_) glFinish();
    const double t = secondsSince(start);
    if (gl_) gl_->swapBuffers();
    return t;
}

const std::vector<std::string>& BenchWorld::startupSheets() {
    static const std::vector<std::string> sheets = [] {
        std::vector<std::string> names;
        auto add = [&](const char* plist) {
            const std::string name = plist;
            // Cuts the extension, which loadSheets() puts back: "a.plist" is kept as "a".
            names.push_back(name.substr(0, name.rfind('.')));
        };
        for (const char* plist : AppDelegate::kTitleSheets) add(plist);
        for (const char* plist : AppDelegate::kLaterSheets) add(plist);
        return names;
    }();
    return sheets;
}

int BenchWorld::loadStartupSheetsAsLaunched() {
    AppDelegate::prefetchStartupPictures();
    AppDelegate::addStartupSheets();
    engine::Director* director = harness_->director();
    engine::TextureCache* cache = director->getTextureCache();
    auto* frames = director->getSpriteFrameCache();
    constexpr int kMostFrames = 600;
    for (int frame = 0; frame < kMostFrames; ++frame) {
        // A sheet can be waiting at any of these stages, so all four must be clear in the same
        // check.
        const bool settled = cache->getPrefetchingCount() == 0 && cache->getPendingUploadCount() == 0 &&
                             cache->getStorageAheadCount() == 0 && !frames->hasLaterFiles();
        // The check comes before the frame, so the answer counts frames already run: 0 if nothing
        // was waiting.
        if (settled) return frame;
        this->frame();
        // Paced as the game's frames are: unpaced, the main thread would take
        // the cores the loader (at the lowest priority) needs, as no phone does.
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
    return -1;
}

std::vector<std::string> BenchWorld::stageSheets(int stage) {
    // Stages 0-1 use sheets 1-3, 2-3 use 4-6, 4 uses 7-9, 5 uses 10-11.
    const int first = stage <= 1 ? 1 : stage <= 3 ? 4 : stage == 4 ? 7 : 10;
    // Groups hold three sheets except the last: stage 3 gives 4 to 6, stage 5 gives 10 and 11.
    const int last = stage == 5 ? 11 : first + 2;
    std::vector<std::string> sheets;
    for (int n = first; n <= last; ++n) sheets.push_back("main_gameimage_" + std::to_string(n));
    return sheets;
}

void BenchWorld::loadSheets(const std::vector<std::string>& baseNames) {
    auto* frames = engine::SpriteFrameCache::getInstance();
    for (const std::string& name : baseNames) frames->addSpriteFramesWithFile(name + ".plist");
}

void BenchWorld::forcePath(int path) {
    DataHelper* data = DataHelper::getInstance();
    std::vector<LevelModel> levels;
    for (const LevelModel& level : data->getLevelModel()) {
        std::vector<int> paths(LevelModel::kPathCount, 0);
        // Paths count from 1, so path 3 sets index 2; a value outside 1 to kPathCount would write
        // past the vector. With every other weight at 0, the size of this one does not matter.
        paths[size_t(path - 1)] = 99;
        levels.emplace_back(level.getMatchId(), level.getHP(), level.getMarkersIdRate(), paths,
                            level.getSpeedRate());
    }
    data->setLevelModel(levels);
}

uint64_t residentBytes() { return statusField("VmRSS"); }
uint64_t peakResidentBytes() { return statusField("VmHWM"); }

double threadCpuSeconds() {
    timespec ts{};
    // Time spent asleep or waiting for a core is not counted, and only the difference between two
    // readings on the same thread means anything.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

}  // namespace bench
