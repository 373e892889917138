#pragma once
// Draws the renderer's batches with OpenGL ES 2.0 in whatever GL context is
// current when it is made (the runner's window, or a GLContext in tests):
// one streamed vertex buffer, a shared quad index buffer, one draw call per batch.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/ContextTextureMemory.h"
#include "engine/render/Renderer.h"

namespace engine {

class ShaderProgram;

class GLRenderBackend : public RenderBackend {
public:
    // Null (with a log line) when no GL context is current or the default program fails.
    static std::unique_ptr<GLRenderBackend> create();
    ~GLRenderBackend() override;

    void beginFrame(const Size& designSize, const Size& framePixels, Color4F clearColor) override;
    void drawBatch(const DrawBatch& batch, const Quad* quads) override;
    void endFrame() override;
    bool captureNextFrame(FrameCaptureCallback done) override;
    // Between these two nothing is drawn; captures wait for the first frame after.
    void onContextLost() override;
    bool onContextRestored() override;
    bool isContextLost() const { return contextId_ == 0; }
    void uploadTextureRows(Texture2D* texture, int firstRow, int rowCount) override;
    void makeStorageAhead(int width, int height) override;

    // Uploaded textures that can remake their pixels (from a file or a label's
    // text) drop them unless told to keep them; rebuilding after a lost
    // context does not need this.
    void setKeepPixelsAfterUpload(bool keep) { keepPixels_ = keep; }
    // GL draw calls issued in the last finished frame (a batch beyond the
    // index buffer's reach takes more than one).
    int getDrawCallsLastFrame() const { return drawCallsLastFrame_; }
    // Texture bytes sent in the last finished frame (strips, whole textures,
    // ETC1 blocks), and the texture storages it had to make: what makes a hitch.
    uint64_t getUploadedBytesLastFrame() const { return uploadedBytesLastFrame_; }
    int getStorageMadeLastFrame() const { return storageMadeLastFrame_; }
    // Drawn over each frame after the game, before a capture reads it (the
    // runner's frame times); it gets the frame's size in pixels.
    void setFrameOverlay(std::function<void(int width, int height)> overlay) {
        overlay_ = std::move(overlay);
    }
    ShaderProgram* getDefaultProgram() const { return defaultProgram_.get(); }
    // Opaque sheets with a .pkm beside their PNG are read and uploaded as ETC1
    // (the choice is Etc1Choice's, made when the context is); otherwise as RGBA.
    bool takesEtc1() const override { return etc1_; }
    // The choice again as for a context reporting these; tests use it to see either path.
    void decideEtc1For(const std::string& extensions, const std::string& renderer);
    // GPU bytes of the textures this context holds (level 0, as uploaded).
    uint64_t getTextureBytes() const;
    // GPU bytes of storage kept from textures that went, for the next of the
    // same size; freed a few seconds after, and counted apart from the above.
    uint64_t getKeptStorageBytes() const;
    uint64_t getContextId() const { return contextId_; }

private:
    GLRenderBackend() = default;
    bool init();
    // Buffers and the white texture of the current context; also after a lost one.
    bool createGLObjects();
    void decideEtc1();
    // A texture's pixels, remade for a new context if it gave them up; false leaves it white.
    static bool ensurePixels(Texture2D* texture);
    unsigned textureNameFor(Texture2D* texture);
    // Texture upload, in strips or whole: storage first, then rows, then the CPU copy goes.
    class TextureUpload;
    // A new texture name, bound, with the texture's filtering and edge clamping.
    static unsigned makeTextureName(Texture2D* texture);
    // The texture's filtering and edge clamping on the bound texture.
    static void setSampling(Texture2D* texture);
    TextureUpload* startUpload(Texture2D* texture);
    // An ETC1 texture's blocks sent whole in one call, left bound, the CPU copy
    // dropped; null for RGBA textures, and when this context does not take
    // them (the texture then switches to its PNG).
    TextureUpload* uploadCompressed(Texture2D* texture);
    void uploadRows(Texture2D* texture, TextureUpload* upload, int firstRow, int rowCount);
    void finishUploadIfComplete(Texture2D* texture, TextureUpload* upload);
    void useProgram(ShaderProgram* program);

    uint64_t contextId_ = 0;
    RefPtr<ShaderProgram> defaultProgram_;
    ShaderProgram* currentProgram_ = nullptr;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    unsigned whiteTexture_ = 0;
    unsigned boundTexture_ = 0;
    BlendFunc blend_;
    bool keepPixels_ = false;
    bool etc1_ = false;
    bool etc1Decided_ = false;
    float projection_[16] = {};
    Size framePixels_;
    int drawCalls_ = 0;
    int drawCallsLastFrame_ = 0;
    uint64_t uploadedBytes_ = 0;
    uint64_t uploadedBytesLastFrame_ = 0;
    int storageMade_ = 0;
    int storageMadeLastFrame_ = 0;
    std::vector<FrameCaptureCallback> captures_;
    std::function<void(int width, int height)> overlay_;
    // Shared with the textures' upload records, which give their storage back to it.
    std::shared_ptr<ContextTextureMemory> memory_ = std::make_shared<ContextTextureMemory>();
};

}  // namespace engine
