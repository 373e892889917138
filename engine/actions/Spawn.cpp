/*
 * Drives several actions from one progress value, converting it to elapsed seconds and then to
 * each child's own fraction. finished_ runs parallel to actions_, and unfinished_ counts its false
 * entries; the two must change together, because isDone() trusts the count. startWithTarget()
 * marks all children unfinished, update() retires them one by one, and stop() or detachTarget()
 * retires whatever is left. As children may stop the spawn from inside their own calls, running_
 * is checked again after those calls.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/actions/ActionTiming.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"

namespace engine {

RefPtr<Spawn> Spawn::create(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    return makeInitialized<Spawn>(actions);
}

RefPtr<Spawn> Spawn::create(std::initializer_list<RefPtr<FiniteTimeAction>> actions) {
    return create(std::vector<RefPtr<FiniteTimeAction>>(actions.begin(), actions.end()));
}

RefPtr<Spawn> Spawn::createWithTwoActions(RefPtr<FiniteTimeAction> first, RefPtr<FiniteTimeAction> second) {
    return create({first, second});
}

bool Spawn::init(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    double longest = 0;
    for (size_t i = 0; i < actions.size(); ++i) {
        if (!actions[i]) {
            logWarning("Spawn: action %zu of %zu is null", i, actions.size());
            return false;
        }
        // Starting from 0 means that negative durations cannot make the total negative.
        longest = std::max<double>(longest, actions[i]->getDuration());
    }
    actions_ = actions;
    // Before the first start all children count as finished, which agrees with unfinished_ being
    // 0.
    finished_.assign(actions_.size(), true);
    total_ = longest;
    return initWithDuration(static_cast<float>(total_));
}

RefPtr<Action> Spawn::clone() const {
    std::vector<RefPtr<FiniteTimeAction>> copies;
    for (const auto& a : actions_) copies.push_back(actiontime::cloneAs<FiniteTimeAction>(*a));
    return create(copies);
}

RefPtr<FiniteTimeAction> Spawn::reverse() const {
    // Going forwards they all started together; backwards they must all end
    // together, so the shorter ones wait first.
    std::vector<RefPtr<FiniteTimeAction>> reversed;
    for (const auto& a : actions_) {
        RefPtr<FiniteTimeAction> r = a->reverse();
        if (!r) return nullptr;
        // With durations 3 and 1 the total is 3, so the shorter action waits 2 seconds and then
        // runs reversed for 1. The longest has a wait of 0 and gets no delay.
        const double wait = total_ - a->getDuration();
        if (wait > 0)
            r = RefPtr<FiniteTimeAction>(Sequence::create(DelayTime::create(static_cast<float>(wait)), r));
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    running_ = true;
    // Set before any child starts, since a child may call stop(), which resets this bookkeeping
    // and must have the last word.
    finished_.assign(actions_.size(), false);
    unfinished_ = actions_.size();
    for (const auto& a : actions_) {
        a->startWithTarget(target);
        if (!running_) return;
    }
}

void Spawn::stop() {
    if (running_) {
        running_ = false;
        // Children that reached their end were stopped in update() and are skipped here.
        for (size_t i = 0; i < actions_.size(); ++i)
            if (!finished_[i]) actions_[i]->stop();
    }
    finished_.assign(actions_.size(), true);
    unfinished_ = 0;
    ActionInterval::stop();
}

void Spawn::detachTarget() {
    running_ = false;
    for (const auto& a : actions_) a->detachTarget();
    finished_.assign(actions_.size(), true);
    unfinished_ = 0;
    ActionInterval::detachTarget();
}

// An empty spawn has nothing unfinished, so it is done at once.
bool Spawn::isDone() const { return unfinished_ == 0 || ActionInterval::isDone(); }

void Spawn::update(float t) {
    if (!running_ || !target_) return;
    const bool finishAll = t >= 1;
    const double now = finishAll ? total_ : t * total_;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* a = actions_[i].get();
        const double length = a->getDuration();
        // A child is retired at its own end, not the spawn's. With durations 1 and 4 and t = 0.5,
        // now is 2: the first gets update(1) and stop(), the second gets 2 / 4 = 0.5.
        if (finishAll || actiontime::reached(now, length)) {
            a->update(1);
            // stop() has by now set unfinished_ to 0; carrying on to the decrement would wrap the
            // unsigned count to a huge value.
            if (!running_) return;
            a->stop();
            finished_[i] = true;
            --unfinished_;
        } else {
            a->update(static_cast<float>(std::clamp(now / length, 0.0, 1.0)));
            if (!running_) return;
        }
    }
}

}  // namespace engine
