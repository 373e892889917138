#pragma once
// What the audio engine needs from a sound device: one music channel and
// effects addressed by the ids the engine hands out. Paths arrive resolved.
#include <string>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Called once when the backend is installed; false leaves the engine
    // without sound, and `why` says what went wrong.
    virtual bool open(std::string& why) = 0;
    // Stops everything and frees what was loaded; safe after a failed open.
    virtual void close() = 0;

    virtual bool preloadMusic(const std::string& path) = 0;
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic(bool releaseData) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // Paused music does not count as playing.
    virtual bool isMusicPlaying() const = 0;
    // 0..1
    virtual void setMusicVolume(float volume) = 0;

    virtual bool preloadEffect(const std::string& path) = 0;
    // `id` is new and never 0; gain and effects volume multiply.
    virtual bool playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                            float gain) = 0;
    // Ids of effects that ended or were stopped are ignored.
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual bool isEffectPlaying(unsigned id) const = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    // Stops the plays of that file first, so no channel keeps freed data.
    virtual void unloadEffect(const std::string& path) = 0;
    // 0..1
    virtual void setEffectsVolume(float volume) = 0;
};

}  // namespace engine
