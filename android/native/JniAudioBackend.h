#pragma once
// Sound on a phone through the host's own players, over JNI: the effects on
// a SoundPool, the music on a MediaPlayer (class StrovelleSound of the app).
// The host decodes, so the library ships no decoder. This side keeps what
// the players do not: the engine's effect ids, the effects volume times each
// play's gain and pan, pauses, and how long a one-shot sounds.
#include <jni.h>

#include <chrono>
#include <map>
#include <string>

#include "engine/audio/AudioBackend.h"

class JniAudioBackend : public engine::AudioBackend {
public:
    ~JniAudioBackend() override;

    bool open(std::string& why) override;
    void close() override;

    bool preloadMusic(const std::string& path) override;
    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;

    bool preloadEffect(const std::string& path) override;
    bool playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                    float gain) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    bool isEffectPlaying(unsigned id) const override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void unloadEffect(const std::string& path) override;
    void setEffectsVolume(float volume) override;

private:
    using Clock = std::chrono::steady_clock;
    struct Sound {
        int soundId = 0;
        long lengthMs = 0;  // 0: not known, then a one-shot counts as playing until stopped
    };
    struct Play {
        int streamId = 0;
        std::string path;
        bool loop = false;
        bool paused = false;
        float gain = 1, pan = 0;
        long remainingMs = 0;  // of a one-shot, as of `since`
        Clock::time_point since;
    };

    // The host's static methods, looked up once when the backend opens.
    enum Method {
        kClose,
        kLoad,
        kLengthMs,
        kUnload,
        kPlay,
        kStop,
        kPause,
        kResume,
        kSetVolume,
        kMusicPrepare,
        kMusicPlay,
        kMusicStop,
        kMusicPause,
        kMusicResume,
        kMusicIsPlaying,
        kMusicSetVolume,
        kMethodCount
    };

    // The loaded sound of a path, loading it first; null when the host cannot.
    const Sound* sound(const std::string& path);
    bool ended(const Play& play) const;
    void applyVolume(const Play& play);
    void stopPlay(std::map<unsigned, Play>::iterator it);

    // Each answers 0 or false when the host threw (logged and cleared) or is gone.
    template <typename... Args>
    void callVoid(Method m, Args... args) const;
    template <typename... Args>
    bool callBool(Method m, Args... args) const;
    template <typename... Args>
    jint callInt(Method m, Args... args) const;
    template <typename... Args>
    jlong callLong(Method m, Args... args) const;
    // Calls with the path as a Java string.
    template <typename Call>
    auto withPath(const std::string& path, Call call) const -> decltype(call(jstring{}));

    jclass host_ = nullptr;  // global reference
    jmethodID methods_[kMethodCount] = {};
    std::map<std::string, Sound> sounds_;
    std::map<unsigned, Play> plays_;
    float effectsVolume_ = 1;
};
