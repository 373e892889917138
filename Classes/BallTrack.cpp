/*
 * Keeps a short queue of drawn ball heights by frame time and answers a height query by
 * interpolating between neighbouring frames.
 */
#include "BallTrack.h"

void BallTrack::record(double timeMs, float heightFraction) {
    // A frame that did not move the clock (a paused director) replaces its twin.
    if (!frames_.empty() && frames_.back().timeMs >= timeMs) frames_.pop_back();
    frames_.push_back({timeMs, heightFraction});
    while (frames_.size() > kFramesKept) frames_.pop_front();
}

float BallTrack::heightAt(double timeMs) const {
    if (frames_.empty()) return 0;
    if (timeMs <= frames_.front().timeMs) return frames_.front().height;
    if (timeMs >= frames_.back().timeMs) return frames_.back().height;
    for (size_t i = 1; i < frames_.size(); ++i) {
        const Frame& b = frames_[i];
        if (b.timeMs < timeMs) continue;
        const Frame& a = frames_[i - 1];
        // Here a.timeMs < timeMs <= b.timeMs, so the divisor is above zero: 0.8 at 100 ms and 0.6
        // at 116 ms give 0.75 at 104 ms.
        const double t = (timeMs - a.timeMs) / (b.timeMs - a.timeMs);
        return static_cast<float>(a.height + (b.height - a.height) * t);
    }
    return frames_.back().height;
}
