#pragma once
// Runs per-frame updates and timed call-backs for targets (usually nodes).
// Per-frame updates go first, by priority then order of scheduling; timed
// call-backs follow in the order they were scheduled. Anything scheduled
// during a frame's steps (the actions' as well as this update) makes its first
// tick in the next frame, and unscheduling (even the running call-back itself)
// takes effect at once.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned REPEAT_FOREVER = 0xfffffffe;

    Scheduler();
    ~Scheduler();

    // interval <= 0 or shorter than a frame fires once every frame; longer
    // intervals carry the remainder so they do not drift. repeat counts the
    // firings after the first; the first comes after delay (or after one
    // interval when delay is 0). Scheduling a key again restarts it.
    void schedule(const Callback& callback, void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(const Callback& callback, void* target, float interval, bool paused,
                  const std::string& key) {
        schedule(callback, target, interval, REPEAT_FOREVER, 0, paused, key);
    }
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // Lower priority runs first. A second call for the same target only updates the call-back.
    void scheduleUpdate(void* target, int priority, bool paused, const Callback& update);
    void unscheduleUpdate(void* target);
    bool isUpdateScheduled(const void* target) const;

    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    // A paused target keeps its timers but they do not advance.
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    // Multiplies every dt handed to update().
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // Opens a frame's steps: what is scheduled from now on waits for the next
    // frame. The director calls it before stepping actions, which run first;
    // update() opens the frame itself when nobody did.
    void beginFrame();
    void update(float dt);

private:
    struct TargetState;
    struct UpdateEntry;
    struct Timer;

    std::shared_ptr<TargetState> stateFor(void* target, bool paused);
    void releaseState(const std::shared_ptr<TargetState>& state);
    void removeTimer(const std::shared_ptr<Timer>& timer);
    std::shared_ptr<Timer> findTimer(const std::string& key, const void* target) const;
    // Cancelled entries stay in place until they are half the list, then go in one sweep.
    void compactUpdatesIfSparse();
    // In priority order; while update() walks the list, new ones wait beside it.
    void insertUpdate(std::shared_ptr<UpdateEntry> entry);
    void compactTimersIfSparse();

    std::unordered_map<const void*, std::shared_ptr<TargetState>> targets_;
    std::vector<std::shared_ptr<UpdateEntry>> updates_;
    // While update() walks updates_ in place, the list keeps its entries and
    // their places: what is scheduled waits here, what goes is only cancelled.
    bool walkingUpdates_ = false;
    bool clearUpdatesAfterWalk_ = false;
    std::vector<std::shared_ptr<UpdateEntry>> updatesMadeInWalk_;
    std::vector<std::shared_ptr<Timer>> timers_;
    size_t cancelledUpdates_ = 0;
    size_t cancelledTimers_ = 0;
    uint64_t nextOrder_ = 0;
    uint64_t frame_ = 0;  // frames opened so far; entries note the one they were made in
    bool frameOpen_ = false;
    float timeScale_ = 1.0f;
};

}  // namespace engine
