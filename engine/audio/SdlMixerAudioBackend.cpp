#include "engine/audio/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "engine/audio/DeviceAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/io/ResourceStream.h"

namespace engine {

namespace {
#if defined(__linux__) && !defined(__ANDROID__)
// SDL opens ALSA itself when no sound server runs, and ALSA prints its own
// complaints about a missing card to stderr before SDL can answer "no device".
// Its lines go to the debug log instead; the backend still reports the failure.
void alsaToDebugLog(const char* file, int line, const char* function, int err, const char* fmt, ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    logAt(LogPriority::Debug, "ALSA", "%s:%d:(%s) %s (%d)", file, line, function, text, err);
}

void quietAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    // The same library SDL loads later; kept loaded so the handler stays in place.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(alsaToDebugLog);
}
#else
void quietAlsa() {}
#endif

// The clamp also keeps negative values from SDL_mixer, which takes a negative volume as a query
// and changes nothing. With a maximum of 128, 0.5 gives 64 and 1.7 gives 128.
int mixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

SdlMixerAudioBackend::~SdlMixerAudioBackend() { close(); }

bool SdlMixerAudioBackend::open(std::string& why) {
    if (opened_) return true;
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = std::string("SDL audio: ") + SDL_GetError();
        return false;
    }
    audioSubsystem_ = true;
    // Missing decoders only cost those formats; wav always works.
    mixInitFlags_ = Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    // Float, so that channels adding up past full scale are still whole when
    // the limiter sees them; SDL converts to what the device takes after it.
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, AUDIO_F32SYS, 2, kBufferFrames) != 0) {
        why = std::string("Mix_OpenAudio: ") + Mix_GetError();
        close();
        return false;
    }
    opened_ = true;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) && format == AUDIO_F32SYS) {
        limiter_ = std::make_unique<MasterLimiter>(frequency, channels);
        Mix_SetPostMix(&SdlMixerAudioBackend::limitMix, this);
    } else {
        logWarning("AudioEngine: the mixer runs in format 0x%x, not float; no limiter",
                   static_cast<unsigned>(format));
    }
    Mix_AllocateChannels(kChannelCount);
    channels_.assign(kChannelCount, ChannelState{});
    return true;
}

void SdlMixerAudioBackend::close() {
    // Nothing decodes once the device is gone.
    stopDecoder();
    if (opened_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        Mix_SetPostMix(nullptr, nullptr);
        freeRetired();
        for (auto& [path, m] : musics_) Mix_FreeMusic(m);
        for (auto& [path, c] : chunks_) Mix_FreeChunk(c);
        Mix_CloseAudio();
        opened_ = false;
    }
    musics_.clear();
    limiter_.reset();
    chunks_.clear();
    failedMusic_.clear();
    failedEffects_.clear();
    currentMusic_.clear();
    channelById_.clear();
    channels_.clear();
    if (mixInitFlags_) {
        Mix_Quit();
        mixInitFlags_ = 0;
    }
    if (audioSubsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioSubsystem_ = false;
    }
}

Mix_Music* SdlMixerAudioBackend::music(const std::string& path) {
    auto it = musics_.find(path);
    if (it != musics_.end()) return it->second;
    if (failedMusic_.count(path)) return nullptr;
    // The stream owns the file's bytes and goes with the music, which reads them as it plays.
    SDL_RWops* stream = ResourceStream::open(path);
    Mix_Music* m = stream ? Mix_LoadMUS_RW(stream, 1) : nullptr;
    if (!m) {
        failedMusic_.insert(path);
        // A file that cannot be read has been named by the file layer.
        if (stream) logError("AudioEngine: cannot load music %s: %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    musics_[path] = m;
    return m;
}

Mix_Chunk* SdlMixerAudioBackend::decodeChunk(const std::string& path) {
    SDL_RWops* stream = ResourceStream::open(path);
    Mix_Chunk* c = stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
    // A file that cannot be read has been named by the file layer.
    if (!c && stream) logError("AudioEngine: cannot load effect %s: %s", path.c_str(), Mix_GetError());
    return c;
}

Mix_Chunk* SdlMixerAudioBackend::chunk(const std::string& path) {
    // Comes before both lookups, because a finished preload is in neither chunks_ nor
    // failedEffects_ until it is collected.
    collectDecoded(path);
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    if (failedEffects_.count(path)) return nullptr;
    Mix_Chunk* c = decodeChunk(path);
    if (!c) {
        failedEffects_.insert(path);
        return nullptr;
    }
    chunks_[path] = c;
    return c;
}

void SdlMixerAudioBackend::decodeInBackground(const std::string& path) {
    std::lock_guard<std::mutex> lock(decodeMutex_);
    // A path already queued or being decoded is not queued a second time.
    if (!decoding_.insert(path).second) return;
    toDecode_.push_back(path);
    if (decoderRunning_) return;
    // A worker that ran out of work has cleared the flag and is only returning.
    if (decoder_.joinable()) decoder_.join();
    // Set under the lock before the thread starts, so the next preload adds to this worker's queue
    // instead of starting another.
    decoderRunning_ = true;
    decoder_ = std::thread([this] { runDecoder(); });
}

void SdlMixerAudioBackend::runDecoder() {
    std::unique_lock<std::mutex> lock(decodeMutex_);
    while (!toDecode_.empty()) {
        const std::string path = std::move(toDecode_.front());
        toDecode_.pop_front();
        // Decoding runs unlocked, so the caller can queue more paths or collect finished ones
        // meanwhile.
        lock.unlock();
        Mix_Chunk* c = decodeChunk(path);
        lock.lock();
        // The result is stored, null included, under the same lock that removes the path from
        // decoding_; a woken waiter therefore finds it in place.
        decoded_[path] = c;
        decoding_.erase(path);
        decodedOne_.notify_all();
    }
    // Cleared under the lock that saw the queue empty. A path added later finds the flag down and
    // starts a new worker, so none is left behind in the queue.
    decoderRunning_ = false;
    lock.unlock();
    // SDL keeps this thread's error text; a thread SDL did not make must free it.
    SDL_TLSCleanup();
}

void SdlMixerAudioBackend::collectDecoded(const std::string& path) {
    std::unique_lock<std::mutex> lock(decodeMutex_);
    // Returns at once for a path that was never queued. The worker goes in order, so with a, b and
    // c queued, waiting for c also waits for a and b.
    decodedOne_.wait(lock, [&] { return !decoding_.count(path); });
    auto it = decoded_.find(path);
    if (it == decoded_.end()) return;
    if (it->second) {
        chunks_[path] = it->second;
    } else {
        failedEffects_.insert(path);
    }
    decoded_.erase(it);
}

void SdlMixerAudioBackend::stopDecoder() {
    {
        std::lock_guard<std::mutex> lock(decodeMutex_);
        // Only waiting paths are dropped; one being decoded is finished, and the worker then sees
        // an empty queue and ends.
        for (const std::string& path : toDecode_) decoding_.erase(path);
        toDecode_.clear();
    }
    // Joined with the lock released, since the worker needs it to store its last result. After
    // that no other thread uses these tables, and they are cleared without it.
    if (decoder_.joinable()) decoder_.join();
    for (auto& [path, c] : decoded_) {
        if (c) Mix_FreeChunk(c);
    }
    decoded_.clear();
    decoding_.clear();
    decoderRunning_ = false;
}

bool SdlMixerAudioBackend::preloadMusic(const std::string& path) { return opened_ && music(path); }

void SdlMixerAudioBackend::limitMix(void* self, unsigned char* stream, int bytes) {
    auto* backend = static_cast<SdlMixerAudioBackend*>(self);
    const size_t frames = static_cast<size_t>(bytes) / (2 * sizeof(float));
    backend->limiter_->process(reinterpret_cast<float*>(stream), frames);
}

void SdlMixerAudioBackend::freeRetired() {
    for (Mix_Music* m : retired_) Mix_FreeMusic(m);
    retired_.clear();
}

bool SdlMixerAudioBackend::playMusic(const std::string& path, bool loop) {
    if (!opened_) return false;
    Mix_Music* m = music(path);
    if (!m) return false;
    // SDL_mixer would wait in this call for a fade still running; the new
    // track fades in instead, over what is left of the old one's fade.
    const bool fading = Mix_FadingMusic() == MIX_FADING_OUT && Mix_PlayingMusic();
    if (fading) Mix_HaltMusic();
    freeRetired();
    if ((fading ? Mix_FadeInMusic(m, loop ? -1 : 1, kMusicFadeMs) : Mix_PlayMusic(m, loop ? -1 : 1)) != 0) {
        logError("AudioEngine: cannot play music %s: %s", path.c_str(), Mix_GetError());
        return false;
    }
    currentMusic_ = path;
    return true;
}

void SdlMixerAudioBackend::stopMusic(bool releaseData) {
    if (!opened_) return;
    // Sounding music fades, since a wave cut mid-cycle is a click; a second
    // stop lets a fade run on; paused music is silent already.
    const bool fading = Mix_PlayingMusic() && Mix_FadingMusic() == MIX_FADING_OUT;
    const bool sounding = Mix_PlayingMusic() && !Mix_PausedMusic();
    if (!fading && (!sounding || Mix_FadeOutMusic(kMusicFadeMs) == 0)) Mix_HaltMusic();
    if (releaseData && !currentMusic_.empty()) {
        auto it = musics_.find(currentMusic_);
        if (it != musics_.end()) {
            // Freeing a fading music would wait for its fade; it goes at the next play or close.
            if (Mix_PlayingMusic()) {
                retired_.push_back(it->second);
            } else {
                Mix_FreeMusic(it->second);
            }
            musics_.erase(it);
        }
        currentMusic_.clear();
    }
}

void SdlMixerAudioBackend::pauseMusic() {
    if (opened_) Mix_PauseMusic();
}

void SdlMixerAudioBackend::resumeMusic() {
    if (opened_) Mix_ResumeMusic();
}

bool SdlMixerAudioBackend::isMusicPlaying() const {
    // SDL_mixer counts paused music as playing; callers here do not.
    // Nor does music fading out after a stop.
    return opened_ && Mix_PlayingMusic() && !Mix_PausedMusic() && Mix_FadingMusic() != MIX_FADING_OUT;
}

void SdlMixerAudioBackend::setMusicVolume(float volume) {
    if (opened_) Mix_VolumeMusic(mixVolume(volume));
}

bool SdlMixerAudioBackend::preloadEffect(const std::string& path) {
    if (!opened_) return false;
    if (chunks_.count(path)) return true;
    if (failedEffects_.count(path)) return false;
    // Whether it loads is known at its first play, which waits for it.
    decodeInBackground(path);
    return true;
}

bool SdlMixerAudioBackend::playEffect(unsigned id, const std::string& path, bool loop, float /*pitch*/,
                                      float pan, float gain) {
    // SDL_mixer cannot shift pitch; the game only ever asks for 1.0.
    if (!opened_) return false;
    Mix_Chunk* c = chunk(path);
    if (!c) return false;
    const int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(channels_.size())) {
        if (channel >= 0) Mix_HaltChannel(channel);
        logWarning("AudioEngine: no free channel for %s: %s", path.c_str(), Mix_GetError());
        return false;
    }
    ChannelState& state = channels_[channel];
    if (state.id != 0) channelById_.erase(state.id);  // that play is over or overtaken
    state = ChannelState{id, c, gain};
    channelById_[id] = channel;
    applyVolume(channel);
    // Always set: a reused channel keeps the panning of its last play.
    const float left = pan > 0.0f ? 1.0f - pan : 1.0f;
    const float right = pan < 0.0f ? 1.0f + pan : 1.0f;
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround(left * 255)),
                   static_cast<Uint8>(std::lround(right * 255)));
    return true;
}

int SdlMixerAudioBackend::channelOf(unsigned id) const {
    if (!opened_) return -1;
    auto it = channelById_.find(id);
    if (it == channelById_.end()) return -1;
    const int channel = it->second;
    // Entries outlive their sound, so both checks matter: the id shows the channel was not reused,
    // and Mix_Playing, which counts paused channels too, shows it has not ended.
    if (channels_[channel].id != id || !Mix_Playing(channel)) return -1;
    return channel;
}

void SdlMixerAudioBackend::applyVolume(int channel) {
    // The product is clamped, not each factor: gain 2 at effects volume 0.25 plays at 0.5, which
    // is 64.
    Mix_Volume(channel, mixVolume(channels_[channel].gain * effectsVolume_));
}

void SdlMixerAudioBackend::stopEffect(unsigned id) {
    const int channel = channelOf(id);
    if (channel >= 0) Mix_HaltChannel(channel);
}

void SdlMixerAudioBackend::pauseEffect(unsigned id) {
    const int channel = channelOf(id);
    if (channel >= 0) Mix_Pause(channel);
}

void SdlMixerAudioBackend::resumeEffect(unsigned id) {
    const int channel = channelOf(id);
    if (channel >= 0) Mix_Resume(channel);
}

bool SdlMixerAudioBackend::isEffectPlaying(unsigned id) const {
    const int channel = channelOf(id);
    return channel >= 0 && !Mix_Paused(channel);
}

void SdlMixerAudioBackend::pauseAllEffects() {
    if (opened_) Mix_Pause(-1);
}

void SdlMixerAudioBackend::resumeAllEffects() {
    // Also resumes effects that were paused one by one through pauseEffect.
    if (opened_) Mix_Resume(-1);
}

void SdlMixerAudioBackend::stopAllEffects() {
    // The tables are left as they are; channelOf rejects the old ids because their channels no
    // longer play.
    if (opened_) Mix_HaltChannel(-1);
}

void SdlMixerAudioBackend::unloadEffect(const std::string& path) {
    if (!opened_) return;
    // Collects a pending preload first, so that it cannot turn up in chunks_ after the unload.
    collectDecoded(path);
    auto it = chunks_.find(path);
    if (it == chunks_.end()) return;
    for (int channel = 0; channel < static_cast<int>(channels_.size()); ++channel) {
        ChannelState& state = channels_[channel];
        if (state.chunk != it->second) continue;
        Mix_HaltChannel(channel);
        channelById_.erase(state.id);
        // Clears the chunk pointer too; otherwise a later chunk at the same address would match a
        // channel that never played it.
        state = ChannelState{};
    }
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

void SdlMixerAudioBackend::setEffectsVolume(float volume) {
    // Kept even while closed, and close does not reset it, so plays after the next open use it.
    effectsVolume_ = volume;
    if (!opened_) return;
    for (int channel = 0; channel < static_cast<int>(channels_.size()); ++channel) applyVolume(channel);
}

std::unique_ptr<AudioBackend> makeDeviceAudioBackend() { return std::make_unique<SdlMixerAudioBackend>(); }

}  // namespace engine
