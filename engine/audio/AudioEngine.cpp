/*
 * Stands between the game and whichever sound backend is installed: it checks and clamps
 * arguments, resolves file names, hands out effect ids and forwards the call. available_ guards
 * the forwarding, and it is true only while backend_ is set and has opened, so testing it also
 * covers a null backend. Volumes live here as well as in the backend, which lets setBackend() pass
 * them on to a new device.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {

namespace {
// Null until the first getInstance() and again after destroyInstance(), which leaves pointers
// obtained earlier dangling.
AudioEngine* instance = nullptr;

float clampVolume(float v) {
    // NaN would turn into an arbitrary channel volume downstream.
    if (!(v >= 0.0f)) return 0.0f;
    // So 1.7 becomes 1, and -0.5 has already become 0 above.
    return std::min(v, 1.0f);
}
}  // namespace

AudioEngine* AudioEngine::getInstance() {
    if (!instance) {
        instance = new AudioEngine();
    }
    return instance;
}

void AudioEngine::destroyInstance() {
    delete instance;
    instance = nullptr;
}

AudioEngine::AudioEngine() { setBackend(std::make_unique<NullAudioBackend>()); }

AudioEngine::~AudioEngine() {
    if (backend_) backend_->close();
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // The old backend is closed before the new one opens, so the two never hold the device
    // together. Whatever was playing ends here and is not restarted.
    if (backend_) backend_->close();
    backend_ = std::move(backend);
    available_ = false;
    if (!backend_) return;
    std::string why;
    if (!backend_->open(why)) {
        logWarning("AudioEngine: no audio device, sound is off (%s)", why.c_str());
        // A failed open may have got partway, so close() releases what it took. The backend stays
        // installed, and getBackend() still returns it.
        backend_->close();
        return;
    }
    available_ = true;
    // A new backend knows nothing of volumes set earlier, including those set while no sound was
    // available.
    backend_->setMusicVolume(musicVolume_);
    backend_->setEffectsVolume(effectsVolume_);
}

std::string AudioEngine::resolve(const std::string& file) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(file);
    return full.empty() ? file : full;
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    if (!available_ || file.empty()) return;
    backend_->preloadMusic(resolve(file));
}

// A failed play is not reported to the caller; isBackgroundMusicPlaying() shows whether music is
// sounding.
void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    if (!available_ || file.empty()) return;
    backend_->playMusic(resolve(file), loop);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    if (available_) backend_->stopMusic(releaseData);
}

void AudioEngine::pauseBackgroundMusic() {
    if (available_) backend_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    if (available_) backend_->resumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const { return available_ && backend_->isMusicPlaying(); }

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // Stored even without a device, so the getter answers correctly and the next backend receives
    // it.
    musicVolume_ = clampVolume(volume);
    if (available_) backend_->setMusicVolume(musicVolume_);
}

void AudioEngine::preloadEffect(const std::string& file) {
    if (!available_ || file.empty()) return;
    backend_->preloadEffect(resolve(file));
}

// Returns an id only if the backend accepted the play. The pitch goes through unchanged, while pan
// and gain are clamped.
unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    if (!available_ || file.empty()) return 0;
    unsigned id = lastEffectId_ + 1;
    if (id == 0) id = 1;  // after wrapping; 0 stays "nothing played"
    pan = std::clamp(pan, -1.0f, 1.0f);
    if (!backend_->playEffect(id, resolve(file), loop, pitch, pan, clampVolume(gain))) return 0;
    // Recorded only on success, so a failed play uses up no id: if 5 was the last and the next
    // play fails, the one after it gets 6.
    lastEffectId_ = id;
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    // Id 0 is what a failed playEffect() returns, so callers may pass its result on unchecked.
    if (available_ && id != 0) backend_->stopEffect(id);
}

void AudioEngine::pauseEffect(unsigned id) {
    if (available_ && id != 0) backend_->pauseEffect(id);
}

void AudioEngine::resumeEffect(unsigned id) {
    if (available_ && id != 0) backend_->resumeEffect(id);
}

bool AudioEngine::isEffectPlaying(unsigned id) const {
    return available_ && id != 0 && backend_->isEffectPlaying(id);
}

void AudioEngine::pauseAllEffects() {
    if (available_) backend_->pauseAllEffects();
}

void AudioEngine::resumeAllEffects() {
    if (available_) backend_->resumeAllEffects();
}

void AudioEngine::stopAllEffects() {
    if (available_) backend_->stopAllEffects();
}

void AudioEngine::unloadEffect(const std::string& file) {
    if (!available_ || file.empty()) return;
    // Resolved just as for preloading and playing, so the backend gets the path it loaded the
    // effect under.
    backend_->unloadEffect(resolve(file));
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    if (available_) backend_->setEffectsVolume(effectsVolume_);
}

}  // namespace engine
