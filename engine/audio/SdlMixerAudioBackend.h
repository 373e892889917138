#pragma once
// The desktop sound device: SDL_mixer with one music stream and a fixed set
// of mixing channels for effects. Loaded sounds are cached per path.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/MasterLimiter.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlMixerAudioBackend : public AudioBackend {
public:
    static constexpr int kChannelCount = 32;
    // Music asked to stop fades out over this long rather than being cut mid-wave.
    static constexpr int kMusicFadeMs = 50;
    // SDL_mixer steps a fade once per buffer: 512 frames (12 ms) make five
    // steps of the fade, and the bat's sound starts sooner after the hit.
    static constexpr int kBufferFrames = 512;

    SdlMixerAudioBackend() = default;
    ~SdlMixerAudioBackend() override;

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
    struct ChannelState {
        unsigned id = 0;  // the last effect started here
        Mix_Chunk* chunk = nullptr;
        float gain = 1.0f;
    };

    Mix_Music* music(const std::string& path);
    // The loaded effect; one still decoding on the worker is waited for, so
    // an effect is always ready for its first play.
    Mix_Chunk* chunk(const std::string& path);
    static Mix_Chunk* decodeChunk(const std::string& path);
    // Preloads decode on one worker thread, off the game's start.
    void decodeInBackground(const std::string& path);
    void runDecoder();
    // Moves what the worker made for `path` into chunks_ (or failedEffects_), waiting if needed.
    void collectDecoded(const std::string& path);
    void stopDecoder();
    // The channel still sounding (or paused) for this id, or -1 once the
    // effect ended or its channel went to a later play.
    int channelOf(unsigned id) const;
    void applyVolume(int channel);
    // SDL_mixer's last stage; mixing in float leaves the sum unclipped until here.
    static void limitMix(void* self, unsigned char* stream, int bytes);
    // Frees music that was fading out when its data was released.
    void freeRetired();

    bool opened_ = false;
    bool audioSubsystem_ = false;
    int mixInitFlags_ = 0;
    float effectsVolume_ = 1.0f;
    std::unordered_map<std::string, Mix_Music*> musics_;
    std::string currentMusic_;
    std::vector<Mix_Music*> retired_;
    std::unique_ptr<MasterLimiter> limiter_;  // null when the device is not float
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::thread decoder_;
    std::mutex decodeMutex_;
    std::condition_variable decodedOne_;
    std::deque<std::string> toDecode_;
    std::unordered_set<std::string> decoding_;             // queued or being decoded
    std::unordered_map<std::string, Mix_Chunk*> decoded_;  // null: did not load
    bool decoderRunning_ = false;
    // Files that did not load: asked again they fail at once, without a new
    // log line (a missing effect is played many times a match).
    std::unordered_set<std::string> failedMusic_;
    std::unordered_set<std::string> failedEffects_;
    std::unordered_map<unsigned, int> channelById_;
    std::vector<ChannelState> channels_;
};

}  // namespace engine
