#include "FrameTimeGraph.h"

#include <GLES2/gl2.h>

#include <algorithm>

namespace desktop {

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;
// The bars' scale: a frame of 50 ms fills the time strip, 2 MB the upload strip.
constexpr double kFullMs = 50.0;
constexpr double kFullBytes = 2.0 * 1024 * 1024;

// Scissored clears: no shader or buffer of the game's is touched.
void fill(int x, int y, int w, int h, float r, float g, float b) {
    if (w <= 0 || h <= 0) return;
    glScissor(x, y, w, h);
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace

void FrameTimeGraph::record(double frameMs, uint64_t uploadBytes) {
    if (samples_.size() == kFrames) samples_.erase(samples_.begin());
    samples_.push_back(Sample{frameMs, uploadBytes});
}

void FrameTimeGraph::draw(int framebufferWidth, int framebufferHeight) const {
    if (framebufferWidth <= 0 || framebufferHeight <= 0) return;
    const int barW = std::max(1, framebufferWidth / kFrames);
    const int timeH = std::max(20, framebufferHeight / 8);
    const int uploadH = timeH / 3;
    const int left = 0, bottom = 0;
    const int width = barW * kFrames;
    glEnable(GL_SCISSOR_TEST);
    fill(left, bottom, width, uploadH + timeH, 0.1f, 0.1f, 0.1f);
    for (size_t i = 0; i < samples_.size(); ++i) {
        const Sample& s = samples_[i];
        const int x = left + static_cast<int>(i) * barW;
        const int h = std::max(1, static_cast<int>(std::min(1.0, s.ms / kFullMs) * timeH));
        const bool late = s.ms > kBudgetMs;
        fill(x, bottom + uploadH, barW, h, late ? 0.9f : 0.2f, late ? 0.2f : 0.8f, 0.2f);
        const int u = static_cast<int>(std::min(1.0, double(s.bytes) / kFullBytes) * uploadH);
        fill(x, bottom, barW, s.bytes ? std::max(1, u) : 0, 0.3f, 0.5f, 1.0f);
    }
    fill(left, bottom + uploadH + static_cast<int>(kBudgetMs / kFullMs * timeH), width, 1, 1, 1, 1);
    glDisable(GL_SCISSOR_TEST);
    // The backend sets its own clear colour at the start of each frame.
}

}  // namespace desktop
