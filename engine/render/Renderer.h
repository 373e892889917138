#pragma once
// Collects the frame's quads in draw order and hands them to a backend in
// batches: one batch per run of quads sharing texture, program and blend mode.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

class Texture2D;
class ShaderProgram;

struct Vertex {
    Vec2 position;  // world design points
    Color4B color;
    float u = 0, v = 0;
};

// Corners in the order bottom-left, bottom-right, top-left, top-right.
using Quad = std::array<Vertex, 4>;

struct BlendFunc {
    // GL blend factor values, so the GL backend passes them straight through.
    uint32_t src = 1;       // GL_ONE
    uint32_t dst = 0x0303;  // GL_ONE_MINUS_SRC_ALPHA
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }
    static constexpr BlendFunc alphaPremultiplied() { return {1, 0x0303}; }
    static constexpr BlendFunc alphaNonPremultiplied() { return {0x0302, 0x0303}; }
    static constexpr BlendFunc additive() { return {0x0302, 1}; }
    static constexpr BlendFunc disable() { return {1, 0}; }
};

struct DrawBatch {
    Texture2D* texture = nullptr;      // null draws untextured (white) quads
    ShaderProgram* program = nullptr;  // null uses the backend's default program
    BlendFunc blend;
    size_t firstQuad = 0;
    size_t quadCount = 0;
};

// Pixels of a drawn frame, rows top to bottom, RGBA8; empty when reading failed.
using FrameCaptureCallback = std::function<void(std::vector<uint8_t> rgba, int width, int height)>;

// What actually draws: GL for the runner, a recorder for logic tests.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // designSize: the projection maps (0,0)-(w,h) design points onto the frame.
    virtual void beginFrame(const Size& designSize, const Size& framePixels, Color4F clearColor) = 0;
    virtual void drawBatch(const DrawBatch& batch, const Quad* quads) = 0;
    virtual void endFrame() = 0;
    // Hands the pixels of the next frame drawn to `done` at its end; false
    // when this backend has no pixels to give.
    // By value: a backend that captures keeps it until the frame is drawn.
    virtual bool captureNextFrame(FrameCaptureCallback done) {  // NOLINT(performance-unnecessary-value-param)
        (void)done;
        return false;
    }
    // The GL context is gone: forget what lived in it without freeing it.
    virtual void onContextLost() {}
    // A new context is current: make it all again; false when that fails.
    virtual bool onContextRestored() { return true; }
    // True when opaque sheets should be read as their ETC1 copy (.pkm) rather
    // than decoded from the PNG: the loader asks before it reads a file.
    virtual bool takesEtc1() const { return false; }
    // Sends rows [firstRow, firstRow + rowCount) of the texture's pixels ahead
    // of its first draw, so a big texture can arrive over several frames; a
    // texture drawn before its last row arrived is completed then. Backends
    // that draw nothing have nothing to send.
    virtual void uploadTextureRows(Texture2D* texture, int firstRow, int rowCount) {
        (void)texture;
        (void)firstRow;
        (void)rowCount;
    }
    // Makes RGBA storage for a texture of this size that will come later, so
    // its upload starts without making it: a frame that must stay smooth then
    // only copies rows. Backends without storage of their own ignore it.
    virtual void makeStorageAhead(int width, int height) {
        (void)width;
        (void)height;
    }
};

class Renderer {
public:
    explicit Renderer(std::unique_ptr<RenderBackend> backend);
    ~Renderer();

    void setBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend* getBackend() const { return backend_.get(); }

    void beginFrame(const Size& designSize, const Size& framePixels, Color4F clearColor = {0, 0, 0, 1});
    void addQuad(Texture2D* texture, ShaderProgram* program, BlendFunc blend, const Quad& quad);
    void addQuads(Texture2D* texture, ShaderProgram* program, BlendFunc blend, const Quad* quads,
                  size_t count);
    // Sends the pending batches to the backend (done by endFrame too).
    void flush();
    void endFrame();

    int getDrawCallsLastFrame() const { return drawCallsLastFrame_; }
    size_t getQuadsLastFrame() const { return quadsLastFrame_; }

private:
    std::unique_ptr<RenderBackend> backend_;
    std::vector<Quad> quads_;
    std::vector<DrawBatch> batches_;
    int drawCalls_ = 0;
    int drawCallsLastFrame_ = 0;
    size_t quadsThisFrame_ = 0;
    size_t quadsLastFrame_ = 0;
};

}  // namespace engine
