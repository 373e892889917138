#pragma once
// A batter modelled on a person with a phone: it sees a frame only when the
// phone shows it (a display delay after the frame was computed), follows
// whatever ball is drawn nearest to where it expects the one it follows,
// extrapolates the pace it saw to the moment that ball will pass the aim,
// and commits its tap a reaction time ahead: what the ball does after that
// no longer changes the tap. The finger lands with a timing spread; the
// phone stamps the touch a little later and hands it to the game later
// still. One who has learnt the phone's lag aims around its mean, as people
// do with a constant delay; the part that varies is not learnt.
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

struct PersonProfile {
    std::string name;
    float sigmaMs = 25;             // timing spread of the finger
    float reactionMs = 150;         // the tap is committed this long before it lands
    float displayMs = 33.3f;        // frame computed to frame seen, mean (two frames)
    float displayJitterMs = 16.7f;  // uniform either side of the mean, drawn per pitch
    float stampMs = 20;             // finger down to the phone's event time, mean
    float stampJitterMs = 10;
    float arrivalMs = 70;  // finger down to the touch reaching the game, mean
    float arrivalJitterMs = 20;
    bool learntLag = true;  // aims around the mean lag the game leaves
    // False: the phone hands over touches without their time (the game then
    // judges them when they arrive, as it did before touches carried one).
    bool stampsTouches = true;
    // The latency offset the game is set to while this person plays (ms).
    int gameOffsetMs = 55;
};

class PersonModel {
public:
    // The middle of the perfect band, as a fraction of the layout height.
    static constexpr float kAim = 0.3875f;

    static const std::vector<PersonProfile>& profiles();
    static std::optional<PersonProfile> profileNamed(const std::string& name);

    struct Sight {
        double frameMs = 0;  // when the frame was computed (the frame clock)
        bool ballVisible = false;
        engine::Vec2 ball;                 // in fractions of the layout height (both axes)
        std::vector<engine::Vec2> decoys;  // the same units
    };
    struct PlannedTouch {
        double arriveMs;  // when the game gets it
        double stampMs;   // the event time it carries
        float errorMs;    // the finger's own error, for the log
    };

    // offsetMs: the latency offset the game is set to (what it takes off a stamp).
    PersonModel(PersonProfile profile, uint32_t seed, float offsetMs);

    // One computed frame. Answers a touch when the person has just committed one.
    std::optional<PlannedTouch> observe(const Sight& sight);
    void setHolding(bool holding) { holding_ = holding; }
    void noteTapped() { state_ = State::Swung; }
    void reset();
    bool tracking() const { return state_ == State::Tracking; }
    const PersonProfile& profile() const { return profile_; }
    // The mean time the game's judgement sits after what the person sees:
    // what a person who has learnt the lag takes off.
    float meanLagMs() const;

private:
    enum class State { Waiting, Tracking, Swung };
    struct Seen {
        double frameMs;
        engine::Vec2 at;
    };
    float uniform(float mean, float jitter);
    // The object followed in this frame: the drawn ball nearest to where the
    // followed one was expected.
    std::optional<engine::Vec2> follow(const Sight& sight) const;

    PersonProfile profile_;
    float offsetMs_;
    std::mt19937 rng_;
    State state_ = State::Waiting;
    bool holding_ = false;
    // Frames computed but not yet shown to the person, in order.
    std::vector<Sight> pending_;
    std::vector<Seen> seen_;                // of the followed object, newest last
    std::optional<double> plannedCrossMs_;  // seen time the current plan expects
    double planSinceMs_ = 0;
    float displayDelayMs_ = 0;
};
