#include "Autoplay/PersonModel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {
// The top of the highest hitting zone: a ball seen above it is a pitch still to come.
constexpr float kZoneTop = 0.5f;
// Slower than this (layout heights per ms) the ball stands: no time can be read from it.
constexpr float kStillPace = 1e-6f;
// How far (layout heights) from where the followed ball was expected another
// drawn ball may be and still be taken for it.
constexpr float kConfusionRadius = 0.04f;
// A crossing seen this much sooner or later than planned is a new plan.
constexpr double kReplanMs = 12;
// A ball must be watched this long before a swing can be planned on it.
constexpr double kMinViewMs = 150;
}  // namespace

const std::vector<PersonProfile>& PersonModel::profiles() {
    // Spreads from the interception-timing literature: skilled 10-20 ms,
    // casual 30-40 ms, novice about 60 ms; a fair tap is one a 25 ms person
    // lands nine times in ten. Phones: a typical one shows a frame two frames
    // after it is computed and hands a touch over 50-90 ms after contact,
    // stamped 10-30 ms after it; a quick one, one frame and 20 ms.
    static const std::vector<PersonProfile> all = [] {
        std::vector<PersonProfile> v;
        PersonProfile skilled;
        skilled.name = "skilled";
        skilled.sigmaMs = 20;
        v.push_back(skilled);
        PersonProfile fair = skilled;
        fair.name = "fair";
        fair.sigmaMs = 25;
        v.push_back(fair);
        PersonProfile casual = skilled;
        casual.name = "person";
        casual.sigmaMs = 35;
        v.push_back(casual);
        PersonProfile unlearnt = casual;
        unlearnt.name = "unlearnt";
        unlearnt.learntLag = false;
        v.push_back(unlearnt);
        PersonProfile quick = casual;
        quick.name = "quick";
        quick.displayMs = 16.7f;
        quick.displayJitterMs = 0;
        quick.stampMs = 5;
        quick.stampJitterMs = 3;
        quick.arrivalMs = 20;
        quick.arrivalJitterMs = 5;
        v.push_back(quick);
        PersonProfile novice = casual;
        novice.name = "novice60";
        novice.sigmaMs = 60;
        v.push_back(novice);
        // As the game judged before touches carried their time: on the frame
        // that handled the touch, nothing taken off.
        for (const PersonProfile& now : {skilled, casual}) {
            PersonProfile old = now;
            old.name = now.name + "-old";
            old.stampsTouches = false;
            old.gameOffsetMs = 0;
            v.push_back(old);
        }
        return v;
    }();
    return all;
}

std::optional<PersonProfile> PersonModel::profileNamed(const std::string& name) {
    for (const PersonProfile& p : profiles())
        if (p.name == name) return p;
    return std::nullopt;
}

PersonModel::PersonModel(PersonProfile profile, uint32_t seed, float offsetMs)
    : profile_(std::move(profile)), offsetMs_(offsetMs), rng_(seed) {}

void PersonModel::reset() {
    state_ = State::Waiting;
    holding_ = false;
    pending_.clear();
    seen_.clear();
    plannedCrossMs_.reset();
}

float PersonModel::uniform(float mean, float jitter) {
    if (jitter <= 0) return mean;
    return std::uniform_real_distribution<float>(mean - jitter, mean + jitter)(rng_);
}

float PersonModel::meanLagMs() const {
    // Seen a display delay after computed; judged at the stamp less the
    // offset, or without a stamp on the last frame before the touch arrived.
    if (profile_.stampsTouches) return profile_.displayMs + profile_.stampMs - offsetMs_;
    return profile_.displayMs + profile_.arrivalMs - 1000.0f / 120.0f;
}

std::optional<engine::Vec2> PersonModel::follow(const Sight& sight) const {
    std::vector<engine::Vec2> drawn = sight.decoys;
    if (sight.ballVisible) drawn.push_back(sight.ball);
    if (drawn.empty()) return std::nullopt;
    if (seen_.empty()) {
        if (!sight.ballVisible) return std::nullopt;
        return sight.ball;
    }
    // Where the followed ball should be now, from its last pace.
    engine::Vec2 expected = seen_.back().at;
    if (seen_.size() >= 2) {
        const Seen& a = seen_[seen_.size() - 2];
        const Seen& b = seen_.back();
        const double dt = b.frameMs - a.frameMs;
        if (dt > 0) {
            const double k = (sight.frameMs - b.frameMs) / dt;
            expected = b.at + (b.at - a.at) * static_cast<float>(k);
        }
    }
    float best = std::numeric_limits<float>::max();
    std::optional<engine::Vec2> pick;
    for (const engine::Vec2& p : drawn) {
        const float d = p.distance(expected);
        if (d < best) {
            best = d;
            pick = p;
        }
    }
    // Nothing near where it should be: the followed ball went out of sight.
    if (best > kConfusionRadius * 4) return sight.ballVisible ? std::optional(sight.ball) : std::nullopt;
    return pick;
}

std::optional<PersonModel::PlannedTouch> PersonModel::observe(const Sight& sight) {
    if (state_ == State::Swung) {
        if (!sight.ballVisible) {
            state_ = State::Waiting;
            pending_.clear();
            seen_.clear();
        }
        return std::nullopt;
    }
    if (state_ == State::Waiting) {
        if (!sight.ballVisible || sight.ball.y <= kZoneTop) return std::nullopt;
        state_ = State::Tracking;
        pending_.clear();
        seen_.clear();
        plannedCrossMs_.reset();
        // Frames reach the eye at a steady lag, which differs from pitch to pitch.
        displayDelayMs_ = uniform(profile_.displayMs, profile_.displayJitterMs);
    }
    Sight shown = sight;
    shown.frameMs = sight.frameMs + displayDelayMs_;
    pending_.push_back(std::move(shown));
    // Show the person every frame whose picture has reached the eye by the next frame.
    const double frameMs = 1000.0 / 60.0;
    std::optional<PlannedTouch> touch;
    while (!pending_.empty() && pending_.front().frameMs <= sight.frameMs + frameMs) {
        Sight s = std::move(pending_.front());
        pending_.erase(pending_.begin());
        if (touch || holding_) {
            if (auto at = follow(s)) seen_.push_back({s.frameMs, *at});
            continue;
        }
        const std::optional<engine::Vec2> at = follow(s);
        if (!at) continue;
        seen_.push_back({s.frameMs, *at});
        if (seen_.size() < 2) continue;
        const Seen& a = seen_[seen_.size() - 2];
        const Seen& b = seen_.back();
        const double pace = (a.at.y - b.at.y) / (b.frameMs - a.frameMs);  // layout heights per ms, falling
        if (pace <= kStillPace) continue;
        // The moment the followed ball passes the aim, as the person sees it.
        const double crossSeenMs = b.frameMs + (b.at.y - kAim) / pace;
        const double nowSeenMs = s.frameMs;
        // A plan holds from the first sight that gave it; a new pace makes a new plan.
        if (!plannedCrossMs_ || std::abs(crossSeenMs - *plannedCrossMs_) > kReplanMs)
            planSinceMs_ = nowSeenMs;
        plannedCrossMs_ = crossSeenMs;
        if (crossSeenMs - nowSeenMs > profile_.reactionMs || nowSeenMs - seen_.front().frameMs < kMinViewMs)
            continue;
        // Committed: the finger lands at the seen crossing, shifted by what
        // the person learnt of the lag, with its spread; never sooner than a
        // reaction time after the sight the plan rests on.
        const float error =
            profile_.sigmaMs > 0 ? std::normal_distribution<float>(0, profile_.sigmaMs)(rng_) : 0.0f;
        const double learnt = profile_.learntLag ? meanLagMs() : 0.0;
        double contact = crossSeenMs - learnt + error;
        contact = std::max(contact, planSinceMs_ + profile_.reactionMs);
        PlannedTouch planned;
        planned.stampMs = contact + uniform(profile_.stampMs, profile_.stampJitterMs);
        planned.arriveMs =
            std::max(planned.stampMs, contact + uniform(profile_.arrivalMs, profile_.arrivalJitterMs));
        planned.errorMs = error;
        touch = planned;
        state_ = State::Swung;
    }
    return touch;
}
