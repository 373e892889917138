/*
 * Plays generated WAV files through AudioEngine and SdlMixerAudioBackend, using SDL's dummy driver
 * unless the environment already names another. The fixture writes a 3 second and a 50 ms tone
 * into a scratch directory, points FileUtils there and opens a new engine for each test. Mixing
 * goes on in real time on another thread, so immediate state checks use the long tone, while a
 * sound's natural end is awaited by polling. Captured log lines show whether a failure was
 * reported, and how often. The last test stays outside the fixture because it needs a device that
 * does not open.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/IoTestHelpers.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/io/FileUtils.h"

using engine::AudioEngine;
using engine::FileUtils;
using engine::SdlMixerAudioBackend;

namespace {

// Writes the low bytes of v, least significant first, as RIFF requires whatever the host's byte
// order. 22050 is 0x5622, so four bytes come out as 22 56 00 00.
void putLe(std::ofstream& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A mono 16-bit sine tone as a plain RIFF/WAVE file.
void writeTone(const std::string& path, double seconds) {
    const uint32_t rate = 22050;
    // The cast drops a fraction: 0.05 s gives 1102 samples, or 2204 bytes of data.
    const uint32_t samples = static_cast<uint32_t>(rate * seconds);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 36 bytes of headers plus two per sample. For 3
    // s that is 36 + 132300 = 132336.
    putLe(out, 36 + samples * 2, 4);
    out.write("WAVEfmt ", 8);
    putLe(out, 16, 4);
    putLe(out, 1, 2);  // PCM
    putLe(out, 1, 2);  // mono
    putLe(out, rate, 4);
    // Bytes per second, then bytes per frame, then bits per sample. All three follow from mono
    // 16-bit and must change together with it.
    putLe(out, rate * 2, 4);
    putLe(out, 2, 2);
    putLe(out, 16, 2);
    out.write("data", 4);
    putLe(out, samples * 2, 4);
    for (uint32_t i = 0; i < samples; ++i) {
        const double s = std::sin(2.0 * M_PI * 440.0 * i / rate) * 8000.0;
        // Goes through int16_t first so that negative samples keep their two's complement form; -1
        // is written as ff ff.
        putLe(out, static_cast<uint32_t>(static_cast<int16_t>(s)), 2);
    }
}

// Waits (bounded) for the mixer thread to get somewhere.
template <typename Pred>
bool eventually(Pred pred, int timeoutMs = 3000) {
    // Counts only the sleeps, not the time spent in pred, so the real wait can exceed timeoutMs.
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One last look, for a change that came during the final sleep.
    return pred();
}

class AudioSdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a real device SDL would pick ALSA and fail.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        writeTone(scratch / "long.wav", 3.0);
        writeTone(scratch / "blip.wav", 0.05);
        FileUtils::getInstance()->setDefaultResourceRootPath(scratch.path());
        // The tones lie directly in the root, so no subdirectory is searched.
        FileUtils::getInstance()->setSearchPaths({});
        AudioEngine::destroyInstance();
        AudioEngine::getInstance()->setBackend(std::make_unique<SdlMixerAudioBackend>());
        ASSERT_TRUE(audio()->isAvailable()) << logs.joined();
    }
    void TearDown() override {
        // Runs before the fixture's members are destroyed, so the scratch directory still exists
        // while the engine shuts down.
        AudioEngine::destroyInstance();
        FileUtils::destroyInstance();
    }

    AudioEngine* audio() { return AudioEngine::getInstance(); }

    iotest::ScratchDir scratch;
    iotest::LogCapture logs;
};

TEST_F(AudioSdlBackendTest, PlaysAndStopsAnEffect) {
    // The 3 second file keeps every check inside the playing time; a short one could end by itself
    // and make the stop look successful.
    const unsigned id = audio()->playEffect("long.wav", false, 1.0f, 0.5f, 0.8f);
    ASSERT_NE(id, 0u) << logs.joined();
    EXPECT_TRUE(audio()->isEffectPlaying(id));
    audio()->pauseEffect(id);
    EXPECT_FALSE(audio()->isEffectPlaying(id));
    audio()->resumeEffect(id);
    EXPECT_TRUE(audio()->isEffectPlaying(id));
    audio()->stopEffect(id);
    EXPECT_FALSE(audio()->isEffectPlaying(id));
}

TEST_F(AudioSdlBackendTest, AShortEffectEndsByItselfUnlessLooped) {
    const unsigned once = audio()->playEffect("blip.wav");
    // The same file as the play above, so only the loop flag can explain why this one is still
    // running after the other has ended.
    const unsigned looped = audio()->playEffect("blip.wav", true);
    ASSERT_NE(once, 0u);
    ASSERT_NE(looped, 0u);
    EXPECT_TRUE(eventually([&] { return !audio()->isEffectPlaying(once); })) << "a 50 ms effect never ended";
    EXPECT_TRUE(audio()->isEffectPlaying(looped));
    audio()->stopAllEffects();
    EXPECT_FALSE(audio()->isEffectPlaying(looped));
}

TEST_F(AudioSdlBackendTest, AStaleIdNeverTouchesTheLaterPlayOnItsChannel) {
    const unsigned first = audio()->playEffect("long.wav");
    audio()->stopEffect(first);
    // The freed channel is the first free one, so this play takes it over.
    const unsigned second = audio()->playEffect("long.wav");
    ASSERT_NE(second, 0u);
    ASSERT_NE(second, first);

    // If an id meant no more than a channel, this would pause the second play.
    audio()->pauseEffect(first);
    EXPECT_TRUE(audio()->isEffectPlaying(second));
    audio()->stopEffect(first);
    // An id that was never handed out must be ignored just like a stale one.
    audio()->stopEffect(12345);
    EXPECT_TRUE(audio()->isEffectPlaying(second));
    EXPECT_FALSE(audio()->isEffectPlaying(first));
}

TEST_F(AudioSdlBackendTest, WhenEveryChannelIsBusyAPlayAnswersZero) {
    std::vector<unsigned> ids;
    // Fills every channel with a tone long enough that none comes free before the extra play
    // below.
    ids.reserve(SdlMixerAudioBackend::kChannelCount);
    for (int i = 0; i < SdlMixerAudioBackend::kChannelCount; ++i)
        ids.push_back(audio()->playEffect("long.wav"));
    logs.lines.clear();
    EXPECT_EQ(audio()->playEffect("long.wav"), 0u);
    EXPECT_EQ(logs.lines.size(), 1u) << logs.joined();
    // The refused play must not have taken over a channel from a running one.
    for (unsigned id : ids) EXPECT_TRUE(audio()->isEffectPlaying(id)) << id;
}

TEST_F(AudioSdlBackendTest, UnloadingAnEffectStopsItsPlaysAndItCanBePlayedAgain) {
    audio()->preloadEffect("long.wav");
    const unsigned id = audio()->playEffect("long.wav");
    ASSERT_NE(id, 0u);
    audio()->unloadEffect("long.wav");
    EXPECT_FALSE(audio()->isEffectPlaying(id));
    // No preload this time: the play has to load the file again by itself.
    const unsigned again = audio()->playEffect("long.wav");
    EXPECT_TRUE(audio()->isEffectPlaying(again));
}

// Preloads decode on a worker; a play that comes before its decode is done
// waits for it, so every effect plays from its first call.
TEST_F(AudioSdlBackendTest, AnEffectPlayedBeforeItsPreloadFinishedPlays) {
    scratch.write("garbage.wav", "this is not a sound");
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) {
        // Separate names give each preload its own file to decode. The twelve plays overlap, so
        // kChannelCount must leave room for them.
        names.push_back("tone" + std::to_string(i) + ".wav");
        writeTone(scratch / names.back(), 2.0);
    }
    logs.lines.clear();
    for (const std::string& name : names) audio()->preloadEffect(name);
    audio()->preloadEffect("garbage.wav");
    // Played in reverse: the last queued is the one least likely to be ready.
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        const unsigned id = audio()->playEffect(*it);
        ASSERT_NE(id, 0u) << *it << logs.joined();
        EXPECT_TRUE(audio()->isEffectPlaying(id)) << *it;
    }
    EXPECT_EQ(audio()->playEffect("garbage.wav"), 0u);
    EXPECT_EQ(audio()->playEffect("garbage.wav"), 0u);
    // One preload and two plays of the bad file add up to a single line, so its failure is
    // reported once and not per attempt.
    EXPECT_EQ(logs.lines.size(), 1u) << logs.joined();
}

TEST_F(AudioSdlBackendTest, ClosingWhilePreloadsAreQueuedFreesThemAndOpensAgain) {
    for (int i = 0; i < 8; ++i) {
        writeTone(scratch / ("t" + std::to_string(i) + ".wav"), 1.0);
        audio()->preloadEffect("t" + std::to_string(i) + ".wav");
    }
    // Follows straight after queueing eight preloads, so decodes may still be pending when the
    // backend closes.
    AudioEngine::destroyInstance();
    AudioEngine::getInstance()->setBackend(std::make_unique<SdlMixerAudioBackend>());
    ASSERT_TRUE(audio()->isAvailable());
    audio()->preloadEffect("t7.wav");
    // Uses the last name queued before the close; the new backend must load it afresh.
    EXPECT_TRUE(audio()->isEffectPlaying(audio()->playEffect("t7.wav")));
}

TEST_F(AudioSdlBackendTest, PlaysMusicWithPauseResumeAndStop) {
    audio()->preloadBackgroundMusic("long.wav");
    audio()->playBackgroundMusic("long.wav", true);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying()) << logs.joined();
    audio()->pauseBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->resumeBackgroundMusic();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->stopBackgroundMusic(true);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // Released data is loaded again on the next play.
    audio()->playBackgroundMusic("long.wav", false);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    // Stopping with false must end the music just as stopping with true did.
    audio()->stopBackgroundMusic(false);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
}

TEST_F(AudioSdlBackendTest, UnreadableFilesPlayNothingAndSayWhy) {
    scratch.write("garbage.wav", "this is not a sound");
    logs.lines.clear();
    EXPECT_EQ(audio()->playEffect("missing.wav"), 0u);
    EXPECT_EQ(audio()->playEffect("garbage.wav"), 0u);
    audio()->playBackgroundMusic("missing.wav", true);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // Three failed requests, one line each, in the order they were made; the first therefore has
    // to name missing.wav.
    ASSERT_EQ(logs.lines.size(), 3u) << logs.joined();
    EXPECT_NE(logs.lines[0].find("missing.wav"), std::string::npos) << logs.lines[0];
    // The engine still works for good files afterwards.
    EXPECT_NE(audio()->playEffect("long.wav"), 0u);
}

TEST(AudioSdlBackendOpenTest, ANonexistentDriverLeavesTheEngineUnavailable) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied because the setenv below may invalidate the pointer returned by getenv.
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    iotest::LogCapture logs;
    AudioEngine::destroyInstance();
    AudioEngine::getInstance()->setBackend(std::make_unique<SdlMixerAudioBackend>());
    // Results are stored and checked only after the environment is restored, since a failing
    // ASSERT returns at once and would skip the restoring.
    const bool available = AudioEngine::getInstance()->isAvailable();
    const unsigned id = AudioEngine::getInstance()->playEffect("long.wav");
    AudioEngine::destroyInstance();
    if (before) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        // A variable that was not set must be unset again. The fixture's setenv does not
        // overwrite, so a leftover driver name would make later tests fail to open.
        unsetenv("SDL_AUDIODRIVER");
    }

    EXPECT_FALSE(available);
    EXPECT_EQ(id, 0u);
    // The single line comes from the failed open; the play attempted afterwards adds none.
    ASSERT_EQ(logs.lines.size(), 1u) << logs.joined();
    EXPECT_NE(logs.lines[0].find("no audio device"), std::string::npos) << logs.lines[0];
}

}  // namespace
