/*
 * Turns a stream of quads into runs that share texture, program and blend, each run a range within
 * one quad array. beginFrame empties the lists, addQuads grows them, and endFrame flushes and
 * publishes the counts; without a backend the counting still goes on.
 */
#include "engine/render/Renderer.h"

namespace engine {

Renderer::Renderer(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {}

Renderer::~Renderer() = default;

void Renderer::setBackend(std::unique_ptr<RenderBackend> backend) { backend_ = std::move(backend); }

void Renderer::beginFrame(const Size& designSize, const Size& framePixels, Color4F clearColor) {
    quads_.clear();
    batches_.clear();
    drawCalls_ = 0;
    quadsThisFrame_ = 0;
    if (backend_) backend_->beginFrame(designSize, framePixels, clearColor);
}

void Renderer::addQuad(Texture2D* texture, ShaderProgram* program, BlendFunc blend, const Quad& quad) {
    addQuads(texture, program, blend, &quad, 1);
}

void Renderer::addQuads(Texture2D* texture, ShaderProgram* program, BlendFunc blend, const Quad* quads,
                        size_t count) {
    if (count == 0) return;
    // Only the last batch may grow, since joining an earlier one would change the draw order:
    // textures A, A, B, A give three batches.
    bool extendsLast = !batches_.empty() && batches_.back().texture == texture &&
                       batches_.back().program == program && batches_.back().blend == blend;
    if (extendsLast) {
        batches_.back().quadCount += count;
    } else {
        batches_.push_back(DrawBatch{texture, program, blend, quads_.size(), count});
    }
    quads_.insert(quads_.end(), quads, quads + count);
    quadsThisFrame_ += count;
}

void Renderer::flush() {
    if (backend_) {
        for (const DrawBatch& batch : batches_) backend_->drawBatch(batch, quads_.data() + batch.firstQuad);
    }
    drawCalls_ += static_cast<int>(batches_.size());
    // Both lists are emptied together because firstQuad indexes quads_; the next batch starts at 0
    // again.
    batches_.clear();
    quads_.clear();
}

void Renderer::endFrame() {
    flush();
    if (backend_) backend_->endFrame();
    drawCallsLastFrame_ = drawCalls_;
    quadsLastFrame_ = quadsThisFrame_;
}

}  // namespace engine
