// The phone's sound backend under the game's sound manager, against the
// recording sound host in a checked-JNI JVM: what the host's SoundPool and
// MediaPlayer are asked to do for effects and their volumes, the music and
// its loop, the sound switches, and the background and foreground.
#include <jni.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "JniAudioBackend.h"
#include "JvmFixture.h"
#include "SoundManager.h"
#include "engine/IoTestHelpers.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"

namespace {

// JNI's slash form of the class name, as FindClass takes it; both helpers below look the host up
// by it.
constexpr const char* kSoundHost = "jp/velmorat/Strovelle/StrovelleSound";

// Hands over what the host recorded since the last take, copied into C++ strings. The tests rely
// on each take emptying the record, so a bare soundCalls() drops earlier calls before the step
// under test.
std::vector<std::string> soundCalls() {
    JNIEnv* env = testhost::env();
    // The class, the array and every string fetched in the loop stay as local references until
    // PopLocalFrame frees them together. Each way out of the loop must therefore still reach the
    // pop.
    env->PushLocalFrame(64);
    std::vector<std::string> calls;
    jclass cls = env->FindClass(kSoundHost);
    // A failed lookup leaves an exception pending, and JNI forbids most calls in that state. The
    // null checks skip the later lookups and the loop, and the expectation after the loop then
    // fails the test.
    jmethodID take = cls ? env->GetStaticMethodID(cls, "takeCalls", "()[Ljava/lang/String;") : nullptr;
    auto array = take ? static_cast<jobjectArray>(env->CallStaticObjectMethod(cls, take)) : nullptr;
    if (env->ExceptionCheck()) array = nullptr;
    for (jsize i = 0; array && i < env->GetArrayLength(array); ++i) {
        auto s = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        if (env->ExceptionCheck()) break;
        const char* chars = env->GetStringUTFChars(s, nullptr);
        calls.emplace_back(chars);
        env->ReleaseStringUTFChars(s, chars);
    }
    EXPECT_FALSE(env->ExceptionCheck());
    env->PopLocalFrame(nullptr);
    return calls;
}

// An ASSERT here returns from this helper only, so the caller carries on after a failure. The
// length is written after reset() so that nothing reset() does can replace it.
void resetSoundHost(jlong effectLengthMs) {
    JNIEnv* env = testhost::env();
    jclass cls = env->FindClass(kSoundHost);
    ASSERT_TRUE(cls);
    env->CallStaticVoidMethod(cls, env->GetStaticMethodID(cls, "reset", "()V"));
    ASSERT_FALSE(env->ExceptionCheck());
    env->SetStaticLongField(cls, env->GetStaticFieldID(cls, "effectLengthMs", "J"), effectLengthMs);
    env->DeleteLocalRef(cls);
}

// Matches the whole recorded call, so its number formatting and argument order count too.
bool has(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// rfind with position 0 matches only at the start of the string. So "play(" does not count
// "musicPlay(", "pause(" does not count "musicPause()", and "load(" does not count "unload(1)".
size_t countStarting(const std::vector<std::string>& calls, const std::string& prefix) {
    return size_t(std::count_if(calls.begin(), calls.end(),
                                [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
}

class JniAudioBackendTest : public BridgeTest {
protected:
    // Order matters: the old settings instance goes before the store path changes, and the sound
    // manager is dropped after the backend is in place, so its next getInstance() starts over this
    // backend. The last take discards what the setup itself recorded.
    void SetUp() override {
        BridgeTest::SetUp();
        resetSoundHost(0);
        engine::FileUtils::getInstance()->setSearchPaths({"sounds/"});
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setStoreFilePath(scratch / "store.sqlite");
        engine::AudioEngine::destroyInstance();
        engine::AudioEngine::getInstance()->setBackend(std::make_unique<JniAudioBackend>());
        ASSERT_TRUE(engine::AudioEngine::getInstance()->isAvailable());
        SoundManager::destroyInstance();
        soundCalls();
    }
    // The sound manager goes before the engine it plays through. Destroying the engine must close
    // the host, so the record is read after that and while the fixture's JVM is still set up.
    void TearDown() override {
        SoundManager::destroyInstance();
        engine::AudioEngine::destroyInstance();
        EXPECT_TRUE(has(soundCalls(), "close()"));
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setStoreFilePath("");
        engine::FileUtils::destroyInstance();
        BridgeTest::TearDown();
    }

    static SoundManager* sound() { return SoundManager::getInstance(); }
    // Resolves a name through the same search path as the game, to build the file argument
    // expected in the host's calls.
    static std::string path(const std::string& name) {
        return engine::FileUtils::getInstance()->fullPathForFilename(name);
    }
    // As a member it outlives TearDown, so the settings instance is destroyed before the folder
    // goes.
    iotest::ScratchDir scratch;
};

TEST_F(JniAudioBackendTest, AnEffectLoadsOnceAndPlaysWithItsGainPanPitchAndTheEffectsVolume) {
    sound()->setSoundVolume(0.8f);
    struct Case {
        float pitch, pan, gain;
        const char* play;  // sound id 1, then the left and right volumes, loop, rate
    };
    // Each side gets effects volume times gain, and the side panned away from is scaled by one
    // minus the pan's size. With pan 0.5, left is 0.8 * 1.0 * 0.5 = 0.4 and right stays 0.8; with
    // pan -1 and gain 0.5, left is 0.8 * 0.5 = 0.4 and right is 0. Pitch is clamped to 0.5 to 2.0.
    const Case cases[] = {
        {1.0f, 0.0f, 1.0f, "play(1, 0.8, 0.8, false, 1.0)"},
        {1.0f, -1.0f, 0.5f, "play(1, 0.4, 0.0, false, 1.0)"},  // all left
        {1.0f, 0.5f, 1.0f, "play(1, 0.4, 0.8, false, 1.0)"},   // half right
        {3.0f, 0.0f, 1.0f, "play(1, 0.8, 0.8, false, 2.0)"},   // the players' fastest
        {0.25f, 0.0f, 1.0f, "play(1, 0.8, 0.8, false, 0.5)"},  // and slowest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.play);
        EXPECT_NE(sound()->playSound("SE_Hit.mp3", false, c.pitch, c.pan, c.gain), 0u);
        const auto calls = soundCalls();
        EXPECT_TRUE(has(calls, c.play)) << ::testing::PrintToString(calls);
        // Loaded by its resolved path the first time only.
        const bool first = &c == &cases[0];
        // Comparing with first checks both ways: the load must appear in the first pass and must
        // be absent in the later ones.
        EXPECT_EQ(has(calls, "load(\"" + path("SE_Hit.mp3") + "\")"), first)
            << ::testing::PrintToString(calls);
    }
}

TEST_F(JniAudioBackendTest, StoppingByFileStopsTheLatestPlayAndTheVolumeReachesWhatSounds) {
    const unsigned first = sound()->playSound("SE_Hit.mp3", true, 1.0f, 0.0f, 1.0f);
    const unsigned second = sound()->playSound("SE_Hit.mp3", true, 1.0f, 0.0f, 0.5f);
    ASSERT_NE(first, second);
    soundCalls();
    sound()->setSoundVolume(0.5f);
    auto calls = soundCalls();
    // One setVolume for each of the two plays still sounding.
    EXPECT_EQ(countStarting(calls, "setVolume("), 2u) << ::testing::PrintToString(calls);
    sound()->stopSound("SE_Hit.mp3");
    calls = soundCalls();
    ASSERT_EQ(countStarting(calls, "stop("), 1u) << ::testing::PrintToString(calls);
    // The first play still loops; the second stopped.
    EXPECT_TRUE(engine::AudioEngine::getInstance()->isEffectPlaying(first));
    EXPECT_FALSE(engine::AudioEngine::getInstance()->isEffectPlaying(second));
}

TEST_F(JniAudioBackendTest, AOneShotEndsAfterItsLengthUnlessPaused) {
    // Replaces the length of 0 from SetUp. The 400 ms sleep is twice the effect's 200 ms, so the
    // unpaused play has surely run out, while the other was paused right after its start and keeps
    // nearly all its time.
    resetSoundHost(200);
    auto* audio = engine::AudioEngine::getInstance();
    const unsigned ringing = sound()->playSound("SE_Hit.mp3", false, 1.0f, 0.0f, 1.0f);
    const unsigned held = sound()->playSound("SE_Coin.mp3", false, 1.0f, 0.0f, 1.0f);
    audio->pauseEffect(held);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_FALSE(audio->isEffectPlaying(ringing));
    // Drops the pause recorded for the held play, which would otherwise spoil the count of zero
    // below.
    soundCalls();
    // An ended play is not paused or stopped again; the paused one resumes with time left.
    audio->pauseEffect(ringing);
    audio->resumeEffect(held);
    const auto calls = soundCalls();
    EXPECT_EQ(countStarting(calls, "pause("), 0u) << ::testing::PrintToString(calls);
    EXPECT_EQ(countStarting(calls, "resume("), 1u) << ::testing::PrintToString(calls);
    EXPECT_TRUE(audio->isEffectPlaying(held));
}

TEST_F(JniAudioBackendTest, MusicPlaysWithItsLoopAndAnswersFromThePlayer) {
    // Called without a loop argument, so the expected true is the default.
    sound()->playBackgroundMusic("BGM_Title.mp3");
    EXPECT_TRUE(has(soundCalls(), "musicPlay(\"" + path("BGM_Title.mp3") + "\", true)"));
    EXPECT_TRUE(sound()->isBackgroundMusicPlaying());
    sound()->playBackgroundMusic("BGM_Result.mp3", false);
    EXPECT_TRUE(has(soundCalls(), "musicPlay(\"" + path("BGM_Result.mp3") + "\", false)"));
    sound()->pauseBackgroundMusic();
    EXPECT_FALSE(sound()->isBackgroundMusicPlaying());
    sound()->resumeBackgroundMusic();
    EXPECT_TRUE(sound()->isBackgroundMusicPlaying());
    sound()->stopBackgroundMusic();
    EXPECT_TRUE(has(soundCalls(), "musicStop(false)"));
    // A stopped track does not come back on a resume.
    sound()->resumeBackgroundMusic();
    EXPECT_FALSE(sound()->isBackgroundMusicPlaying());
    // A file that is not there plays nothing and says so.
    sound()->playBackgroundMusic("BGM_Missing.mp3", true);
    EXPECT_FALSE(sound()->isBackgroundMusicPlaying());
}

TEST_F(JniAudioBackendTest, TheSoundSwitchesStopPauseAndResumeThroughThePlayers) {
    sound()->playBackgroundMusic("BGM_Title.mp3", true);
    sound()->playSound("SE_Crowds1.mp3", true, 1.0f, 0.0f, 1.0f);
    soundCalls();

    sound()->setSoundEnable(false);
    // The switch returns whether music is playing afterwards: false here, true when it is switched
    // on again below.
    EXPECT_FALSE(sound()->setBackgroundMusicEnable(false));
    auto calls = soundCalls();
    // The looping effect is stopped for good, whereas the music is only paused and can resume
    // later.
    EXPECT_EQ(countStarting(calls, "stop("), 1u) << ::testing::PrintToString(calls);
    EXPECT_TRUE(has(calls, "musicPause()")) << ::testing::PrintToString(calls);
    EXPECT_EQ(sound()->playSound("SE_Hit.mp3", false, 1.0f, 0.0f, 1.0f), 0u);
    EXPECT_EQ(countStarting(soundCalls(), "play("), 0u);

    // On again: the paused music resumes and the switch answers that it plays.
    sound()->setSoundEnable(true);
    EXPECT_TRUE(sound()->setBackgroundMusicEnable(true));
    EXPECT_TRUE(has(soundCalls(), "musicResume()"));
    EXPECT_NE(sound()->playSound("SE_Hit.mp3", false, 1.0f, 0.0f, 1.0f), 0u);
}

TEST_F(JniAudioBackendTest, TheBackgroundPausesEverythingAndTheForegroundResumesWhatIsSwitchedOn) {
    sound()->playBackgroundMusic("BGM_InGame2.mp3", true);
    sound()->playSound("SE_Crowds1.mp3", true, 1.0f, 0.0f, 1.0f);
    sound()->playSound("SE_Crowds2.mp3", true, 1.0f, 0.0f, 1.0f);
    soundCalls();

    sound()->pauseAll();
    auto calls = soundCalls();
    EXPECT_TRUE(has(calls, "musicPause()"));
    EXPECT_EQ(countStarting(calls, "pause("), 2u) << ::testing::PrintToString(calls);
    EXPECT_FALSE(sound()->isBackgroundMusicPlaying());
    sound()->resumeAll();
    calls = soundCalls();
    EXPECT_TRUE(has(calls, "musicResume()"));
    EXPECT_EQ(countStarting(calls, "resume("), 2u) << ::testing::PrintToString(calls);
    EXPECT_TRUE(sound()->isBackgroundMusicPlaying());

    // Music switched off: the foreground brings the effects back, not the music.
    sound()->setBackgroundMusicEnable(false);
    sound()->pauseAll();
    // Clears the calls made by the switch and by pauseAll, so the next take shows resumeAll alone.
    soundCalls();
    sound()->resumeAll();
    calls = soundCalls();
    EXPECT_FALSE(has(calls, "musicResume()")) << ::testing::PrintToString(calls);
    EXPECT_EQ(countStarting(calls, "resume("), 2u) << ::testing::PrintToString(calls);
    EXPECT_FALSE(sound()->isBackgroundMusicPlaying());
}

TEST_F(JniAudioBackendTest, AnUnloadedEffectStopsItsPlaysFirstAndAMissingOneNeverPlays) {
    sound()->playSound("SE_Crowds1.mp3", true, 1.0f, 0.0f, 1.0f);
    soundCalls();
    engine::AudioEngine::getInstance()->unloadEffect("SE_Crowds1.mp3");
    auto calls = soundCalls();
    // An ASSERT, because the next lines index both entries. The exact count also proves that
    // nothing else was asked of the host.
    ASSERT_EQ(calls.size(), 2u) << ::testing::PrintToString(calls);
    EXPECT_EQ(calls[0].rfind("stop(", 0), 0u);
    EXPECT_EQ(calls[1], "unload(1)");

    EXPECT_EQ(sound()->playSound("SE_Missing.mp3", false, 1.0f, 0.0f, 1.0f), 0u);
    calls = soundCalls();
    // The host is asked to load the file once; the failed load yields play id 0 and no play call.
    EXPECT_EQ(countStarting(calls, "load("), 1u);
    EXPECT_EQ(countStarting(calls, "play("), 0u);
}

}  // namespace
