#pragma once
// The tap window of one pitch and the judgement of the touch made in it:
// which zone the ball was in when the finger came down, what the hit is
// worth, and whether a touch still on its way may count. It draws nothing;
// the match layer shows what it decides.
#include "BallTrack.h"
#include "HitDirection.h"

class SwingJudge {
public:
    // A new pitch: the window opens and the last pitch's swing is forgotten.
    void openWindow();
    void recordBall(double frameMs, float heightFraction) { ballTrack_.record(frameMs, heightFraction); }
    // The batter swings: a touch made before nowMs may still arrive.
    void closeWindow(double nowMs);

    // Whether a touch judged at judgeMs is inside the window, or came down before it closed.
    bool accepts(double judgeMs) const;
    // The time a touch with no time of its own is judged at: the newest frame drawn.
    double judgeTimeFor(double frameClockMs) const;
    // The ball's height at judgeMs; `drawnHeight` when no frame of this pitch was kept.
    float heightAt(double judgeMs, float drawnHeight) const;
    // Judges a touch with the ball at `height`: the window closes, a hit keeps
    // its values, and the power item doubles the damage and readout. Returns the zone.
    int judge(float height, bool power);

    // The outcome is due with no swing but a touch may be on its way.
    bool shouldWaitForLateTouch() const { return !isSwing_ && lateTouchOpen_ && !outcomeWaiting_; }
    // The outcome waits; a touch stamped up to nowMs still counts.
    void waitForLateTouch(double nowMs);
    // The wait is over; returns whether the outcome was waiting.
    bool endWait();
    // The outcome: returns whether the batter hit, and closes the pitch's touches.
    bool takeSwing();

    bool isOpen() const { return isTap_; }
    bool hasSwung() const { return isSwing_; }
    bool isPerfectHit() const { return crowdCheer_; }
    int getDistance() const { return distance_; }
    int getReadout() const { return hit_; }
    int getDamage() const { return damage_; }
    HitDirection getDirection() const { return hitDirection_; }
    int getHitCount() const { return hitCount_; }
    int getPerfectHitCount() const { return perfectHitCount_; }

private:
    bool isTap_ = false;
    bool isSwing_ = false;
    bool crowdCheer_ = false;
    // After the window closed, a touch made before it closed may still be on
    // its way: until the outcome, one stamped up to windowClosedAtMs_ counts.
    bool lateTouchOpen_ = false;
    bool outcomeWaiting_ = false;
    double windowClosedAtMs_ = 0;
    // The ball's drawn heights of the pitch in flight, by frame time.
    BallTrack ballTrack_;
    int distance_ = 0;
    int hit_ = 0;
    int damage_ = 0;
    HitDirection hitDirection_ = HitDirection::Centre;
    int hitCount_ = 0;
    int perfectHitCount_ = 0;
};
