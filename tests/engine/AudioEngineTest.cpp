/*
 * Exercises AudioEngine against NullAudioBackend, which records the calls it receives, so a test
 * can compare what it asked for with what was handed down. The fixture puts a fresh backend into
 * the engine singleton, keeps a raw pointer to it and clears the calls made by the installation
 * itself. Tests then act through audio() and read the result either from the engine's answers or
 * from the recorded calls. Further types cover an engine without a usable device and the order in
 * which a replaced backend is closed and destroyed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/IoTestHelpers.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/io/FileUtils.h"

using engine::AudioEngine;
using engine::FileUtils;
using engine::NullAudioBackend;

namespace {

// Keeps call order, so a whole sequence can be compared in one expectation.
std::vector<std::string> callNames(const NullAudioBackend& backend) {
    std::vector<std::string> names;
    for (const auto& c : backend.calls()) names.push_back(c.name);
    return names;
}

std::string joined(const std::vector<std::string>& names) {
    std::string all;
    for (const std::string& n : names) all += n + " ";
    return all;
}

// The engine owns the installed backend; the fixture only borrows it. Once a test destroys the
// engine or installs another backend, the borrowed pointer must not be used again.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Names must not resolve to real content unless a test puts it there.
        FileUtils::getInstance()->setDefaultResourceRootPath(scratch.path());
        // Relative to the scratch root, so a file written as sounds/SE_Swing.wav is found by the
        // bare name SE_Swing.wav.
        FileUtils::getInstance()->setSearchPaths({"sounds"});
        // The singleton outlives a single test. Without a new one, effect ids would go on counting
        // from the previous test, and those expecting id 1 would fail.
        AudioEngine::destroyInstance();
        auto owned = std::make_unique<NullAudioBackend>();
        // Taken before the move, which leaves owned empty.
        backend = owned.get();
        AudioEngine::getInstance()->setBackend(std::move(owned));
        // Installing a backend already records open and two volume calls; dropping them leaves
        // only what the test causes.
        backend->clearCalls();
    }
    void TearDown() override {
        // Both singletons still carry this test's backend and scratch directory, so neither may
        // reach the next test.
        AudioEngine::destroyInstance();
        FileUtils::destroyInstance();
    }

    AudioEngine* audio() { return AudioEngine::getInstance(); }

    iotest::ScratchDir scratch;
    iotest::LogCapture logs;
    NullAudioBackend* backend = nullptr;
};

TEST_F(AudioEngineTest, WorksOnItsDefaultBackendBeforeAnyIsInstalled) {
    // Throws away the engine that SetUp prepared, so audio() creates one on which setBackend was
    // never called. The fixture's backend pointer is dead from here on.
    AudioEngine::destroyInstance();
    ASSERT_TRUE(audio()->isAvailable());
    EXPECT_NE(dynamic_cast<NullAudioBackend*>(audio()->getBackend()), nullptr);
    EXPECT_EQ(audio()->playEffect("SE_Hit.mp3"), 1u);
    audio()->playBackgroundMusic("BGM_Title.mp3", true);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, EffectIdsStartAtOneAndAFailedPlayAnswersZeroWithoutUsingAnId) {
    // Makes plays of this path fail in the backend, while the empty name below fails without any
    // such preparation. The answers run 1, 0, 0, 2, 3: two failures leave no gap in the ids.
    backend->rejectPath("broken.mp3");
    EXPECT_EQ(audio()->playEffect("a.mp3"), 1u);
    EXPECT_EQ(audio()->playEffect("broken.mp3"), 0u);
    EXPECT_EQ(audio()->playEffect(""), 0u);
    EXPECT_EQ(audio()->playEffect("a.mp3"), 2u);
    EXPECT_EQ(audio()->playEffect("b.mp3"), 3u);
}

TEST_F(AudioEngineTest, PassesResolvedPathsAndPlayArgumentsToTheBackend) {
    // The returned full path is what the backend should receive. One byte of content will do, as
    // only the path matters here.
    const std::string full = scratch.write("sounds/SE_Swing.wav", "x");
    // Pitch, pan and gain all have different values, so arguments passed on in the wrong order
    // would show up below.
    const unsigned id = audio()->playEffect("SE_Swing.wav", true, 1.5f, -0.25f, 0.5f);
    audio()->playBackgroundMusic("SE_Swing.wav", false);
    audio()->playEffect("missing.mp3");

    const auto plays = backend->callsNamed("playEffect");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].path, full);
    EXPECT_EQ(plays[0].id, id);
    EXPECT_TRUE(plays[0].flag);
    EXPECT_FLOAT_EQ(plays[0].pitch, 1.5f);
    EXPECT_FLOAT_EQ(plays[0].pan, -0.25f);
    EXPECT_FLOAT_EQ(plays[0].gain, 0.5f);
    // An unresolved name still reaches the backend, which decides.
    EXPECT_EQ(plays[1].path, "missing.mp3");

    const auto music = backend->callsNamed("playMusic");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].path, full);
    EXPECT_FALSE(music[0].flag);
}

TEST_F(AudioEngineTest, ClampsVolumesPanAndGain) {
    // One input with its expected results: volumes are held to 0..1 and pan to -1..1. An effect's
    // gain follows the volume range, so it is compared with the volume column; -3 gives volume 0
    // and pan -1.
    struct Case {
        float in;
        float volume;  // as kept and passed on
        float pan;
    };
    // NaN compares false with everything, so a clamp built on plain comparisons can let it
    // through. The table expects volume 0 for it.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases = {
        {0.4f, 0.4f, 0.4f}, {1.5f, 1.0f, 1.0f}, {-0.5f, 0.0f, -0.5f}, {-3.0f, 0.0f, -1.0f}, {nan, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // Each case counts from zero, so index 0 below is this case's call and not an earlier
        // one's.
        backend->clearCalls();
        audio()->setEffectsVolume(c.in);
        audio()->setBackgroundMusicVolume(c.in);
        EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), c.volume);
        EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), c.volume);
        ASSERT_EQ(backend->callsNamed("setEffectsVolume").size(), 1u);
        EXPECT_FLOAT_EQ(backend->callsNamed("setEffectsVolume")[0].gain, c.volume);
        EXPECT_FLOAT_EQ(backend->callsNamed("setMusicVolume")[0].gain, c.volume);

        if (std::isnan(c.in)) continue;  // a NaN pan is the backend's to ignore
        audio()->playEffect("a.mp3", false, 1.0f, c.in, c.in);
        const auto play = backend->callsNamed("playEffect").back();
        EXPECT_FLOAT_EQ(play.pan, c.pan);
        EXPECT_FLOAT_EQ(play.gain, c.volume);
    }
}

TEST_F(AudioEngineTest, MusicPlaysUntilPausedOrStopped) {
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->resumeBackgroundMusic();  // nothing to resume
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());

    audio()->playBackgroundMusic("BGM_Title.mp3", true);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->pauseBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->resumeBackgroundMusic();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->stopBackgroundMusic(true);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // Asserted before indexing, since reading element 0 of an empty vector is undefined. The true
    // given to stopBackgroundMusic arrives as the call's flag.
    ASSERT_EQ(backend->callsNamed("stopMusic").size(), 1u);
    EXPECT_TRUE(backend->callsNamed("stopMusic")[0].flag);
}

TEST_F(AudioEngineTest, EffectsPauseResumeAndStopOneOrAll) {
    const unsigned a = audio()->playEffect("a.mp3");
    const unsigned b = audio()->playEffect("b.mp3");
    audio()->pauseEffect(a);
    EXPECT_FALSE(audio()->isEffectPlaying(a));
    EXPECT_TRUE(audio()->isEffectPlaying(b));
    audio()->resumeEffect(a);
    EXPECT_TRUE(audio()->isEffectPlaying(a));

    audio()->pauseAllEffects();
    EXPECT_FALSE(audio()->isEffectPlaying(a));
    EXPECT_FALSE(audio()->isEffectPlaying(b));
    audio()->resumeAllEffects();
    EXPECT_TRUE(audio()->isEffectPlaying(a));
    EXPECT_TRUE(audio()->isEffectPlaying(b));

    audio()->stopEffect(a);
    EXPECT_FALSE(audio()->isEffectPlaying(a));
    EXPECT_TRUE(audio()->isEffectPlaying(b));
    // Works by file name rather than id, and ends the play of b.mp3 that is still running.
    audio()->unloadEffect("b.mp3");
    EXPECT_FALSE(audio()->isEffectPlaying(b));

    // Id 0 is "nothing played": it never reaches the backend.
    backend->clearCalls();
    audio()->stopEffect(0);
    audio()->pauseEffect(0);
    EXPECT_TRUE(backend->calls().empty());
}

// Unavailability is decided at install time, whatever the reason.
class UnavailableAudioEngineTest : public AudioEngineTest, public ::testing::WithParamInterface<bool> {};

// The parameter picks the cause: true installs a backend that fails to open, false installs none.
// Both must answer alike afterwards and differ only in the log, one line against zero.
TEST_P(UnavailableAudioEngineTest, AnswersNeutralValuesAndLogsOnce) {
    const bool withFailingBackend = GetParam();
    NullAudioBackend* failing = nullptr;
    logs.lines.clear();
    if (withFailingBackend) {
        auto owned = std::make_unique<NullAudioBackend>(false);
        failing = owned.get();
        audio()->setBackend(std::move(owned));
        ASSERT_EQ(logs.lines.size(), 1u) << logs.joined();
        EXPECT_NE(logs.lines[0].find("no audio device"), std::string::npos) << logs.lines[0];
        // Forgets the calls made while installing, so the emptiness check near the end covers only
        // later requests. This relies on the engine holding on to a backend that failed to open.
        failing->clearCalls();
    } else {
        audio()->setBackend(nullptr);
    }
    EXPECT_FALSE(audio()->isAvailable());

    audio()->preloadBackgroundMusic("BGM_Title.mp3");
    audio()->playBackgroundMusic("BGM_Title.mp3", true);
    audio()->preloadEffect("a.mp3");
    EXPECT_EQ(audio()->playEffect("a.mp3"), 0u);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_FALSE(audio()->isEffectPlaying(1));
    audio()->pauseAllEffects();
    audio()->resumeAllEffects();
    audio()->stopAllEffects();
    audio()->stopBackgroundMusic(true);
    audio()->setEffectsVolume(0.5f);
    // The volume is kept by the engine itself, so it reads back even with no device behind it.
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0.5f);
    if (failing) {
        EXPECT_TRUE(failing->calls().empty()) << joined(callNames(*failing));
    }
    EXPECT_EQ(logs.lines.size(), withFailingBackend ? 1u : 0u) << logs.joined();
}

INSTANTIATE_TEST_SUITE_P(FailedOpenOrNoBackend, UnavailableAudioEngineTest, ::testing::Bool());

// Tells its owner when the engine closes and drops it.
class WatchedBackend : public NullAudioBackend {
public:
    // Holds a reference, so the list must outlive the backend.
    explicit WatchedBackend(std::vector<std::string>& events) : events_(events) {}
    ~WatchedBackend() override { events_.emplace_back("destroyed"); }
    // Once the base destructor runs, a virtual call no longer reaches this override. A "close"
    // entry therefore comes from a call made before destruction began.
    void close() override {
        events_.emplace_back("close");
        NullAudioBackend::close();
    }

private:
    std::vector<std::string>& events_;
};

TEST_F(AudioEngineTest, ANewBackendReplacesTheOldOneAndKeepsTheVolumes) {
    std::vector<std::string> events;
    audio()->setBackend(std::make_unique<WatchedBackend>(events));
    audio()->setBackgroundMusicVolume(0.25f);
    audio()->setEffectsVolume(0.75f);
    audio()->playEffect("a.mp3");

    auto owned = std::make_unique<NullAudioBackend>();
    NullAudioBackend* next = owned.get();
    audio()->setBackend(std::move(owned));
    EXPECT_EQ(events, (std::vector<std::string>{"close", "destroyed"}));
    // The exact order matters: the device is opened first, then given the volumes the engine kept,
    // 0.25 and 0.75.
    EXPECT_EQ(callNames(*next), (std::vector<std::string>{"open", "setMusicVolume", "setEffectsVolume"}));
    EXPECT_FLOAT_EQ(next->callsNamed("setMusicVolume")[0].gain, 0.25f);
    EXPECT_FLOAT_EQ(next->callsNamed("setEffectsVolume")[0].gain, 0.75f);
    // Ids keep growing, so an id from the old device never names a new play.
    EXPECT_EQ(audio()->playEffect("a.mp3"), 2u);
}

}  // namespace
