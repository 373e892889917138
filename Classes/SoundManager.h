#pragma once
// The one way the game plays music and effects: applies the player's stored
// on/off switches and remembers each effect file's latest play, so an
// effect can be stopped by its file name.
#include <map>
#include <string>

class SoundManager {
public:
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;
    static SoundManager* getInstance();
    // Nothing is saved on the way out; the switches are stored as they change.
    static void destroyInstance();
    virtual ~SoundManager();

    // 0 when effects are off.
    unsigned int playSound(const std::string& file, bool loop, float pitch, float pan, float gain);
    void stopSound(const std::string& file);
    void stopSound(unsigned int id);
    void pauseAllSound();
    void resumeAllSound();
    void stopAllSound();
    void preLoadSound(const std::string& file);
    void setSoundVolume(float volume);

    void playBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic();
    bool isBackgroundMusicPlaying();
    void preLoadBackgroundMusic(const std::string& file);
    void setBackgroundMusicVolume(float volume);

    void pauseAll();
    void resumeAll();
    void stopAll();

    void setSoundEnable(bool enable);
    // Whether music is playing afterwards.
    bool setBackgroundMusicEnable(bool enable);
    void setVibrateEnable(bool enable);
    bool isSoundEnable() const;
    bool isBackgroundMusicEnable() const;
    bool isVibrateEnable() const;
    // The switch is kept for the host; the game itself never vibrates.
    void vibrate();

private:
    SoundManager() = default;

    void loadStates();
    void saveSoundState();
    void saveBackgroundMusicState();
    void saveVibrateState();

    bool musicOff_ = false;
    bool effectsOff_ = false;
    bool vibrationOff_ = false;
    // File name -> id of its latest play; one entry per name after a play.
    std::multimap<std::string, unsigned int> playingEffects_;
};
