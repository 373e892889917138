#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

namespace {
// 60 frames of 1/60 s summed in float fall short of 1 s by about 1e-7;
// without slack a 1 s wait would end a frame late.
constexpr float kTimeSlack = 1e-5f;
}  // namespace

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

void Action::stop() { target_ = nullptr; }

void Action::detachTarget() {
    target_ = nullptr;
    originalTarget_ = nullptr;
}

bool Action::isDone() const { return true; }

void Action::step(float) {}

void Action::update(float) {}

bool ActionInterval::initWithDuration(float duration) {
    duration_ = duration > 0 ? duration : 0;
    elapsed_ = 0;
    firstTick_ = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}

void ActionInterval::step(float dt) {
    firstTick_ = false;
    elapsed_ += dt;
    float t = 1.0f;
    if (duration_ > 0 && !isDone()) t = std::clamp(elapsed_ / duration_, 0.0f, 1.0f);
    update(t);
}

bool ActionInterval::isDone() const { return elapsed_ + kTimeSlack >= duration_; }

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1.0f);
}

}  // namespace engine
