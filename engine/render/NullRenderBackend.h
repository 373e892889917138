#pragma once
// Backend for logic tests: draws nothing, remembers what it was asked to draw.
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class NullRenderBackend : public RenderBackend {
public:
    struct RecordedBatch {
        Texture2D* texture;
        ShaderProgram* program;
        BlendFunc blend;
        std::vector<Quad> quads;
    };

    void beginFrame(const Size& designSize, const Size& framePixels, Color4F clearColor) override;
    void drawBatch(const DrawBatch& batch, const Quad* quads) override;
    void endFrame() override;

    // Batches of the last finished frame.
    const std::vector<RecordedBatch>& lastFrame() const { return lastFrame_; }
    int framesDrawn() const { return framesDrawn_; }
    // Recording copies every quad; benchmarks turn it off to measure the game, not the recorder.
    void setRecording(bool on) { recording_ = on; }

private:
    std::vector<RecordedBatch> current_;
    std::vector<RecordedBatch> lastFrame_;
    int framesDrawn_ = 0;
    bool recording_ = true;
};

}  // namespace engine
