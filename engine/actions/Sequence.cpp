/*
 * Maps one progress value from 0 to 1 onto a list of steps by way of ends_, the running total of
 * their durations. init() builds that table, startWithTarget() rewinds to step 0, and each
 * update() finishes the steps that are due and passes partial progress to the one after them.
 * Steps start lazily inside update(), so each begins from what the previous one left behind.
 * running_ is how a stop() made from inside a step reaches the loop that called it.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>

#include "engine/actions/ActionTiming.h"
#include "engine/base/Log.h"

namespace engine {

RefPtr<Sequence> Sequence::create(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    return makeInitialized<Sequence>(actions);
}

RefPtr<Sequence> Sequence::create(std::initializer_list<RefPtr<FiniteTimeAction>> actions) {
    return create(std::vector<RefPtr<FiniteTimeAction>>(actions.begin(), actions.end()));
}

RefPtr<Sequence> Sequence::createWithTwoActions(RefPtr<FiniteTimeAction> first,
                                                RefPtr<FiniteTimeAction> second) {
    return create({first, second});
}

// An empty list is accepted and gives a total of 0. actions_ is assigned only after every entry
// has passed the null check.
bool Sequence::init(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    double end = 0;
    for (size_t i = 0; i < actions.size(); ++i) {
        if (!actions[i]) {
            logWarning("Sequence: action %zu of %zu is null", i, actions.size());
            return false;
        }
        // A negative duration counts as 0, so ends_ never decreases. Durations of 1, 0 and 2 give
        // ends of 1, 1 and 3.
        end += std::max(0.0f, actions[i]->getDuration());
        ends_.push_back(end);
    }
    actions_ = actions;
    total_ = end;
    return initWithDuration(static_cast<float>(total_));
}

RefPtr<Action> Sequence::clone() const {
    std::vector<RefPtr<FiniteTimeAction>> copies;
    for (const auto& a : actions_) copies.push_back(actiontime::cloneAs<FiniteTimeAction>(*a));
    return create(copies);
}

// Reverses each step and also their order; one step without a reverse makes the whole result null.
RefPtr<FiniteTimeAction> Sequence::reverse() const {
    std::vector<RefPtr<FiniteTimeAction>> reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        RefPtr<FiniteTimeAction> r = (*it)->reverse();
        if (!r) return nullptr;  // the step has logged why
        reversed.push_back(r);
    }
    return create(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    next_ = 0;
    nextStarted_ = false;
    running_ = true;
}

void Sequence::stop() {
    // Only the step in progress needs stopping: earlier ones were stopped in update() and later
    // ones have not started.
    if (running_ && nextStarted_ && next_ < actions_.size()) actions_[next_]->stop();
    running_ = false;
    nextStarted_ = false;
    ActionInterval::stop();
}

void Sequence::detachTarget() {
    running_ = false;
    nextStarted_ = false;
    for (const auto& a : actions_) a->detachTarget();
    ActionInterval::detachTarget();
}

// The first test makes an empty sequence done at once, without waiting for the base class.
bool Sequence::isDone() const { return next_ >= actions_.size() || ActionInterval::isDone(); }

void Sequence::update(float t) {
    if (!running_ || !target_) return;
    // A step may stop this sequence (a call-back stopping the node's actions,
    // RemoveSelf cleaning the node up): then no later step may run.
    const bool finishAll = t >= 1;
    // At the end total_ is used as is, and finishAll completes the remaining steps whatever
    // rounding did to the times.
    const double now = finishAll ? total_ : t * total_;
    while (next_ < actions_.size()) {
        FiniteTimeAction* step = actions_[next_].get();
        if (!nextStarted_) {
            step->startWithTarget(target_);
            nextStarted_ = true;
            if (!running_) return;
        }
        const double start = next_ == 0 ? 0.0 : ends_[next_ - 1];
        const double end = ends_[next_];
        if (finishAll || actiontime::reached(now, end)) {
            step->update(1);
            // A stop() from within the step has already stopped it, so going on would stop it
            // twice and start the next one.
            if (!running_) return;
            step->stop();
            nextStarted_ = false;
            ++next_;
            continue;
        }
        const double length = end - start;
        // With ends 1, 1 and 3 and t = 0.5, now is 1.5: the first two steps finish in this call
        // and the third gets (1.5 - 1) / 2 = 0.25.
        step->update(static_cast<float>(std::clamp((now - start) / length, 0.0, 1.0)));
        return;
    }
}

}  // namespace engine
