#pragma once
// The last frames' times and texture uploads drawn over the game, so a hitch
// can be seen where it happens: one bar a frame, its height the time since
// the frame before (red past 16.7 ms, a white line at 16.7 ms), and below it
// the bytes sent to the GPU that frame (blue, full height at 2 MB).
#include <cstdint>
#include <vector>

namespace desktop {

class FrameTimeGraph {
public:
    static constexpr int kFrames = 120;

    void record(double frameMs, uint64_t uploadBytes);
    // Over the current framebuffer, bottom left; leaves the GL state as the game's backend expects it.
    void draw(int framebufferWidth, int framebufferHeight) const;

private:
    struct Sample {
        double ms;
        uint64_t bytes;
    };
    std::vector<Sample> samples_;  // oldest first
};

}  // namespace desktop
