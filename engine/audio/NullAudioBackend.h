#pragma once
// A silent backend that remembers every call, for tests and for running
// without a sound device. It keeps just enough state to answer plausibly:
// music and effects play from play until stop or pause.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
public:
    struct Call {
        std::string name;  // the backend method, e.g. "playEffect"
        std::string path;
        unsigned id = 0;
        bool flag = false;  // loop for plays, releaseData for stopMusic
        float pitch = 0.0f;
        float pan = 0.0f;
        float gain = 0.0f;  // the gain of a play, or the volume of a set...Volume
    };

    // openSucceeds = false stands in for a machine without a sound device.
    explicit NullAudioBackend(bool openSucceeds = true) : openSucceeds_(openSucceeds) {}

    const std::vector<Call>& calls() const { return calls_; }
    std::vector<Call> callsNamed(const std::string& name) const;
    void clearCalls() { calls_.clear(); }
    // Plays and preloads of this path fail from now on, like a broken file.
    void rejectPath(const std::string& path) { rejected_.insert(path); }
    const std::string& currentMusic() const { return musicPath_; }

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
    struct Effect {
        std::string path;
        bool paused = false;
    };

    Call& record(const std::string& name, const std::string& path = "", unsigned id = 0);

    bool openSucceeds_;
    std::vector<Call> calls_;
    std::set<std::string> rejected_;
    std::string musicPath_;
    bool musicActive_ = false;
    bool musicPaused_ = false;
    std::map<unsigned, Effect> effects_;  // sounding or paused
};

}  // namespace engine
