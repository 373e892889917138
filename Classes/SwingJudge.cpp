/*
 * Decides whether a touch counts for the pitch in flight and stores what a hit is worth.
 * openWindow() starts a pitch, judge() spends its touch, and takeSwing() hands the hit over once.
 * After closeWindow() the flags and the close time decide whether a late touch still gets through.
 */
#include "SwingJudge.h"

#include <algorithm>

#include "HitZones.h"

void SwingJudge::openWindow() {
    isSwing_ = false;
    isTap_ = true;
    crowdCheer_ = false;
    ballTrack_.clear();
    lateTouchOpen_ = outcomeWaiting_ = false;
    hitDirection_ = HitDirection::Centre;
}

void SwingJudge::closeWindow(double nowMs) {
    // Only a window that is still open leaves room for a late touch; once judge() has run, this
    // branch is skipped.
    if (isTap_) {
        lateTouchOpen_ = true;
        windowClosedAtMs_ = nowMs;
    }
    isTap_ = false;
}

// With a close at 1000 ms, a touch stamped 990 or exactly 1000 passes, and one stamped 1001 does
// not.
bool SwingJudge::accepts(double judgeMs) const {
    return isTap_ || (lateTouchOpen_ && judgeMs <= windowClosedAtMs_);
}

double SwingJudge::judgeTimeFor(double frameClockMs) const {
    return ballTrack_.empty() ? frameClockMs : ballTrack_.newestTimeMs();
}

float SwingJudge::heightAt(double judgeMs, float drawnHeight) const {
    return ballTrack_.empty() ? drawnHeight : ballTrack_.heightAt(judgeMs);
}

int SwingJudge::judge(float height, bool power) {
    // Both flags drop before the zone is known, so a miss uses up the pitch's touch as well.
    isTap_ = false;
    lateTouchOpen_ = false;
    const int zone = HitZones::zoneForHeight(height, 1.0f);
    const bool hit = HitZones::isHit(zone);
    if (hit) {
        isSwing_ = true;
        const HitZones::HitValues values = HitZones::hitValuesFor(zone, height, 1.0f);
        distance_ = values.distance;
        hit_ = values.readout;
        damage_ = values.damage;
        hitDirection_ = static_cast<HitDirection>(values.direction);
        if (zone == HitZones::kZonePerfect) {
            crowdCheer_ = true;
            ++perfectHitCount_;
        }
    }
    if (power) {
        damage_ *= 2;
        hit_ *= 2;
    }
    if (hit) ++hitCount_;
    return zone;
}

void SwingJudge::waitForLateTouch(double nowMs) {
    // A touch counts up to the outcome, not only up to the swing: at the
    // fastest speeds the swing comes before the ball has left the late band.
    windowClosedAtMs_ = std::max(windowClosedAtMs_, nowMs);
    outcomeWaiting_ = true;
}

bool SwingJudge::endWait() {
    const bool waiting = outcomeWaiting_;
    lateTouchOpen_ = false;
    outcomeWaiting_ = false;
    return waiting;
}

bool SwingJudge::takeSwing() {
    lateTouchOpen_ = false;
    if (!isSwing_) return false;
    isSwing_ = false;
    return true;
}
