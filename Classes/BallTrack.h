#pragma once
// Where the ball was drawn on the last frames, by the frame's time, so a tap
// is judged where the ball was when the finger touched, not where it is when
// the touch is handled. Heights are fractions of the layout height: the same
// time gives the same height on every screen shape.
#include <cstddef>
#include <deque>

class BallTrack {
public:
    // Half a second of frames: more than any touch takes to arrive.
    static constexpr size_t kFramesKept = 30;

    void clear() { frames_.clear(); }
    // The ball as the frame at timeMs drew it.
    void record(double timeMs, float heightFraction);
    bool empty() const { return frames_.empty(); }
    // The height at timeMs, between the two frames around it. Before the
    // first frame kept it is that frame's; after the last, the last's (the
    // ball has not been drawn further yet).
    float heightAt(double timeMs) const;
    double newestTimeMs() const { return frames_.empty() ? 0 : frames_.back().timeMs; }

private:
    struct Frame {
        double timeMs;
        float height;
    };
    std::deque<Frame> frames_;
};
