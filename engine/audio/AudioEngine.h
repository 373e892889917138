#pragma once
// The process-wide audio engine: background music on one channel and
// numbered sound effects. Names resolve through the file search paths.
// Until a device backend is installed it runs on a silent null backend.
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioEngine {
public:
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;
    static AudioEngine* getInstance();
    // Closes the backend; the next getInstance starts afresh on a null backend.
    static void destroyInstance();

    // Closes the current backend and opens this one. A backend that fails to
    // open (or none at all) leaves the engine unavailable: every call then
    // answers a neutral value and plays nothing.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* getBackend() const { return backend_.get(); }
    bool isAvailable() const { return available_; }

    void preloadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    // Volumes are clamped to 0..1 and kept across backend changes.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

    void preloadEffect(const std::string& file);
    // The new effect's id (1, 2, ...), or 0 when nothing plays.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned id);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    bool isEffectPlaying(unsigned id) const;
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void unloadEffect(const std::string& file);
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

private:
    AudioEngine();
    ~AudioEngine();

    // The search-path match, or the name as given so the backend can still try it.
    static std::string resolve(const std::string& file);

    std::unique_ptr<AudioBackend> backend_;
    bool available_ = false;
    unsigned lastEffectId_ = 0;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

}  // namespace engine
