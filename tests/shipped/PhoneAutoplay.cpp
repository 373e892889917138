// A test-only addition to the shipped library's layers: an automatic player
// inside the process, for the desktop phone host's whole-stage test. It looks
// at each frame the host's render thread has drawn and decides when to tap;
// the host's touch thread takes every tap and delivers it through the touch
// entry points a finger uses. Never part of libstrovelle.so.
#include <jni.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <sstream>

#include "Autoplay/EventLog.h"
#include "Autoplay/PlayerModel.h"
#include "Autoplay/ScreenPlayer.h"
#include "BallSprite.h"
#include "ClearLayer.h"
#include "DataHelper.h"
#include "GameLayer.h"
#include "GameScene.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/HostSurface.h"

namespace {

constexpr const char* kTag = "PhoneAutoplay";
// Asked for no number of matches: play on until the stage-clear screen shows.
constexpr int kUntilStageCleared = 0;
// Enough matches for a stage even with a few lost on the way.
constexpr int kMatchesForAStage = 20;
// The host's touch thread answers within a frame or two; far longer means it stopped.
constexpr auto kDeliveryWait = std::chrono::seconds(5);

class PhoneAutoplay {
public:
    // Stage progress is the first stage's: matches won as the store keeps them,
    // and the match the first match scene of this process played.
    enum Field {
        MatchesDone,
        BallInFlight,
        StageUnlocked,
        StageReached,
        StageClearShown,
        FirstMatch,
        FieldCount
    };

    static PhoneAutoplay& instance() {
        static PhoneAutoplay autoplay;
        return autoplay;
    }

    // Any thread: play from the next frame on, with frames of 1/60 s.
    void start(int matches) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            matchesWanted_ = matches;
        }
        engine::HostSurface::getInstance()->setFixedFrameTime(1.0 / 60.0);
    }

    // The engine's thread, after each frame: look, maybe tap, and hold the
    // next frame until the host has delivered the tap, as a finger's touch
    // lands before the next frame.
    void afterFrame() {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        if (!running) return;
        publish(running);
        int wanted;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            wanted = matchesWanted_;
        }
        if (wanted < 0 || finished(wanted)) return;
        if (!player_) {
            const int matches = wanted == kUntilStageCleared ? kMatchesForAStage : wanted;
            player_ = std::make_unique<ScreenPlayer>(
                [this](engine::Vec2 point, double timeMs) { ask(point, timeMs); },
                *PlayerModel::presetNamed("perfect"), 7, log_, out_, matches);
        }
        player_->afterFrame();
        waitForDelivery();
    }

    // The touch thread: the next tap in design points, or false after the timeout.
    // timeMs: when the player's finger came down, on the frame clock; negative for none.
    bool takeTap(engine::Vec2& point, double& timeMs, int timeoutMs) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !taps_.empty(); }))
            return false;
        point = taps_.front().point;
        timeMs = taps_.front().timeMs;
        taps_.pop_front();
        return true;
    }

    void tapDelivered() {
        std::lock_guard<std::mutex> lock(mutex_);
        ++delivered_;
        changed_.notify_all();
    }

    int field(int which) const { return which >= 0 && which < FieldCount ? fields_[which].load() : -1; }

private:
    PhoneAutoplay() {
        for (auto& f : fields_) f = -1;
    }

    bool finished(int wanted) const {
        if (wanted == kUntilStageCleared) return fields_[StageClearShown] == 1;
        return player_ && player_->done();
    }

    void ask(engine::Vec2 point, double timeMs) {
        std::lock_guard<std::mutex> lock(mutex_);
        taps_.push_back({point, timeMs});
        ++asked_;
        changed_.notify_all();
    }

    void waitForDelivery() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!changed_.wait_for(lock, kDeliveryWait, [this] { return delivered_ >= asked_; })) {
            engine::logAt(engine::LogPriority::Error, kTag, "the host delivered %ld of %ld taps", delivered_,
                          asked_);
            delivered_ = asked_;
        }
    }

    // What the host's test reads between frames, from its own threads.
    void publish(engine::Scene* running) {
        DataHelper* data = DataHelper::getInstance();
        fields_[MatchesDone] = player_ ? player_->matchesDone() : 0;
        fields_[StageUnlocked] = data->getStageUnlocked();
        fields_[StageReached] = data->getTempSavedByStage(0);
        bool inFlight = false;
        if (auto* match = dynamic_cast<GameScene*>(running)) {
            if (fields_[FirstMatch] < 0)
                fields_[FirstMatch] = data->getMatchByStage(data->getStageSelected());
            GameLayer* layer = match->getGameLayer();
            inFlight = layer && layer->getBallSprite() && layer->getBallSprite()->isVisible();
        }
        fields_[BallInFlight] = inFlight;
        for (const auto& child : running->getChildren())
            if (dynamic_cast<ClearLayer*>(child.get())) fields_[StageClearShown] = 1;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    struct Tap {
        engine::Vec2 point;
        double timeMs;
    };
    std::deque<Tap> taps_;
    long asked_ = 0;
    long delivered_ = 0;
    int matchesWanted_ = -1;  // off until the host starts it
    // The engine's thread only.
    std::unique_ptr<ScreenPlayer> player_;
    EventLog log_;
    std::ostringstream out_;
    std::atomic<int> fields_[FieldCount];
};

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_strovelle_phonehost_StageAutoplay_nativeStart(JNIEnv*, jclass, jint matches) {
    PhoneAutoplay::instance().start(int(matches));
}

JNIEXPORT void JNICALL Java_strovelle_phonehost_StageAutoplay_nativeAfterFrame(JNIEnv*, jclass) {
    PhoneAutoplay::instance().afterFrame();
}

JNIEXPORT jboolean JNICALL Java_strovelle_phonehost_StageAutoplay_nativeTakeTap(JNIEnv* env, jclass,
                                                                                jfloatArray point,
                                                                                jlongArray timeMs,
                                                                                jint timeoutMs) {
    if (!point || env->GetArrayLength(point) < 2 || !timeMs || env->GetArrayLength(timeMs) < 1)
        return JNI_FALSE;
    engine::Vec2 tap;
    double when = -1;
    if (!PhoneAutoplay::instance().takeTap(tap, when, int(timeoutMs))) return JNI_FALSE;
    const jfloat xy[2] = {tap.x, tap.y};
    env->SetFloatArrayRegion(point, 0, 2, xy);
    // Whole ms; 0 says the tap has no time of its own.
    const jlong stamp = when > 0 ? jlong(std::llround(when)) : 0;
    env->SetLongArrayRegion(timeMs, 0, 1, &stamp);
    return JNI_TRUE;
}

JNIEXPORT void JNICALL Java_strovelle_phonehost_StageAutoplay_nativeTapDelivered(JNIEnv*, jclass) {
    PhoneAutoplay::instance().tapDelivered();
}

JNIEXPORT jint JNICALL Java_strovelle_phonehost_StageAutoplay_nativeField(JNIEnv*, jclass, jint which) {
    return PhoneAutoplay::instance().field(int(which));
}

}  // extern "C"
