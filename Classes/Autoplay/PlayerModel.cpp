#include "Autoplay/PlayerModel.h"

#include <algorithm>
#include <utility>

namespace {
// The top of the highest hitting zone, as a fraction of the window height:
// a ball seen above it is a pitch still to come.
constexpr float kZoneTop = 0.5f;
// Slower than this (points per frame) the ball is standing, and no time of
// passing can be read from it.
constexpr float kStillSpeed = 0.01f;
}  // namespace

const std::vector<PlayerPreset>& PlayerModel::presets() {
    static const std::vector<PlayerPreset> all = {
        {"perfect", 0, 0},
        {"expert", 15, 0},
        {"casual", 35, 0},
        {"novice", 60, 0},
    };
    return all;
}

std::optional<PlayerPreset> PlayerModel::presetNamed(const std::string& name) {
    for (const PlayerPreset& p : presets())
        if (p.name == name) return p;
    return std::nullopt;
}

PlayerModel::PlayerModel(PlayerPreset preset, uint32_t seed, float aimFraction)
    : preset_(std::move(preset)), aim_(aimFraction), rng_(seed), error_(preset_.biasMs, preset_.sigmaMs) {}

void PlayerModel::reset() {
    state_ = State::Waiting;
    holding_ = false;
    hasLast_ = false;
    crossedAt_.reset();
    predicted_.reset();
}

bool PlayerModel::observe(bool ballVisible, engine::Vec2 ballPosition, float layoutHeight) {
    const float windowHeight = layoutHeight;
    ++frame_;
    const float y = ballPosition.y;
    const float aimY = aim_ * windowHeight;

    if (state_ == State::Swung) {
        // The next pitch starts hidden at the pitcher.
        if (!ballVisible) state_ = State::Waiting;
        return false;
    }
    if (state_ == State::Waiting) {
        if (!ballVisible || y <= kZoneTop * windowHeight) return false;
        state_ = State::Tracking;
        ++pitchesSeen_;
        // A normal distribution of spread 0 is not defined; the perfect player has none.
        errorMs_ = preset_.sigmaMs > 0 ? error_(rng_) : preset_.biasMs;
        hasLast_ = false;
        crossedAt_.reset();
        predicted_.reset();
    }

    if (ballVisible) {
        if (hasLast_ && lastFrame_ == frame_ - 1) {
            const float v = y - lastY_;
            if (!crossedAt_ && lastY_ > aimY && y <= aimY)
                crossedAt_ = static_cast<float>(frame_ - 1) + (lastY_ - aimY) / (lastY_ - y);
            if (crossedAt_) {
                predicted_ = crossedAt_;
            } else if (v < -kStillSpeed) {
                predicted_ = static_cast<float>(frame_) + (y - aimY) / -v;
            } else {
                // Rising or standing: whatever was expected no longer holds.
                predicted_.reset();
            }
        }
        lastY_ = y;
        lastFrame_ = frame_;
        hasLast_ = true;
    }

    if (holding_ || !predicted_) return false;
    // The tap lands between this frame and the next, judged on this frame's
    // ball: tap on the frame nearest the moment aimed for.
    const float tapAt = *predicted_ + errorMs_ / kFrameMs;
    if (static_cast<float>(frame_) + 0.5f < tapAt) return false;
    state_ = State::Swung;
    // A moment already gone (held past it) cannot be tapped at any more.
    tapAt_ = std::max(tapAt, static_cast<float>(frame_) - 0.5f);
    return true;
}
