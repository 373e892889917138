/*
 * Journaled writes a life-cycle call into a caller's vector before handing it to the base class,
 * so a test can compare the exact order of calls across several nodes. The two actions run a
 * test's own function from inside action stepping, one at the end of a duration and the other on
 * every step.
 */
#pragma once
// Small fixtures shared by the engine core tests.
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Layer.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace coretest {

// Appends "<name>:<callback>" to a shared journal for every life-cycle call.
template <typename Base>
class Journaled : public Base {
public:
    // The journal is kept as a raw pointer and written without a check, so it must be non-null and
    // outlive the node. Gives null when init() fails.
    static engine::RefPtr<Journaled> create(const std::string& name, std::vector<std::string>* journal) {
        engine::RefPtr<Journaled> n = retained(new Journaled());
        n->name_ = name;
        n->journal_ = journal;
        return n->init() ? n : nullptr;
    }
    void onEnter() override {
        journal_->push_back(name_ + ":enter");
        Base::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        journal_->push_back(name_ + ":enterDone");
        Base::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        journal_->push_back(name_ + ":exitStart");
        Base::onExitTransitionDidStart();
    }
    void onExit() override {
        journal_->push_back(name_ + ":exit");
        Base::onExit();
    }
    void cleanup() override {
        journal_->push_back(name_ + ":cleanup");
        Base::cleanup();
    }

private:
    std::string name_;
    std::vector<std::string>* journal_ = nullptr;
};

// Waits for its duration, then runs a call-back once (a delay followed by a call).
class WaitThenCall : public engine::ActionInterval {
public:
    static engine::RefPtr<WaitThenCall> create(float duration, std::function<void()> fn) {
        engine::RefPtr<WaitThenCall> a = retained(new WaitThenCall());
        a->initWithDuration(duration);
        a->fn_ = std::move(fn);
        return a;
    }
    // Copies the function but not fired_, so a clone can fire even after its source has.
    engine::RefPtr<engine::Action> clone() const override { return create(duration_, fn_); }
    void update(float t) override {
        // Progress reaches 1 at the end of the duration; the flag stops a further update there
        // from calling twice.
        if (t >= 1.0f && !fired_) {
            fired_ = true;
            if (fn_) fn_();
        }
    }

private:
    std::function<void()> fn_;
    bool fired_ = false;
};

// Calls back on every step, for ever.
class EveryStep : public engine::Action {
public:
    static engine::RefPtr<EveryStep> create(std::function<void(float)> fn) {
        engine::RefPtr<EveryStep> a = retained(new EveryStep());
        a->fn_ = std::move(fn);
        return a;
    }
    engine::RefPtr<engine::Action> clone() const override { return create(fn_); }
    // Calls without a check, so fn must not be empty.
    void step(float dt) override { fn_(dt); }
    bool isDone() const override { return false; }

private:
    std::function<void(float)> fn_;
};

}  // namespace coretest
