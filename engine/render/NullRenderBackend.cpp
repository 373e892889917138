/*
 * Batches gather in current_ from beginFrame on, and endFrame swaps them into lastFrame_, so a
 * test reads a whole frame even while the next is being recorded.
 */
#include "engine/render/NullRenderBackend.h"

namespace engine {

void NullRenderBackend::beginFrame(const Size&, const Size&, Color4F) { current_.clear(); }

void NullRenderBackend::drawBatch(const DrawBatch& batch, const Quad* quads) {
    if (!recording_) return;
    current_.push_back(RecordedBatch{batch.texture, batch.program, batch.blend,
                                     std::vector<Quad>(quads, quads + batch.quadCount)});
}

void NullRenderBackend::endFrame() {
    lastFrame_.swap(current_);
    current_.clear();
    ++framesDrawn_;
}

}  // namespace engine
