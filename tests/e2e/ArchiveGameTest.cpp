// The game played from the shipped content packed as an Android package's
// assets (the build packs resources/ into a zip): a match plays event for
// event as it does from the folder, every picture comes out of the archive,
// its fonts open and its sounds play; the runner draws the same title from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "Autoplay/AutoplayRunner.h"
#include "Autoplay/EventLog.h"
#include "Autoplay/HeadlessGame.h"
#include "Autoplay/PlayerModel.h"
#include "RunnerProcess.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/io/FileUtils.h"
#include "engine/render/ShaderProgram.h"
#include "engine/sprites/Image.h"
#include "engine/sprites/Texture2D.h"
#include "engine/sprites/TextureCache.h"
#include "engine/ui/Label.h"
#include "engine/ui/ParticleSystem.h"

#ifndef STROVELLE_RUNNER_PATH
#error "the e2e tests need the runner's path (platform/desktop/CMakeLists.txt defines it)"
#endif

namespace fs = std::filesystem;

namespace {

// Runs the same content from the resources folder and from the archive and checks that the results
// match: the events of a match, the paths of loaded files, the pixels of a title screenshot.
// playFirstMatch plays inside this process on a new store and hands its findings to the test as a
// Played. The second test points the shared FileUtils at the archive, loads fonts, shaders,
// particles and sounds by bare name, then takes the singletons down. The third starts the runner
// as a separate process and judges it by its screenshots, exit code and stderr.
const std::string kArchive = STROVELLE_RESOURCES_ARCHIVE;
// A file inside the archive has the archive's own path, then "!/assets/", then its place under the
// resources. It is built from kArchive, so it has to stay below it.
const std::string kArchiveRoot = kArchive + "!/assets/";

// Deletes what an earlier run left under this name, so the store does not exist yet and the game
// starts as a fresh install. Runs that must not share a store need different names.
fs::path scratch(const std::string& name) {
    fs::path dir = fs::path(STROVELLE_TEST_BINARY_DIR) / "archive_runs" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Searching backwards from position 0 can match only at the start, so the rest of the text is not
// scanned.
bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// If the launch fails this keeps its defaults. The tests assert finished first, as two failed runs
// would have equal, empty events.
struct Played {
    bool finished = false;
    std::string events;
    std::string titleSheetPath;
};

// The perfect player's first match of a fresh install, tutorial included.
Played playFirstMatch(const std::string& resources, const std::string& name) {
    const fs::path dir = scratch(name);
    HeadlessGame game({resources, (dir / "store.sqlite").string(), dir.string()});
    Played played;
    if (!game.launch()) return played;
    std::ostringstream text;
    // The log writes into text through this pointer, so text is declared first and outlives it.
    EventLog log(&text);
    played.finished =
        AutoplayRunner::playMatches(game, PlayerModel::presetNamed("perfect").value(), 4, log, 1);
    played.events = text.str();
    // Looked up while the game still exists. A sheet that was not loaded leaves the path empty,
    // which fails both path checks in the test.
    if (engine::Texture2D* title =
            engine::TextureCache::getInstance()->getTextureForKey("title_gameimage.png"))
        played.titleSheetPath = title->getPath();
    return played;
}

TEST(ArchiveGameTest, AMatchFromThePackagePlaysAsItDoesFromTheFolder) {
    ASSERT_TRUE(fs::is_regular_file(kArchive)) << "the build packs " << kArchive;
    const Played fromFolder = playFirstMatch(STROVELLE_RESOURCES_DIR, "folder");
    const Played fromArchive = playFirstMatch(kArchive, "archive");
    ASSERT_TRUE(fromFolder.finished);
    ASSERT_TRUE(fromArchive.finished);
    // Equal logs prove little if neither run got as far as a result, so one is required before the
    // comparison.
    EXPECT_NE(fromArchive.events.find("\"event\":\"result\""), std::string::npos) << "no match was played";
    EXPECT_EQ(fromArchive.events, fromFolder.events);
    EXPECT_EQ(fromArchive.titleSheetPath, kArchiveRoot + "images/title_gameimage.png");
    EXPECT_TRUE(startsWith(fromFolder.titleSheetPath, STROVELLE_RESOURCES_DIR)) << fromFolder.titleSheetPath;
}

TEST(ArchiveGameTest, FontsSoundsShadersAndParticlesOpenFromThePackage) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setDefaultResourceRootPath(kArchive);
    // With these folders a bare name is enough: ending_particle.plist is found as
    // particle/ending_particle.plist under the archive's root.
    files->setSearchPaths({"particle", "images", "data", "fonts", "sounds"});
    ASSERT_TRUE(startsWith(files->fullPathForFilename("Basic.ttf"), kArchiveRoot));

    engine::RefPtr<engine::Label> text = engine::Label::createWithTTF("ストライク", "Basic.ttf", 20);
    ASSERT_TRUE(text->hasFont());
    ASSERT_NE(text->getTexture(), nullptr);
    // Five full-width characters at size 20 come to roughly 100 pixels, so a blank or single-glyph
    // texture stays below this bound.
    EXPECT_GT(text->getTexture()->getPixelsWide(), 40);
    engine::RefPtr<engine::Label> score = engine::Label::createWithBMFont("main_font_plus-export.fnt", "123");
    ASSERT_TRUE(score->hasFont());
    EXPECT_TRUE(startsWith(score->getTexture()->getPath(), kArchiveRoot));
    // With no GL context yet, a program only keeps its sources: both files were read.
    EXPECT_NE(engine::ShaderProgram::createWithFilenames("gray.vsh", "gray.fsh"), nullptr);
    engine::RefPtr<engine::ParticleSystemQuad> sparks =
        engine::ParticleSystemQuad::create("ending_particle.plist");
    ASSERT_NE(sparks, nullptr);
    ASSERT_NE(sparks->getTexture(), nullptr);
    EXPECT_EQ(sparks->getTexture()->getPath(), kArchiveRoot + "particle/ending_particle.png");

    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->setBackend(std::make_unique<engine::SdlMixerAudioBackend>());
    // A missing audio device is a failure, not a skip, so the sound checks cannot drop out
    // unnoticed.
    if (audio->isAvailable()) {
        EXPECT_NE(audio->playEffect("SE_Button2.mp3"), 0u);
        audio->playBackgroundMusic("BGM_InGame2.mp3", true);
        EXPECT_TRUE(audio->isBackgroundMusicPlaying());
        audio->stopBackgroundMusic(true);
    } else {
        ADD_FAILURE() << "no audio device (run with SDL_AUDIODRIVER=dummy)";
    }
    // These singletons outlive the test. Dropping them keeps the archive root, its textures and
    // the audio backend from reaching a later test in this process.
    engine::AudioEngine::destroyInstance();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::FileUtils::destroyInstance();
}

TEST(ArchiveGameTest, TheRunnerDrawsTheSameTitleFromThePackageAndRefusesADamagedOne) {
    const fs::path dir = scratch("runner");
    std::string shots[2];
    const std::string sources[2] = {STROVELLE_RESOURCES_DIR, kArchive};
    // Seed and frame count are the same for both runs, but the data folders are data0 and data1,
    // so the second run does not start from what the first one saved.
    for (int k = 0; k < 2; ++k) {
        RunnerLaunch launch;
        launch.dir = dir;
        const std::string shot = (dir / ("title-" + std::to_string(k) + ".png")).string();
        launch.args = {"--headless", "--host", "none", "--seed", "3", "--frames", "90", "--screenshot", shot};
        launch.args.insert(launch.args.end(), {"--resources", sources[k], "--data-dir",
                                               (dir / ("data" + std::to_string(k))).string()});
        const RunResult r = runRunner(launch);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        shots[k] = shot;
    }
    engine::RefPtr<engine::Image> folder = engine::Image::create(), archive = engine::Image::create();
    ASSERT_TRUE(folder->initWithImageFile(shots[0]));
    ASSERT_TRUE(archive->initWithImageFile(shots[1]));
    // Compares the decoded pixels, not the bytes of the PNG files.
    EXPECT_EQ(archive->getData(), folder->getData());

    const fs::path damaged = dir / "damaged.zip";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // runner starts.
    std::ofstream(damaged) << "not an archive";
    RunnerLaunch launch;
    launch.dir = dir;
    launch.args = {"--headless", "--host", "none", "--resources", damaged.string(), "--frames", "2"};
    const RunResult r = runRunner(launch);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("damaged.zip"), std::string::npos) << r.err;
}

}  // namespace
