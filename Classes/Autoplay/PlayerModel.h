#pragma once
// A batter that watches the ball frame by frame, predicts when it will pass
// the height it aims for, and taps on the frame its own timing error puts it
// on. It sees only the ball's position and visibility, as a player does.
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

struct PlayerPreset {
    std::string name;
    float sigmaMs = 0;  // spread of the timing error
    float biasMs = 0;   // its mean: positive taps late
};

class PlayerModel {
public:
    // The middle of the perfect band, as a fraction of the window height.
    static constexpr float kDefaultAim = 0.3875f;
    static constexpr float kFrameMs = 1000.0f / 60.0f;

    static const std::vector<PlayerPreset>& presets();
    static std::optional<PlayerPreset> presetNamed(const std::string& name);

    PlayerModel(PlayerPreset preset, uint32_t seed, float aimFraction = kDefaultAim);

    // One frame as the player saw it, after the frame was stepped, with the
    // layout height the zones are measured against. Answers true when the
    // player taps now (before the next frame).
    bool observe(bool ballVisible, engine::Vec2 ballPosition, float layoutHeight);
    // The moment the last tap was aimed at, in frames counted by observe
    // (fractional): its touch carries that time, judged to the millisecond.
    float tapFrame() const { return tapAt_; }

    // While holding, the player follows the ball but does not swing (the
    // first pitch of the tutorial, which stops by itself).
    void setHolding(bool holding) { holding_ = holding; }
    // The player tapped for another reason (a tutorial panel) and counts
    // this pitch as swung at.
    void noteTapped() { state_ = State::Swung; }
    // Forget the current pitch: a new match starts.
    void reset();

    const PlayerPreset& preset() const { return preset_; }
    float aimFraction() const { return aim_; }
    // Timing error drawn for the pitch being tracked (or last tracked), in ms.
    float currentErrorMs() const { return errorMs_; }
    int framesSeen() const { return frame_; }
    // A pitch is being followed and not yet swung at.
    bool tracking() const { return state_ == State::Tracking; }
    int pitchesSeen() const { return pitchesSeen_; }

private:
    enum class State { Waiting, Tracking, Swung };

    PlayerPreset preset_;
    float aim_;
    std::mt19937 rng_;
    std::normal_distribution<float> error_;
    State state_ = State::Waiting;
    bool holding_ = false;
    int frame_ = 0;
    int pitchesSeen_ = 0;
    float errorMs_ = 0;
    float tapAt_ = 0;
    bool hasLast_ = false;
    float lastY_ = 0;
    int lastFrame_ = 0;
    // Frame (fractional) at which the ball passed the aim; set once it has.
    std::optional<float> crossedAt_;
    // Where the last downward motion said it would pass the aim.
    std::optional<float> predicted_;
};
