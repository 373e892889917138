/*
 * Passes sound calls on to the audio engine, filtered by stored off-switches. getInstance creates
 * the one manager and reads the switches before anyone can play; each setter changes its flag,
 * stores it and, for effects and music, silences what is running. With a switch off, play and
 * resume requests are dropped rather than queued, while pause, preload and volume calls still go
 * through. playingEffects_ ties a file name to its latest id, so both stopSound overloads have to
 * keep it in step.
 */
#include "SoundManager.h"

#include "GameKeys.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"

using namespace engine;

namespace {
SoundManager* instance = nullptr;

AudioEngine* audio() { return AudioEngine::getInstance(); }
}  // namespace

SoundManager* SoundManager::getInstance() {
    if (!instance) {
        instance = new SoundManager();
        instance->loadStates();
    }
    return instance;
}

// The next getInstance call builds a new manager and reads the switches again; pointers kept from
// before are dangling.
void SoundManager::destroyInstance() {
    delete instance;
    instance = nullptr;
}

SoundManager::~SoundManager() = default;

// "Off" flags under plain keys: an absent key (a fresh install) means on.
void SoundManager::loadStates() {
    UserDefault* store = UserDefault::getInstance();
    musicOff_ = store->getBoolForKey(GameKeys::kMusicState, false);
    effectsOff_ = store->getBoolForKey(GameKeys::kSoundState, false);
    vibrationOff_ = store->getBoolForKey(GameKeys::kVibrateState, false);
}

void SoundManager::saveSoundState() {
    UserDefault::getInstance()->setBoolForKey(GameKeys::kSoundState, effectsOff_);
}

void SoundManager::saveBackgroundMusicState() {
    UserDefault::getInstance()->setBoolForKey(GameKeys::kMusicState, musicOff_);
}

void SoundManager::saveVibrateState() {
    UserDefault* store = UserDefault::getInstance();
    store->setBoolForKey(GameKeys::kVibrateState, vibrationOff_);
    store->flush();
}

unsigned int SoundManager::playSound(const std::string& file, bool loop, float pitch, float pan, float gain) {
    if (effectsOff_) return 0;
    const unsigned int id = audio()->playEffect(file, loop, pitch, pan, gain);
    // Earlier plays keep sounding; only the latest can be stopped by name.
    playingEffects_.erase(file);
    playingEffects_.emplace(file, id);
    return id;
}

void SoundManager::stopSound(const std::string& file) {
    if (effectsOff_) return;
    auto it = playingEffects_.find(file);
    // The id is copied out first because the erase invalidates the iterator. That erase removes
    // every entry under the name, so the loop ends after one turn.
    while (it != playingEffects_.end()) {
        const unsigned int id = it->second;
        playingEffects_.erase(file);
        audio()->stopEffect(id);
        it = playingEffects_.find(file);
    }
}

void SoundManager::stopSound(unsigned int id) {
    audio()->stopEffect(id);
    // The map is keyed by name, so finding an id takes a full scan; dropping it keeps a later stop
    // by name from reaching an ended play.
    std::erase_if(playingEffects_, [id](const auto& entry) { return entry.second == id; });
}

void SoundManager::pauseAllSound() { audio()->pauseAllEffects(); }

void SoundManager::resumeAllSound() {
    if (effectsOff_) return;
    audio()->resumeAllEffects();
}

void SoundManager::stopAllSound() { audio()->stopAllEffects(); }

void SoundManager::preLoadSound(const std::string& file) { audio()->preloadEffect(file); }

void SoundManager::setSoundVolume(float volume) { audio()->setEffectsVolume(volume); }

void SoundManager::playBackgroundMusic(const std::string& file) {
    log("Play Background");
    playBackgroundMusic(file, true);
}

void SoundManager::playBackgroundMusic(const std::string& file, bool loop) {
    log("Play Background");
    // The file is not remembered: switching music on later does not start it, and the caller has
    // to ask again.
    if (musicOff_) return;
    audio()->playBackgroundMusic(file, loop);
}

void SoundManager::pauseBackgroundMusic() {
    log("Pause Background");
    audio()->pauseBackgroundMusic();
}

void SoundManager::resumeBackgroundMusic() {
    if (musicOff_) return;
    audio()->resumeBackgroundMusic();
}

void SoundManager::stopBackgroundMusic() { audio()->stopBackgroundMusic(false); }

bool SoundManager::isBackgroundMusicPlaying() { return audio()->isBackgroundMusicPlaying(); }

void SoundManager::preLoadBackgroundMusic(const std::string& file) { audio()->preloadBackgroundMusic(file); }

void SoundManager::setBackgroundMusicVolume(float volume) { audio()->setBackgroundMusicVolume(volume); }

void SoundManager::pauseAll() {
    pauseBackgroundMusic();
    pauseAllSound();
}

void SoundManager::resumeAll() {
    resumeAllSound();
    resumeBackgroundMusic();
}

void SoundManager::stopAll() {
    stopAllSound();
    stopBackgroundMusic();
}

void SoundManager::setSoundEnable(bool enable) {
    effectsOff_ = !enable;
    saveSoundState();
    // Stored first, then silenced; switching effects back on restarts nothing, so a looping effect
    // needs a new playSound.
    if (!enable) stopAllSound();
}

bool SoundManager::setBackgroundMusicEnable(bool enable) {
    // The flag must be cleared before resumeBackgroundMusic, which returns early while musicOff_
    // is set.
    musicOff_ = !enable;
    saveBackgroundMusicState();
    if (enable) {
        // Resumes paused music only; the caller starts a tune itself.
        resumeBackgroundMusic();
        return isBackgroundMusicPlaying();
    }
    // Pausing rather than stopping keeps the tune's place, so switching music on again can resume
    // it.
    if (isBackgroundMusicPlaying()) audio()->pauseBackgroundMusic();
    return false;
}

void SoundManager::setVibrateEnable(bool enable) {
    vibrationOff_ = !enable;
    saveVibrateState();
}

bool SoundManager::isSoundEnable() const { return !effectsOff_; }

bool SoundManager::isBackgroundMusicEnable() const { return !musicOff_; }

bool SoundManager::isVibrateEnable() const { return !vibrationOff_; }

void SoundManager::vibrate() {}
