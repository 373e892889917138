/*
 * Plays music and sound effects by calling static methods of one Java class. open looks up the
 * class and its method ids; later calls go through callVoid, callBool, callInt and callLong, which
 * do nothing or answer false or zero while host_ is null. Effects use two tables: sounds_ holds
 * the loaded sound id and length for a path, plays_ the host's stream for each id the caller
 * chose. Whether an effect has ended is judged from the clock, its length and its rate, not asked
 * of the host.
 */
#include "JniAudioBackend.h"

#include <algorithm>

#include "bridge/JniHelper.h"
#include "engine/audio/DeviceAudioBackend.h"
#include "engine/base/Log.h"

namespace {
constexpr const char* kTag = "JniAudio";
constexpr const char* kHostClass = "jp/velmorat/Strovelle/StrovelleSound";

// The signature is in JNI notation: "(IFFZF)I" takes an int, two floats, a boolean and a float,
// and returns an int. It has to agree with the arguments given to the call templates, because
// JNI's variadic calls check none of them.
struct MethodName {
    const char* name;
    const char* signature;
};
// In the order of JniAudioBackend::Method.
constexpr MethodName kMethods[] = {
    {"close", "()V"},
    {"load", "(Ljava/lang/String;)I"},
    {"lengthMs", "(Ljava/lang/String;)J"},
    {"unload", "(I)V"},
    {"play", "(IFFZF)I"},
    {"stop", "(I)V"},
    {"pause", "(I)V"},
    {"resume", "(I)V"},
    {"setVolume", "(IFF)V"},
    {"musicPrepare", "(Ljava/lang/String;)Z"},
    {"musicPlay", "(Ljava/lang/String;Z)Z"},
    {"musicStop", "(Z)V"},
    {"musicPause", "()V"},
    {"musicResume", "()V"},
    {"musicIsPlaying", "()Z"},
    {"musicSetVolume", "(F)V"},
};

// SoundPool plays at 0.5x to 2x.
float rateOf(float pitch) { return pitch > 0 ? std::clamp(pitch, 0.5f, 2.0f) : 1.0f; }

JNIEnv* hostEnv() { return bridge::JniHelper::getEnv(); }
}  // namespace

std::unique_ptr<engine::AudioBackend> engine::makeDeviceAudioBackend() {
    return std::make_unique<JniAudioBackend>();
}

JniAudioBackend::~JniAudioBackend() { close(); }

bool JniAudioBackend::open(std::string& why) {
    JNIEnv* env = hostEnv();
    if (!env) {
        why = "no Java VM";
        return false;
    }
    jclass cls = bridge::JniHelper::findClass(env, kHostClass);
    if (!cls) {
        why = std::string("the host has no ") + kHostClass;
        return false;
    }
    // Catches a missing or extra row, but not two rows swapped: the order has to be kept by hand,
    // or an index would call the wrong Java method.
    static_assert(sizeof(kMethods) / sizeof(kMethods[0]) == kMethodCount);
    for (int i = 0; i < kMethodCount; ++i) {
        methods_[i] = env->GetStaticMethodID(cls, kMethods[i].name, kMethods[i].signature);
        if (!methods_[i]) {
            // A failed lookup leaves a Java exception pending, which must not be carried into
            // further JNI calls.
            env->ExceptionClear();
            env->DeleteLocalRef(cls);
            why = std::string("the host's sound class has no ") + kMethods[i].name + kMethods[i].signature;
            return false;
        }
    }
    jmethodID openMethod = env->GetStaticMethodID(cls, "open", "()Z");
    const bool opened = openMethod && env->CallStaticBooleanMethod(cls, openMethod);
    // clearException stands first so that it runs whatever opened holds: a missing open method and
    // one that throws both leave an exception pending.
    if (bridge::JniHelper::clearException(env, "StrovelleSound.open") || !opened) {
        env->DeleteLocalRef(cls);
        why = "the host's players do not start";
        return false;
    }
    // A local reference ends with the native call it was made in, while later calls need the
    // class, hence the global one. It is set last, so a non-null host_ also means that every entry
    // of methods_ is filled.
    host_ = static_cast<jclass>(env->NewGlobalRef(cls));
    env->DeleteLocalRef(cls);
    return host_ != nullptr;
}

void JniAudioBackend::close() {
    if (!host_) return;
    // Has to come before host_ is cleared, as callVoid does nothing without it. The null test
    // above makes a second close harmless, which matters because the destructor closes too.
    callVoid(kClose);
    plays_.clear();
    sounds_.clear();
    if (JNIEnv* env = hostEnv()) env->DeleteGlobalRef(host_);
    host_ = nullptr;
}

// The environment is fetched for each call because a JNIEnv belongs to one thread. Arguments must
// already have their JNI types, such as jint or jfloat, since the variadic call cannot convert
// them to what the signature says.
template <typename... Args>
void JniAudioBackend::callVoid(Method m, Args... args) const {
    JNIEnv* env = host_ ? hostEnv() : nullptr;
    if (!env) return;
    env->CallStaticVoidMethod(host_, methods_[m], args...);
    bridge::JniHelper::clearException(env, kMethods[m].name);
}

template <typename... Args>
bool JniAudioBackend::callBool(Method m, Args... args) const {
    JNIEnv* env = host_ ? hostEnv() : nullptr;
    if (!env) return false;
    const jboolean result = env->CallStaticBooleanMethod(host_, methods_[m], args...);
    // The exception check comes first so that it also runs when the result is false; after a throw
    // the result means nothing and counts as false.
    return !bridge::JniHelper::clearException(env, kMethods[m].name) && result;
}

template <typename... Args>
jint JniAudioBackend::callInt(Method m, Args... args) const {
    JNIEnv* env = host_ ? hostEnv() : nullptr;
    if (!env) return 0;
    const jint result = env->CallStaticIntMethod(host_, methods_[m], args...);
    // Zero doubles as the failure value: sound and playEffect both read it as no sound or no
    // stream.
    return bridge::JniHelper::clearException(env, kMethods[m].name) ? 0 : result;
}

template <typename... Args>
jlong JniAudioBackend::callLong(Method m, Args... args) const {
    JNIEnv* env = host_ ? hostEnv() : nullptr;
    if (!env) return 0;
    const jlong result = env->CallStaticLongMethod(host_, methods_[m], args...);
    return bridge::JniHelper::clearException(env, kMethods[m].name) ? 0 : result;
}

// Lends the call a Java string and frees it at once, so that local references do not pile up on a
// thread that rarely returns to Java. The result type follows the call; without a host or a string
// it is that type's zero, so false for callBool and 0 for callInt.
template <typename Call>
auto JniAudioBackend::withPath(const std::string& path, Call call) const -> decltype(call(jstring{})) {
    JNIEnv* env = host_ ? hostEnv() : nullptr;
    jstring text = env ? bridge::JniHelper::newString(env, path) : nullptr;
    if (!text) return decltype(call(jstring{})){};
    auto result = call(text);
    env->DeleteLocalRef(text);
    return result;
}

bool JniAudioBackend::preloadMusic(const std::string& path) {
    return withPath(path, [&](jstring p) { return callBool(kMusicPrepare, p); });
}

bool JniAudioBackend::playMusic(const std::string& path, bool loop) {
    const bool ok = withPath(path, [&](jstring p) { return callBool(kMusicPlay, p, jboolean(loop)); });
    if (!ok) engine::logAt(engine::LogPriority::Warning, kTag, "music %s does not play", path.c_str());
    return ok;
}

void JniAudioBackend::stopMusic(bool releaseData) { callVoid(kMusicStop, jboolean(releaseData)); }
void JniAudioBackend::pauseMusic() { callVoid(kMusicPause); }
void JniAudioBackend::resumeMusic() { callVoid(kMusicResume); }
bool JniAudioBackend::isMusicPlaying() const { return callBool(kMusicIsPlaying); }
void JniAudioBackend::setMusicVolume(float volume) { callVoid(kMusicSetVolume, jfloat(volume)); }

// Loads a path on first use and answers the table's own entry, so the pointer must not be kept
// past unloadEffect or close. A failed load is not stored, and the next request tries again.
const JniAudioBackend::Sound* JniAudioBackend::sound(const std::string& path) {
    auto it = sounds_.find(path);
    if (it != sounds_.end()) return &it->second;
    Sound loaded;
    loaded.soundId = withPath(path, [&](jstring p) { return callInt(kLoad, p); });
    if (loaded.soundId == 0) {
        engine::logAt(engine::LogPriority::Warning, kTag, "sound %s does not load", path.c_str());
        return nullptr;
    }
    // A length of 0, as after a failed call, means unknown: ended then never reports the play as
    // over.
    loaded.lengthMs = long(withPath(path, [&](jstring p) { return callLong(kLengthMs, p); }));
    return &sounds_.emplace(path, loaded).first->second;
}

bool JniAudioBackend::preloadEffect(const std::string& path) { return sound(path) != nullptr; }

void JniAudioBackend::applyVolume(const Play& play) {
    const float volume = effectsVolume_ * play.gain;
    // Pan lowers the far side only and leaves the near side at full volume. With a volume of 0.8
    // and a pan of 0.5, the left gets 0.8 * 0.5 = 0.4 and the right stays at 0.8.
    callVoid(kSetVolume, jint(play.streamId), jfloat(volume * std::min(1.0f, 1.0f - play.pan)),
             jfloat(volume * std::min(1.0f, 1.0f + play.pan)));
}

bool JniAudioBackend::playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                                 float gain) {
    const Sound* s = sound(path);
    if (!s) return false;
    // Ended plays are dropped here, so the table stays as small as what sounds.
    for (auto it = plays_.begin(); it != plays_.end();)
        it = ended(it->second) ? plays_.erase(it) : std::next(it);
    // The same split as in applyVolume, done here because the stream must start at the right
    // volume before there is a Play to hand over.
    const float volume = effectsVolume_ * gain;
    const jint stream =
        callInt(kPlay, jint(s->soundId), jfloat(volume * std::min(1.0f, 1.0f - pan)),
                jfloat(volume * std::min(1.0f, 1.0f + pan)), jboolean(loop), jfloat(rateOf(pitch)));
    // Nothing is recorded for a stream that did not start, so isEffectPlaying finds no new entry
    // for it.
    if (stream == 0) return false;
    Play play;
    play.streamId = stream;
    play.path = path;
    play.loop = loop;
    play.gain = gain;
    play.pan = pan;
    // Playing time shrinks as the rate grows: 3000 ms at 1.5 lasts 2000 ms. The clamped rate is
    // used, so a pitch of 4 counts as 2 and gives 1500 ms.
    play.remainingMs = long(float(s->lengthMs) / rateOf(pitch));
    play.since = Clock::now();
    plays_[id] = play;
    return true;
}

bool JniAudioBackend::ended(const Play& play) const {
    // A loop has no end, a paused play has a stale start time, and a remainder of 0 or less is an
    // unknown length, so the clock can decide none of them.
    if (play.loop || play.paused || play.remainingMs <= 0) return false;
    return Clock::now() - play.since >= std::chrono::milliseconds(play.remainingMs);
}

// Erasing makes the iterator invalid, so callers must not use it afterwards.
void JniAudioBackend::stopPlay(std::map<unsigned, Play>::iterator it) {
    callVoid(kStop, jint(it->second.streamId));
    plays_.erase(it);
}

void JniAudioBackend::stopEffect(unsigned id) {
    auto it = plays_.find(id);
    if (it != plays_.end()) stopPlay(it);
}

void JniAudioBackend::pauseEffect(unsigned id) {
    auto it = plays_.find(id);
    if (it == plays_.end() || it->second.paused || ended(it->second)) return;
    Play& play = it->second;
    callVoid(kPause, jint(play.streamId));
    if (play.remainingMs > 0) {
        const auto played = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - play.since);
        // With 2000 ms left and 700 played, 1300 remain. The floor of 1 keeps a play paused right
        // at its end from reaching 0, which would turn it into one of unknown length that never
        // ends.
        play.remainingMs = std::max(1L, play.remainingMs - long(played.count()));
    }
    play.paused = true;
}

void JniAudioBackend::resumeEffect(unsigned id) {
    auto it = plays_.find(id);
    if (it == plays_.end() || !it->second.paused) return;
    callVoid(kResume, jint(it->second.streamId));
    it->second.paused = false;
    // The time before the pause is already taken off remainingMs, so the clock starts afresh; with
    // the old start the pause itself would count as playing time.
    it->second.since = Clock::now();
}

bool JniAudioBackend::isEffectPlaying(unsigned id) const {
    auto it = plays_.find(id);
    return it != plays_.end() && !it->second.paused && !ended(it->second);
}

void JniAudioBackend::pauseAllEffects() {
    // pauseEffect changes entries but erases none, so the loop's iterators stay valid.
    for (auto& [id, play] : plays_) pauseEffect(id);
}

// Effects paused one by one resume as well, since a Play does not record which call paused it.
void JniAudioBackend::resumeAllEffects() {
    for (auto& [id, play] : plays_) resumeEffect(id);
}

// Takes the first entry again each time, because stopPlay erases the one it is given.
void JniAudioBackend::stopAllEffects() {
    while (!plays_.empty()) stopPlay(plays_.begin());
}

void JniAudioBackend::unloadEffect(const std::string& path) {
    auto found = sounds_.find(path);
    if (found == sounds_.end()) return;
    // Streams of this sound are stopped before the sound itself is unloaded, and their entries go
    // with them, so no play is left pointing at an unloaded sound.
    for (auto it = plays_.begin(); it != plays_.end();) {
        if (it->second.path == path) {
            callVoid(kStop, jint(it->second.streamId));
            it = plays_.erase(it);
        } else {
            ++it;
        }
    }
    callVoid(kUnload, jint(found->second.soundId));
    sounds_.erase(found);
}

void JniAudioBackend::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    // Each play keeps its own gain and pan, so its loudness can be worked out again from the new
    // volume. Paused plays are included and so resume at the new level.
    for (const auto& [id, play] : plays_) applyVolume(play);
}
