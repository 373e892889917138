#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Float frame times summed can land a hair short of the interval's own float
// value: three 0.1 s frames make 0.3000000045 s, 0.3f is 0.3000000119 s, and
// without slack a 0.3 s timer at 10 fps would fire a frame late. The fixed
// 1/60 s step rounds up (0.0166666675 s), so its sums overshoot instead; the
// slack is for the window's measured frame times.
constexpr double kSlack = 1e-6;
}  // namespace

struct Scheduler::TargetState {
    const void* target = nullptr;
    bool paused = false;
    int users = 0;
    // Found through the target, so scheduling and unscheduling never scan every entry.
    std::shared_ptr<UpdateEntry> update;
    std::vector<std::shared_ptr<Timer>> timers;
};

struct Scheduler::UpdateEntry {
    std::shared_ptr<TargetState> state;
    int priority = 0;
    uint64_t order = 0;
    uint64_t madeInFrame = 0;
    Callback callback;
    bool cancelled = false;
};

struct Scheduler::Timer {
    std::shared_ptr<TargetState> state;
    std::string key;
    Callback callback;
    double interval = 0;
    double delay = 0;
    unsigned repeat = 0;
    unsigned timesFired = 0;
    uint64_t madeInFrame = 0;
    size_t slot = 0;  // its place in timers_
    bool inDelay = false;
    double elapsed = 0;    // towards the next firing
    double sinceLast = 0;  // handed to the call-back
    bool cancelled = false;

    // Answers true when the timer has fired its last time.
    bool tick(float dt) {
        elapsed += dt;
        sinceLast += dt;
        double threshold = inDelay ? delay : interval;
        if (threshold > 0 && elapsed + kSlack < threshold) return false;
        if (threshold > 0) {
            elapsed -= threshold;
            // A long frame fires once; keep only the part of the next interval.
            if (interval > 0 && elapsed >= interval) elapsed = std::fmod(elapsed, interval);
            if (interval <= 0) elapsed = 0;
        } else {
            elapsed = 0;
        }
        inDelay = false;
        float passed = static_cast<float>(sinceLast);
        sinceLast = 0;
        ++timesFired;
        bool last = repeat != REPEAT_FOREVER && timesFired > repeat;
        Callback cb = callback;  // the call-back may reschedule and replace this timer
        cb(passed);
        return last;
    }
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() { unscheduleAll(); }

std::shared_ptr<Scheduler::TargetState> Scheduler::stateFor(void* target, bool paused) {
    auto it = targets_.find(target);
    if (it != targets_.end()) {
        ++it->second->users;
        return it->second;
    }
    auto state = std::make_shared<TargetState>();
    state->target = target;
    state->paused = paused;
    state->users = 1;
    targets_[target] = state;
    return state;
}

void Scheduler::releaseState(const std::shared_ptr<TargetState>& state) {
    if (--state->users > 0) return;
    auto it = targets_.find(state->target);
    if (it != targets_.end() && it->second == state) targets_.erase(it);
}

std::shared_ptr<Scheduler::Timer> Scheduler::findTimer(const std::string& key, const void* target) const {
    auto it = targets_.find(target);
    if (it == targets_.end()) return nullptr;
    for (const auto& t : it->second->timers) {
        if (t->key == key) return t;
    }
    return nullptr;
}

void Scheduler::schedule(const Callback& callback, void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    auto timer = std::make_shared<Timer>();
    timer->key = key;
    timer->callback = callback;
    timer->interval = interval > 0 ? interval : 0;
    timer->delay = delay > 0 ? delay : 0;
    timer->inDelay = delay > 0;
    timer->repeat = repeat;
    timer->madeInFrame = frame_;

    if (auto old = findTimer(key, target)) {
        // Restart in place: the timer keeps its turn among the others.
        timer->state = old->state;
        timer->slot = old->slot;
        timers_[old->slot] = timer;
        std::replace(timer->state->timers.begin(), timer->state->timers.end(), old, timer);
        old->cancelled = true;
        return;
    }
    timer->state = stateFor(target, paused);
    timer->state->timers.push_back(timer);
    timer->slot = timers_.size();
    timers_.push_back(std::move(timer));
}

void Scheduler::removeTimer(const std::shared_ptr<Timer>& timer) {
    if (timer->cancelled) return;
    timer->cancelled = true;
    std::vector<std::shared_ptr<Timer>>& own = timer->state->timers;
    own.erase(std::find(own.begin(), own.end(), timer));
    // The slot is left empty and swept later: erasing in the middle would make
    // every removal cost as much as all the timers.
    ++cancelledTimers_;
    releaseState(timer->state);
    compactTimersIfSparse();
}

void Scheduler::compactTimersIfSparse() {
    if (cancelledTimers_ < 32 || cancelledTimers_ * 2 < timers_.size()) return;
    std::erase_if(timers_, [](const std::shared_ptr<Timer>& t) { return t->cancelled; });
    for (size_t i = 0; i < timers_.size(); ++i) timers_[i]->slot = i;
    cancelledTimers_ = 0;
}

void Scheduler::compactUpdatesIfSparse() {
    if (walkingUpdates_) return;
    if (cancelledUpdates_ < 32 || cancelledUpdates_ * 2 < updates_.size()) return;
    std::erase_if(updates_, [](const std::shared_ptr<UpdateEntry>& u) { return u->cancelled; });
    cancelledUpdates_ = 0;
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (auto t = findTimer(key, target)) removeTimer(t);
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, const Callback& update) {
    auto found = targets_.find(target);
    if (found != targets_.end() && found->second->update) {
        found->second->update->callback = update;
        return;
    }
    auto entry = std::make_shared<UpdateEntry>();
    entry->state = stateFor(target, paused);
    entry->state->update = entry;
    entry->priority = priority;
    entry->order = nextOrder_++;
    entry->madeInFrame = frame_;
    entry->callback = update;
    insertUpdate(std::move(entry));
}

void Scheduler::insertUpdate(std::shared_ptr<UpdateEntry> entry) {
    if (walkingUpdates_) {
        updatesMadeInWalk_.push_back(std::move(entry));
        return;
    }
    const int priority = entry->priority;
    // Most updates share one priority: appending keeps the order without a search.
    if (updates_.empty() || updates_.back()->priority <= priority) {
        updates_.push_back(std::move(entry));
        return;
    }
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), priority,
                                [](int p, const std::shared_ptr<UpdateEntry>& e) { return p < e->priority; });
    updates_.insert(pos, std::move(entry));
}

void Scheduler::unscheduleUpdate(void* target) {
    auto found = targets_.find(target);
    if (found == targets_.end() || !found->second->update) return;
    std::shared_ptr<TargetState> state = found->second;
    state->update->cancelled = true;
    state->update = nullptr;
    ++cancelledUpdates_;
    releaseState(state);
    compactUpdatesIfSparse();
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    auto found = targets_.find(target);
    return found != targets_.end() && found->second->update;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    unscheduleUpdate(target);
    auto found = targets_.find(target);
    if (found == targets_.end()) return;
    std::vector<std::shared_ptr<Timer>> doomed = found->second->timers;
    for (const auto& t : doomed) removeTimer(t);
}

void Scheduler::unscheduleAll() {
    for (const auto& u : updates_) u->cancelled = true;
    for (const auto& u : updatesMadeInWalk_) u->cancelled = true;
    for (const auto& t : timers_) t->cancelled = true;
    // Entries and states point at each other; break the cycles before letting go.
    for (const auto& kv : targets_) {
        kv.second->update = nullptr;
        kv.second->timers.clear();
    }
    // A walk under way goes on over the cancelled entries; they go after it.
    if (walkingUpdates_)
        clearUpdatesAfterWalk_ = true;
    else
        updates_.clear();
    updatesMadeInWalk_.clear();
    timers_.clear();
    targets_.clear();
    cancelledUpdates_ = 0;
    cancelledTimers_ = 0;
}

void Scheduler::pauseTarget(void* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second->paused = true;
}

void Scheduler::resumeTarget(void* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second->paused;
}

void Scheduler::beginFrame() {
    ++frame_;
    frameOpen_ = true;
}

void Scheduler::update(float dt) {
    if (!frameOpen_) beginFrame();
    dt *= timeScale_;
    // In place, without a copy of the list (a large block, which makes malloc
    // sweep its small free blocks): call-backs may schedule, unschedule or
    // destroy targets, but while the walk runs entries are only cancelled,
    // never moved or freed, and new ones wait beside the list.
    // A call-back that runs a frame of its own walks the same list; the outer walk tidies up.
    const bool outer = !walkingUpdates_;
    walkingUpdates_ = true;
    const size_t count = updates_.size();
    for (size_t i = 0; i < count; ++i) {
        UpdateEntry* u = updates_[i].get();
        if (u->cancelled || u->state->paused || u->madeInFrame == frame_) continue;
        Callback cb = u->callback;  // the call-back may replace itself
        cb(dt);
    }
    if (outer) {
        walkingUpdates_ = false;
        if (clearUpdatesAfterWalk_) {
            clearUpdatesAfterWalk_ = false;
            updates_.clear();
            cancelledUpdates_ = 0;
        }
        std::vector<std::shared_ptr<UpdateEntry>> made;
        made.swap(updatesMadeInWalk_);
        for (auto& entry : made) insertUpdate(std::move(entry));
        compactUpdatesIfSparse();
    }
    std::vector<std::shared_ptr<Timer>> timers = timers_;
    for (const auto& t : timers) {
        if (t->cancelled || t->state->paused || t->madeInFrame == frame_) continue;
        bool finished = t->tick(dt);
        if (finished && !t->cancelled) removeTimer(t);
    }
    frameOpen_ = false;
}

}  // namespace engine
