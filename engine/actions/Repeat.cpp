/*
 * Turns elapsed time into rounds of one inner action, each opened with startWithTarget and closed
 * with update(1) and stop. Repeat derives the current round from its overall progress, while
 * RepeatForever adds up frame times and carries the remainder over. The inner action's update may
 * stop or detach the repeat itself, so both check running_ again after a round's final update.
 */
#include "engine/actions/Repeat.h"

#include <algorithm>

#include "engine/actions/ActionTiming.h"
#include "engine/base/Log.h"

namespace engine {

RefPtr<Repeat> Repeat::create(RefPtr<FiniteTimeAction> action, unsigned times) {
    return makeInitialized<Repeat>(action, times);
}

bool Repeat::init(RefPtr<FiniteTimeAction> action, unsigned times) {
    if (!action) {
        logWarning("Repeat: no action to repeat");
        return false;
    }
    inner_ = action;
    times_ = times;
    // A negative inner duration counts as zero. The total stays in double because update measures
    // round marks against it.
    total_ = static_cast<double>(std::max(0.0f, action->getDuration())) * times;
    return initWithDuration(static_cast<float>(total_));
}

RefPtr<Action> Repeat::clone() const {
    return create(actiontime::cloneAs<FiniteTimeAction>(*inner_), times_);
}

RefPtr<FiniteTimeAction> Repeat::reverse() const {
    RefPtr<FiniteTimeAction> r = inner_->reverse();
    if (!r) return nullptr;
    return create(r, times_);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    innerStarted_ = false;
    running_ = true;
    if (times_ > 0) {
        inner_->startWithTarget(target);
        innerStarted_ = true;
    }
}

void Repeat::stop() {
    // Between rounds the inner action has already been stopped, so only an open round is closed
    // here.
    if (running_ && innerStarted_) inner_->stop();
    running_ = false;
    innerStarted_ = false;
    ActionInterval::stop();
}

void Repeat::detachTarget() {
    running_ = false;
    innerStarted_ = false;
    inner_->detachTarget();
    ActionInterval::detachTarget();
}

// Zero times is done at once, without the inner action ever starting.
bool Repeat::isDone() const { return completed_ >= times_ || ActionInterval::isDone(); }

void Repeat::update(float t) {
    if (!running_ || !target_) return;
    // At the end every remaining round is completed, whatever rounding did to the time marks.
    const bool finishAll = t >= 1;
    const double now = finishAll ? total_ : t * total_;
    const double length = std::max(0.0f, inner_->getDuration());
    while (completed_ < times_) {
        if (!innerStarted_) {
            inner_->startWithTarget(target_);
            innerStarted_ = true;
            if (!running_) return;
        }
        const double roundStart = completed_ * length;
        // With 3 rounds of 0.5 s, t = 0.5 gives now = 0.75: round 0 passes its mark at 0.5 and
        // closes, then round 1 is updated at 0.25 / 0.5 = 0.5. One long frame can close several
        // rounds.
        if (finishAll || actiontime::reached(now, roundStart + length)) {
            inner_->update(1);
            if (!running_) return;
            inner_->stop();
            innerStarted_ = false;
            ++completed_;
            continue;
        }
        // The length is above zero here: for instant rounds both now and the mark are 0, which
        // counts as reached.
        inner_->update(static_cast<float>(std::clamp((now - roundStart) / length, 0.0, 1.0)));
        return;
    }
}

RefPtr<RepeatForever> RepeatForever::create(RefPtr<FiniteTimeAction> action) {
    return makeInitialized<RepeatForever>(action);
}

bool RepeatForever::init(RefPtr<FiniteTimeAction> action) {
    if (!action) {
        logWarning("RepeatForever: no action to repeat");
        return false;
    }
    inner_ = action;
    return true;
}

RefPtr<Action> RepeatForever::clone() const { return create(actiontime::cloneAs<FiniteTimeAction>(*inner_)); }

RefPtr<RepeatForever> RepeatForever::reverse() const {
    RefPtr<FiniteTimeAction> r = inner_->reverse();
    if (!r) return nullptr;
    return create(r);
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    time_ = 0;
    running_ = true;
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (running_) inner_->stop();
    running_ = false;
    Action::stop();
}

void RepeatForever::detachTarget() {
    // Cleared first, so a later stop() does not reach the inner action.
    running_ = false;
    inner_->detachTarget();
    Action::detachTarget();
}

void RepeatForever::step(float dt) {
    if (!running_ || !target_) return;
    const double length = inner_->getDuration();
    time_ += dt;
    if (length <= 0) {
        // An instant round has no length to fill: one round per frame.
        inner_->update(1);
        if (!running_) return;
        inner_->stop();
        inner_->startWithTarget(target_);
        time_ = 0;
        return;
    }
    // With a length of 0.5 and time_ at 1.2, two rounds close and 0.2 is left, so the inner action
    // is updated at 0.4.
    while (actiontime::reached(time_, length)) {
        inner_->update(1);
        if (!running_) return;
        inner_->stop();
        time_ -= length;
        inner_->startWithTarget(target_);
        if (!running_) return;
    }
    // A round may close slightly before its full length, leaving time_ just below 0; the clamp
    // keeps progress from going negative.
    inner_->update(static_cast<float>(std::clamp(time_ / length, 0.0, 1.0)));
}

}  // namespace engine
