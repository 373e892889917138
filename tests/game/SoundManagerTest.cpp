/*
 * Checks SoundManager by recording what reaches the audio backend. SetUp() puts a NullAudioBackend
 * under AudioEngine and points the store at a scratch file; the tests then call SoundManager and
 * compare the recorded calls, ids, log lines and stored switches. Two kinds of state matter
 * throughout: the on/off switches, which are kept in UserDefault, and the latest play id
 * remembered for a file name. The singletons are rebuilt around each test so that neither carries
 * over.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SoundManager.h"
#include "engine/IoTestHelpers.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"

using engine::AudioEngine;
using engine::FileUtils;
using engine::NullAudioBackend;
using engine::UserDefault;

namespace {

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Sound names pass through unresolved, so the recorded paths are the names.
        FileUtils::getInstance()->setDefaultResourceRootPath(scratch.path());
        FileUtils::getInstance()->setSearchPaths({});
        // The old instance is dropped before the path changes, so the next getInstance() works on
        // the scratch store.
        UserDefault::destroyInstance();
        UserDefault::setStoreFilePath(scratch / "store.sqlite");
        AudioEngine::destroyInstance();
        // AudioEngine takes ownership of the backend, and the raw pointer is kept for reading the
        // calls. It stays valid until AudioEngine::destroyInstance() in TearDown().
        auto owned = std::make_unique<NullAudioBackend>();
        backend = owned.get();
        AudioEngine::getInstance()->setBackend(std::move(owned));
        SoundManager::destroyInstance();
        // Drops whatever the setup itself caused, so a test sees calls of its own making.
        backend->clearCalls();
    }
    // SoundManager goes first because it works through the audio engine and the store, which must
    // not disappear beneath it.
    void TearDown() override {
        SoundManager::destroyInstance();
        AudioEngine::destroyInstance();
        UserDefault::destroyInstance();
        UserDefault::setStoreFilePath("");
        FileUtils::destroyInstance();
    }

    // Asks for the instance on every call, so a test can destroy the manager and carry on with a
    // new one.
    SoundManager* sound() { return SoundManager::getInstance(); }
    // Plays once, without looping, at normal pitch, centred and at full gain, for tests where just
    // the name and the id matter.
    unsigned play(const std::string& file) { return sound()->playSound(file, false, 1.0, 0.0, 1.0); }
    std::vector<std::string> callNames() const {
        std::vector<std::string> names;
        for (const auto& c : backend->calls()) names.push_back(c.name);
        return names;
    }
    // Lists the ids in the order they were stopped, which tells two plays of the same file apart.
    // Calls to stopAllEffects have another name and do not show up here.
    std::vector<unsigned> stoppedIds() const {
        std::vector<unsigned> ids;
        for (const auto& c : backend->callsNamed("stopEffect")) ids.push_back(c.id);
        return ids;
    }

    // Members are destroyed after TearDown() has run, so the scratch directory outlasts the store
    // that lives in it.
    iotest::ScratchDir scratch;
    iotest::LogCapture logs;
    NullAudioBackend* backend = nullptr;
};

TEST_F(SoundManagerTest, AFreshInstallHasEverythingOn) {
    EXPECT_TRUE(sound()->isSoundEnable());
    EXPECT_TRUE(sound()->isBackgroundMusicEnable());
    EXPECT_TRUE(sound()->isVibrateEnable());
    EXPECT_EQ(sound(), SoundManager::getInstance());
}

TEST_F(SoundManagerTest, PlaySoundPassesItsArgumentsAndAnswersTheEnginesId) {
    const unsigned id = sound()->playSound("SE_Hit.mp3", true, 1.25, -0.5, 0.75);
    ASSERT_NE(id, 0u);
    const auto plays = backend->callsNamed("playEffect");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].path, "SE_Hit.mp3");
    EXPECT_EQ(plays[0].id, id);
    // The flag of a recorded effect is the loop argument.
    EXPECT_TRUE(plays[0].flag);
    EXPECT_FLOAT_EQ(plays[0].pitch, 1.25f);
    EXPECT_FLOAT_EQ(plays[0].pan, -0.5f);
    EXPECT_FLOAT_EQ(plays[0].gain, 0.75f);
}

TEST_F(SoundManagerTest, WithEffectsOffNothingPlaysAndTheLastIdIsKept) {
    const unsigned earlier = play("SE_Swing.mp3");
    sound()->setSoundEnable(false);
    // Switching effects off also silences those already playing.
    EXPECT_EQ(callNames().back(), "stopAllEffects");

    backend->clearCalls();
    // 0 is the answer for a sound that was not played. Stopping by name and resuming are ignored
    // as well while effects are off.
    EXPECT_EQ(play("SE_Swing.mp3"), 0u);
    sound()->stopSound("SE_Swing.mp3");
    sound()->resumeAllSound();
    EXPECT_TRUE(backend->calls().empty());

    // The earlier play is still the one its name stops.
    sound()->setSoundEnable(true);
    sound()->stopSound("SE_Swing.mp3");
    // The refused play did not overwrite the remembered id; otherwise this stop would miss the
    // earlier sound.
    EXPECT_EQ(stoppedIds(), std::vector<unsigned>{earlier});
}

TEST_F(SoundManagerTest, StoppingByNameStopsOnlyTheLatestPlayOfThatFile) {
    const unsigned first = play("SE_Crowds1.mp3");
    const unsigned second = play("SE_Crowds1.mp3");
    const unsigned other = play("SE_Throw.mp3");
    ASSERT_NE(first, second);

    // The manager remembers one id per file name, so the second play replaced the first. The first
    // goes on playing and can be reached by its id alone.
    sound()->stopSound("SE_Crowds1.mp3");
    EXPECT_EQ(stoppedIds(), std::vector<unsigned>{second});
    EXPECT_TRUE(backend->isEffectPlaying(first));
    EXPECT_TRUE(backend->isEffectPlaying(other));

    // The entry went with the stop; a second stop has nothing to stop.
    sound()->stopSound("SE_Crowds1.mp3");
    sound()->stopSound("never-played.mp3");
    EXPECT_EQ(stoppedIds(), std::vector<unsigned>{second});
}

TEST_F(SoundManagerTest, StoppingByIdWorksWhateverTheSwitchAndForgetsTheEntry) {
    const unsigned hit = play("SE_Hit.mp3");
    const unsigned coin = play("SE_Coin.mp3");
    sound()->setSoundEnable(false);

    // The overload taking an id reaches the backend even with effects off, unlike the one taking a
    // name.
    sound()->stopSound(hit);
    EXPECT_EQ(stoppedIds(), std::vector<unsigned>{hit});

    sound()->setSoundEnable(true);
    sound()->stopSound("SE_Hit.mp3");
    sound()->stopSound("SE_Coin.mp3");
    // The hit was forgotten when it was stopped by id, so its name adds no second stop. The coin's
    // entry outlived the switch going off and on, so its name still works.
    EXPECT_EQ(stoppedIds(), (std::vector<unsigned>{hit, coin}));
}

TEST_F(SoundManagerTest, AFailedPlayIsRecordedLikeAnyOther) {
    const unsigned earlier = play("SE_popup.mp3");
    ASSERT_NE(earlier, 0u);
    // From here on the backend refuses this file, so the manager gets 0 as the id although effects
    // are on.
    backend->rejectPath("SE_popup.mp3");
    EXPECT_EQ(play("SE_popup.mp3"), 0u);

    // The failed play's 0 replaced the earlier id, so the name no longer stops it.
    sound()->stopSound("SE_popup.mp3");
    EXPECT_TRUE(stoppedIds().empty());
    EXPECT_TRUE(backend->isEffectPlaying(earlier));
}

TEST_F(SoundManagerTest, ResumingHonoursTheSwitchesWhilePausingAndStoppingDoNot) {
    // One operation under a given pair of switches. The expected list holds all backend calls in
    // order, and an empty one means that the manager itself held the operation back.
    struct Case {
        const char* what;
        bool effectsOn;
        bool musicOn;
        std::function<void(SoundManager*)> op;
        std::vector<std::string> expected;
    };
    // resumeAll checks each switch separately, so one half can run without the other. The order
    // within a row counts too: pauseAll handles music before effects, stopAll effects before
    // music.
    const std::vector<Case> cases = {
        {"resumeAllSound", true, true, [](SoundManager* s) { s->resumeAllSound(); }, {"resumeAllEffects"}},
        {"resumeAllSound", false, true, [](SoundManager* s) { s->resumeAllSound(); }, {}},
        {"resumeBackgroundMusic",
         true,
         true,
         [](SoundManager* s) { s->resumeBackgroundMusic(); },
         {"resumeMusic"}},
        {"resumeBackgroundMusic", true, false, [](SoundManager* s) { s->resumeBackgroundMusic(); }, {}},
        {"resumeAll",
         true,
         true,
         [](SoundManager* s) { s->resumeAll(); },
         {"resumeAllEffects", "resumeMusic"}},
        {"resumeAll", true, false, [](SoundManager* s) { s->resumeAll(); }, {"resumeAllEffects"}},
        {"resumeAll", false, true, [](SoundManager* s) { s->resumeAll(); }, {"resumeMusic"}},
        {"pauseBackgroundMusic",
         true,
         false,
         [](SoundManager* s) { s->pauseBackgroundMusic(); },
         {"pauseMusic"}},
        {"pauseAllSound", false, true, [](SoundManager* s) { s->pauseAllSound(); }, {"pauseAllEffects"}},
        {"pauseAll", false, false, [](SoundManager* s) { s->pauseAll(); }, {"pauseMusic", "pauseAllEffects"}},
        {"stopAllSound", false, false, [](SoundManager* s) { s->stopAllSound(); }, {"stopAllEffects"}},
        {"stopAll", false, false, [](SoundManager* s) { s->stopAll(); }, {"stopAllEffects", "stopMusic"}},
        {"playBackgroundMusic",
         true,
         false,
         [](SoundManager* s) { s->playBackgroundMusic("BGM_Title.mp3"); },
         {}},
        {"playBackgroundMusic",
         true,
         true,
         [](SoundManager* s) { s->playBackgroundMusic("BGM_Title.mp3"); },
         {"playMusic"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " effects " + (c.effectsOn ? "on" : "off") + ", music " +
                     (c.musicOn ? "on" : "off"));
        // The same manager serves all rows, so both switches are set each time and no row depends
        // on the one before.
        sound()->setSoundEnable(c.effectsOn);
        sound()->setBackgroundMusicEnable(c.musicOn);
        // The switches send calls of their own, such as stopAllEffects, so the record is cleared
        // after setting them and before the operation.
        backend->clearCalls();
        c.op(sound());
        EXPECT_EQ(callNames(), c.expected);
    }
}

TEST_F(SoundManagerTest, MusicCallsGoToTheMusicChannelWithTheirFlags) {
    sound()->playBackgroundMusic("BGM_Title.mp3");
    sound()->playBackgroundMusic("BGM_Result.mp3", false);
    sound()->stopBackgroundMusic();
    const auto plays = backend->callsNamed("playMusic");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_TRUE(plays[0].flag) << "the one-argument form loops";
    EXPECT_FALSE(plays[1].flag);
    ASSERT_EQ(backend->callsNamed("stopMusic").size(), 1u);
    EXPECT_FALSE(backend->callsNamed("stopMusic")[0].flag) << "stopping keeps the music's data";
}

TEST_F(SoundManagerTest, LogsEachPlayAndPauseOfTheMusic) {
    sound()->setBackgroundMusicEnable(false);
    logs.lines.clear();
    sound()->playBackgroundMusic("BGM_Title.mp3");
    sound()->playBackgroundMusic("BGM_Title.mp3", true);
    sound()->pauseBackgroundMusic();
    sound()->resumeBackgroundMusic();
    // Music is off, yet plays and pauses are logged. The two play calls give three lines, so one
    // of them logs twice, and the resume adds none, as the pause line comes last.
    EXPECT_EQ(logs.lines, (std::vector<std::string>{"Play Background", "Play Background", "Play Background",
                                                    "Pause Background"}));
}

TEST_F(SoundManagerTest, EnablingMusicResumesPausedMusicButStartsNone) {
    // The return value tells whether music is playing after the call. With nothing started,
    // enabling gives false and plays nothing.
    EXPECT_FALSE(sound()->setBackgroundMusicEnable(true));
    EXPECT_TRUE(backend->callsNamed("playMusic").empty());

    sound()->playBackgroundMusic("BGM_InGame2.mp3");
    EXPECT_TRUE(sound()->isBackgroundMusicPlaying());
    EXPECT_FALSE(sound()->setBackgroundMusicEnable(false));
    EXPECT_FALSE(sound()->isBackgroundMusicPlaying());
    EXPECT_EQ(backend->callsNamed("pauseMusic").size(), 1u);

    // The music was paused and not stopped, so enabling picks up the same file and answers true.
    EXPECT_TRUE(sound()->setBackgroundMusicEnable(true));
    EXPECT_TRUE(sound()->isBackgroundMusicPlaying());
    EXPECT_EQ(backend->currentMusic(), "BGM_InGame2.mp3");
}

TEST_F(SoundManagerTest, DisablingMusicPausesOnlyWhenSomethingPlays) {
    EXPECT_FALSE(sound()->setBackgroundMusicEnable(false));
    EXPECT_TRUE(backend->callsNamed("pauseMusic").empty());
}

TEST_F(SoundManagerTest, SwitchesSurviveARestart) {
    sound()->setSoundEnable(false);
    sound()->setBackgroundMusicEnable(false);
    sound()->setVibrateEnable(false);
    // Both singletons are dropped, so the new manager has to take its switches from the store and
    // not from memory.
    SoundManager::destroyInstance();
    UserDefault::destroyInstance();

    UserDefault::setStoreFilePath(scratch / "store.sqlite");
    // The stored values are the reverse of the getters: true means switched off. A missing key
    // read with the default of false therefore means on, which matches a fresh install.
    EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey("sound_state", false));
    EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey("music_state", false));
    EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey("vibrate_state", false));
    EXPECT_FALSE(sound()->isSoundEnable());
    EXPECT_FALSE(sound()->isBackgroundMusicEnable());
    EXPECT_FALSE(sound()->isVibrateEnable());

    // Switched back on survives as well.
    sound()->setSoundEnable(true);
    SoundManager::destroyInstance();
    // The effects switch does not flush by itself, so this also relies on destroying UserDefault
    // to write out what is pending.
    UserDefault::destroyInstance();
    EXPECT_TRUE(sound()->isSoundEnable());
    EXPECT_FALSE(sound()->isBackgroundMusicEnable());
}

TEST_F(SoundManagerTest, OnlyTheVibrationSwitchFlushesTheStore) {
    UserDefault* store = UserDefault::getInstance();
    // Creates the manager before the flush, so anything written during its construction is not
    // taken for a switch's write.
    sound();
    store->flush();
    ASSERT_FALSE(store->hasPendingWrites());

    sound()->setSoundEnable(false);
    EXPECT_TRUE(store->hasPendingWrites());
    // Clears the write left by the effects switch, so that the next check sees the music switch
    // alone.
    store->flush();
    sound()->setBackgroundMusicEnable(false);
    EXPECT_TRUE(store->hasPendingWrites());
    sound()->setVibrateEnable(false);
    // The flush covers the whole store, so the music switch's pending write goes out with it.
    EXPECT_FALSE(store->hasPendingWrites());
}

TEST_F(SoundManagerTest, VolumesAndPreloadsPassStraightThrough) {
    sound()->setSoundVolume(0.5f);
    sound()->setBackgroundMusicVolume(0.25f);
    sound()->preLoadSound("SE_Enter.mp3");
    sound()->preLoadBackgroundMusic("BGM_Title.mp3");
    EXPECT_FLOAT_EQ(AudioEngine::getInstance()->getEffectsVolume(), 0.5f);
    EXPECT_FLOAT_EQ(AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.25f);
    // at(0) throws if no such call was recorded, which fails the test in place of reading past the
    // end.
    EXPECT_EQ(backend->callsNamed("preloadEffect").at(0).path, "SE_Enter.mp3");
    EXPECT_EQ(backend->callsNamed("preloadMusic").at(0).path, "BGM_Title.mp3");
}

}  // namespace
