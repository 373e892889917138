/*
 * Plays no sound, but logs the backend calls that change or load something and imitates the state
 * a device would have. Each such call is recorded first, even if it is then refused, so calls_
 * shows what was asked and the music flags and effects_ show what came of it. Paths in rejected_
 * and the openSucceeds_ switch simulate failures. The plain queries read the state without being
 * recorded.
 */
#include "engine/audio/NullAudioBackend.h"

#include <iterator>

namespace engine {

// Returns copies in call order, so the result stays valid while more calls are recorded.
std::vector<NullAudioBackend::Call> NullAudioBackend::callsNamed(const std::string& name) const {
    std::vector<Call> out;
    for (const Call& c : calls_) {
        if (c.name == name) out.push_back(c);
    }
    return out;
}

// Callers fill in the remaining fields through the returned reference. Finish with it before
// recording again, since growing the list may move its entries.
NullAudioBackend::Call& NullAudioBackend::record(const std::string& name, const std::string& path,
                                                 unsigned id) {
    Call c;
    c.name = name;
    c.path = path;
    c.id = id;
    calls_.push_back(std::move(c));
    return calls_.back();
}

// Writes to why only on failure.
bool NullAudioBackend::open(std::string& why) {
    record("open");
    if (!openSucceeds_) why = "no device (null backend told to fail)";
    return openSucceeds_;
}

// Resets the playback state but keeps the recorded calls and the simulated failures.
void NullAudioBackend::close() {
    record("close");
    musicActive_ = false;
    musicPaused_ = false;
    effects_.clear();
}

bool NullAudioBackend::preloadMusic(const std::string& path) {
    record("preloadMusic", path);
    return !rejected_.count(path);
}

// A rejected path returns before any state changes, so music already active carries on. Success
// replaces the current track and clears a pause.
bool NullAudioBackend::playMusic(const std::string& path, bool loop) {
    record("playMusic", path).flag = loop;
    if (rejected_.count(path)) return false;
    musicPath_ = path;
    musicActive_ = true;
    musicPaused_ = false;
    return true;
}

void NullAudioBackend::stopMusic(bool releaseData) {
    record("stopMusic").flag = releaseData;
    musicActive_ = false;
    musicPaused_ = false;
}

// Without active music there is nothing to pause, so only the call is recorded.
void NullAudioBackend::pauseMusic() {
    record("pauseMusic");
    if (musicActive_) musicPaused_ = true;
}

void NullAudioBackend::resumeMusic() {
    record("resumeMusic");
    musicPaused_ = false;
}

bool NullAudioBackend::isMusicPlaying() const { return musicActive_ && !musicPaused_; }

// The volume is kept just in the recorded call, in its gain field.
void NullAudioBackend::setMusicVolume(float volume) { record("setMusicVolume").gain = volume; }

bool NullAudioBackend::preloadEffect(const std::string& path) {
    record("preloadEffect", path);
    return !rejected_.count(path);
}

// No time passes here, so even an effect that does not loop counts as playing until it is stopped,
// unloaded or the backend is closed.
bool NullAudioBackend::playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                                  float gain) {
    Call& c = record("playEffect", path, id);
    c.flag = loop;
    c.pitch = pitch;
    c.pan = pan;
    c.gain = gain;
    if (rejected_.count(path)) return false;
    effects_[id] = Effect{path, false};
    return true;
}

// An unknown id is recorded and otherwise has no effect.
void NullAudioBackend::stopEffect(unsigned id) {
    record("stopEffect", "", id);
    effects_.erase(id);
}

void NullAudioBackend::pauseEffect(unsigned id) {
    record("pauseEffect", "", id);
    auto it = effects_.find(id);
    if (it != effects_.end()) it->second.paused = true;
}

void NullAudioBackend::resumeEffect(unsigned id) {
    record("resumeEffect", "", id);
    auto it = effects_.find(id);
    if (it != effects_.end()) it->second.paused = false;
}

bool NullAudioBackend::isEffectPlaying(unsigned id) const {
    auto it = effects_.find(id);
    return it != effects_.end() && !it->second.paused;
}

void NullAudioBackend::pauseAllEffects() {
    record("pauseAllEffects");
    for (auto& [id, e] : effects_) e.paused = true;
}

// Also resumes effects paused one by one: after pauseEffect(1), this call makes effect 1 play
// again.
void NullAudioBackend::resumeAllEffects() {
    record("resumeAllEffects");
    for (auto& [id, e] : effects_) e.paused = false;
}

void NullAudioBackend::stopAllEffects() {
    record("stopAllEffects");
    effects_.clear();
}

// Drops each play whose stored path matches exactly, so two plays of one file both go.
void NullAudioBackend::unloadEffect(const std::string& path) {
    record("unloadEffect", path);
    std::erase_if(effects_, [&](const auto& entry) { return entry.second.path == path; });
}

void NullAudioBackend::setEffectsVolume(float volume) { record("setEffectsVolume").gain = volume; }

}  // namespace engine
