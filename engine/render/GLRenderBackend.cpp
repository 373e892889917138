#include "engine/render/GLRenderBackend.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/Etc1Choice.h"
#include "engine/render/ShaderProgram.h"
#include "engine/sprites/Texture2D.h"

namespace engine {

namespace {
// 16-bit indices reach 65536 vertices: 16384 quads a draw call.
constexpr size_t kMaxQuadsPerDraw = 65536 / 4;

// Raised before use, so the first context is 1. That leaves 0 free to mean no context.
uint64_t nextContextId = 0;

}  // namespace

// A texture's GL name, and how many of its rows are on the GPU so far.
class GLRenderBackend::TextureUpload : public Texture2D::BackendHandle {
public:
    TextureUpload(GLuint name, uint64_t contextId, bool owned, int rows,
                  std::weak_ptr<ContextTextureMemory> memory, uint64_t bytes = 0)
        : name(name),
          contextId(contextId),
          owned(owned),
          rows(rows),
          bytes(bytes),
          memory(std::move(memory)) {
        if (auto ledger = this->memory.lock()) ledger->addLive(bytes);
    }
    ~TextureUpload() override {
        std::shared_ptr<ContextTextureMemory> ledger = memory.lock();
        if (ledger) ledger->removeLive(bytes);
        // A texture outliving its context has nothing left to free.
        if (owned && contextId == ShaderProgram::getCurrentContextId()) {
            // RGBA storage is kept for the next texture of its size.
            if (ledger && storageWidth > 0) {
                ledger->kept().give(name, storageWidth, storageHeight, storageAhead);
            } else {
                glDeleteTextures(1, &name);
            }
        }
    }
    bool complete() const { return rowsDone >= rows; }
    GLuint name;
    uint64_t contextId;
    bool owned;
    int rows;
    uint64_t bytes;
    int rowsDone = 0;
    // The context's ledger: counts this texture, and keeps its RGBA storage
    // (storageWidth > 0) for the next texture of its size.
    std::weak_ptr<ContextTextureMemory> memory;
    int storageWidth = 0;
    int storageHeight = 0;
    // Storage made ahead stays kept when its texture goes: a stage of two
    // sheets must not cost the next stage of three a storage in its frames.
    bool storageAhead = false;
};

std::unique_ptr<GLRenderBackend> GLRenderBackend::create() {
    if (glGetString(GL_VERSION) == nullptr) {
        logError("GLRenderBackend: no GL context is current");
        return nullptr;
    }
    std::unique_ptr<GLRenderBackend> backend(new GLRenderBackend());
    if (!backend->init()) return nullptr;
    return backend;
}

bool GLRenderBackend::init() {
    contextId_ = ++nextContextId;
    ShaderProgram::setCurrentContextId(contextId_);
    decideEtc1();
    defaultProgram_ = ShaderProgram::createDefault();
    if (!defaultProgram_) {
        logError("GLRenderBackend: the default shader program does not build");
        return false;
    }
    return createGLObjects();
}

bool GLRenderBackend::createGLObjects() {
    std::vector<GLushort> indices(kMaxQuadsPerDraw * 6);
    for (size_t q = 0; q < kMaxQuadsPerDraw; ++q) {
        auto base = static_cast<GLushort>(q * 4);
        // Corners BL, BR, TL, TR: two triangles sharing the BR-TL diagonal.
        const GLushort quad[6] = {base,
                                  GLushort(base + 1),
                                  GLushort(base + 2),
                                  GLushort(base + 2),
                                  GLushort(base + 1),
                                  GLushort(base + 3)};
        std::copy(quad, quad + 6, indices.begin() + q * 6);
    }
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(GLushort), indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &vertexBuffer_);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        logError("GLRenderBackend: GL error 0x%x while setting up", error);
        return false;
    }
    return true;
}

GLRenderBackend::~GLRenderBackend() {
    if (contextId_ == 0 || ShaderProgram::getCurrentContextId() != contextId_) return;
    memory_->kept().clear();
    defaultProgram_ = nullptr;
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
    ShaderProgram::setCurrentContextId(0);
}

void GLRenderBackend::beginFrame(const Size& designSize, const Size& framePixels, Color4F clearColor) {
    if (isContextLost()) return;
    framePixels_ = framePixels;
    memory_->kept().nextFrame();
    drawCalls_ = 0;
    currentProgram_ = nullptr;
    boundTexture_ = 0;
    glViewport(0, 0, static_cast<GLsizei>(framePixels.width), static_cast<GLsizei>(framePixels.height));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    blend_ = BlendFunc::alphaPremultiplied();
    glBlendFunc(blend_.src, blend_.dst);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT);

    // Orthographic: design points (0,0)-(w,h) onto clip space, column-major.
    float w = designSize.width > 0 ? designSize.width : 1;
    float h = designSize.height > 0 ? designSize.height : 1;
    std::fill(std::begin(projection_), std::end(projection_), 0.0f);
    projection_[0] = 2.0f / w;
    projection_[5] = 2.0f / h;
    projection_[10] = -1.0f;
    projection_[12] = -1.0f;
    projection_[13] = -1.0f;
    projection_[15] = 1.0f;
}

void GLRenderBackend::useProgram(ShaderProgram* program) {
    if (program == currentProgram_) return;
    if (currentProgram_) {
        // The next program may place its attributes elsewhere. An array left enabled without a
        // valid pointer could be read by the next draw. Locations below 0 are attributes the
        // program does not use.
        for (unsigned a = 0; a < 3; ++a) {
            int location = currentProgram_->getAttribLocation(a);
            if (location >= 0) glDisableVertexAttribArray(static_cast<GLuint>(location));
        }
    }
    currentProgram_ = program;
    glUseProgram(program->getProgramName());
    // Uniform values belong to a program, not to the context, so each one needs its own copy of
    // the matrix.
    if (program->getProjectionLocation() >= 0)
        glUniformMatrix4fv(program->getProjectionLocation(), 1, GL_FALSE, projection_);
    for (unsigned a = 0; a < 3; ++a) {
        int location = program->getAttribLocation(a);
        if (location >= 0) glEnableVertexAttribArray(static_cast<GLuint>(location));
    }
}

unsigned GLRenderBackend::textureNameFor(Texture2D* texture) {
    if (!texture) return whiteTexture_;
    auto* handle = static_cast<TextureUpload*>(texture->getBackendHandle());
    if (handle && handle->contextId == contextId_) {
        // Drawn before its last strip arrived: the rest goes now rather than drawing holes.
        if (!handle->complete()) {
            uploadRows(texture, handle, handle->rowsDone, handle->rows - handle->rowsDone);
            finishUploadIfComplete(texture, handle);
            boundTexture_ = handle->name;
        }
        return handle->name;
    }
    if (TextureUpload* compressed = uploadCompressed(texture)) return compressed->name;
    if (!ensurePixels(texture)) {
        // Nothing to make its pixels from; white beats garbage.
        logError("GLRenderBackend: texture %s has no pixels left to upload", texture->getPath().c_str());
        texture->setBackendHandle(
            std::make_unique<TextureUpload>(whiteTexture_, contextId_, false, 0, memory_));
        return whiteTexture_;
    }
    TextureUpload* upload = startUpload(texture);
    uploadRows(texture, upload, 0, texture->getPixelsHigh());
    finishUploadIfComplete(texture, upload);
    boundTexture_ = upload->name;
    return upload->name;
}

void GLRenderBackend::uploadTextureRows(Texture2D* texture, int firstRow, int rowCount) {
    // Without a context the rows wait; the texture's first draw after a new one sends them all.
    if (!texture || rowCount <= 0 || isContextLost()) return;
    auto* upload = static_cast<TextureUpload*>(texture->getBackendHandle());
    if (upload && upload->contextId == contextId_) {
        if (upload->complete()) return;  // already drawn, so already whole
    } else {
        if (firstRow != 0) return;
        // Compressed blocks go whole with the first strip.
        if (uploadCompressed(texture)) return;
        if (texture->isEtc1() || texture->getPixels().empty()) return;
        upload = startUpload(texture);
    }
    // Strips arrive in order; one that does not follow on would leave a gap.
    if (firstRow != upload->rowsDone) return;
    uploadRows(texture, upload, firstRow, rowCount);
    finishUploadIfComplete(texture, upload);
    // Uploading bound another texture; the next draw binds its own again.
    boundTexture_ = upload->name;
}

void GLRenderBackend::makeStorageAhead(int width, int height) {
    if (width <= 0 || height <= 0 || isContextLost()) return;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    boundTexture_ = name;
    ++storageMade_;
    memory_->kept().give(name, width, height, true);
}

GLuint GLRenderBackend::makeTextureName(Texture2D* texture) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    setSampling(texture);
    return name;
}

void GLRenderBackend::setSampling(Texture2D* texture) {
    GLint filter = texture->isAntiAlias() ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Atlas sizes need not be powers of two: ES 2.0 allows that with clamping and no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GLRenderBackend::TextureUpload* GLRenderBackend::startUpload(Texture2D* texture) {
    const int width = texture->getPixelsWide();
    const int height = texture->getPixelsHigh();
    bool ahead = false;
    GLuint name = memory_->kept().take(width, height, &ahead);
    if (name) {
        // Every row is written again before the texture counts as uploaded.
        glBindTexture(GL_TEXTURE_2D, name);
        setSampling(texture);
    } else {
        name = makeTextureName(texture);
        // Storage only; the rows follow, all at once or a strip a frame.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        ++storageMade_;
    }
    const uint64_t bytes = static_cast<uint64_t>(width) * height * 4;
    auto upload = std::make_unique<TextureUpload>(name, contextId_, true, height, memory_, bytes);
    upload->storageWidth = width;
    upload->storageHeight = height;
    upload->storageAhead = ahead;
    TextureUpload* raw = upload.get();
    texture->setBackendHandle(std::move(upload));
    return raw;
}

GLRenderBackend::TextureUpload* GLRenderBackend::uploadCompressed(Texture2D* texture) {
    if (!texture->isEtc1()) return nullptr;
    // Loaded for a context that took ETC1, drawn in one that does not: its PNG instead.
    if (!etc1_) {
        texture->switchToRgba();
        return nullptr;
    }
    if (!texture->remakePixels() || !texture->isEtc1()) return nullptr;
    // An older error must not be taken for this upload's.
    while (glGetError() != GL_NO_ERROR) continue;
    const GLuint name = makeTextureName(texture);
    const std::vector<uint8_t>& blocks = texture->getEtc1Blocks();
    glCompressedTexImage2D(GL_TEXTURE_2D, 0, GL_ETC1_RGB8_OES, texture->getPixelsWide(),
                           texture->getPixelsHigh(), 0, static_cast<GLsizei>(blocks.size()), blocks.data());
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        logWarning("GLRenderBackend: the driver refused the ETC1 blocks of %s (GL error 0x%x); drawn as RGBA",
                   texture->getPath().c_str(), error);
        glDeleteTextures(1, &name);
        boundTexture_ = 0;
        texture->switchToRgba();
        return nullptr;
    }
    uploadedBytes_ += blocks.size();
    ++storageMade_;
    auto upload = std::make_unique<TextureUpload>(name, contextId_, true, texture->getPixelsHigh(), memory_,
                                                  blocks.size());
    upload->rowsDone = upload->rows;
    TextureUpload* raw = upload.get();
    texture->setBackendHandle(std::move(upload));
    finishUploadIfComplete(texture, raw);
    boundTexture_ = name;
    return raw;
}

void GLRenderBackend::uploadRows(Texture2D* texture, TextureUpload* upload, int firstRow, int rowCount) {
    rowCount = std::min(rowCount, upload->rows - firstRow);
    if (rowCount <= 0 || texture->getPixels().empty()) return;
    const size_t rowBytes = static_cast<size_t>(texture->getPixelsWide()) * 4;
    glBindTexture(GL_TEXTURE_2D, upload->name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, texture->getPixelsWide(), rowCount, GL_RGBA,
                    GL_UNSIGNED_BYTE, texture->getPixels().data() + static_cast<size_t>(firstRow) * rowBytes);
    upload->rowsDone = firstRow + rowCount;
    uploadedBytes_ += static_cast<uint64_t>(rowCount) * rowBytes;
}

void GLRenderBackend::finishUploadIfComplete(Texture2D* texture, TextureUpload* upload) {
    // A texture that cannot make its pixels again keeps them for the next context.
    if (upload->complete() && !keepPixels_ && texture->canRemakePixels()) texture->releasePixels();
}

void GLRenderBackend::drawBatch(const DrawBatch& batch, const Quad* quads) {
    if (batch.quadCount == 0 || isContextLost()) return;
    ShaderProgram* program = defaultProgram_.get();
    // A custom program that cannot be made ready in this context is replaced by the default one,
    // so the batch is still drawn.
    if (batch.program && batch.program->prepareForCurrentContext()) program = batch.program;
    useProgram(program);

    // Has to come before the comparison below, since an upload in here can change boundTexture_.
    GLuint texture = textureNameFor(batch.texture);
    if (texture != boundTexture_) {
        glBindTexture(GL_TEXTURE_2D, texture);
        boundTexture_ = texture;
    }
    if (batch.blend != blend_) {
        blend_ = batch.blend;
        glBlendFunc(blend_.src, blend_.dst);
    }

    // A batch of 20000 quads goes out as 16384 and then 3616, in two draw calls. Each part is
    // written to the start of the vertex buffer, so the index pattern fits it from 0.
    for (size_t first = 0; first < batch.quadCount; first += kMaxQuadsPerDraw) {
        size_t count = std::min(kMaxQuadsPerDraw, batch.quadCount - first);
        // Orphaning the store each draw keeps the driver from waiting on the previous one.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Quad)), quads + first,
                     GL_STREAM_DRAW);
        const int position = program->getAttribLocation(ShaderProgram::VERTEX_ATTRIB_POSITION);
        const int color = program->getAttribLocation(ShaderProgram::VERTEX_ATTRIB_COLOR);
        const int texCoord = program->getAttribLocation(ShaderProgram::VERTEX_ATTRIB_TEX_COORD);
        // The pointers are byte offsets into the vertex buffer bound in beginFrame(). An attribute
        // the program does not use has location -1 and is skipped.
        if (position >= 0)
            glVertexAttribPointer(GLuint(position), 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<const void*>(offsetof(Vertex, position)));
        // Normalised: a colour byte of 255 reaches the shader as 1.0.
        if (color >= 0)
            glVertexAttribPointer(GLuint(color), 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                                  reinterpret_cast<const void*>(offsetof(Vertex, color)));
        if (texCoord >= 0)
            glVertexAttribPointer(GLuint(texCoord), 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<const void*>(offsetof(Vertex, u)));
        // Six indices a quad; the null pointer means offset 0 in the bound index buffer.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, nullptr);
        ++drawCalls_;
    }
}

void GLRenderBackend::endFrame() {
    if (isContextLost()) return;
    drawCallsLastFrame_ = drawCalls_;
    // Uploads between two frames' ends count to the later: they precede its drawing.
    uploadedBytesLastFrame_ = std::exchange(uploadedBytes_, 0);
    storageMadeLastFrame_ = std::exchange(storageMade_, 0);
    if (overlay_) {
        overlay_(static_cast<int>(framePixels_.width), static_cast<int>(framePixels_.height));
        // The overlay may have bound or set anything; the next frame's start sets it all again.
        boundTexture_ = 0;
        currentProgram_ = nullptr;
    }
    if (captures_.empty()) return;
    std::vector<FrameCaptureCallback> captures;
    captures.swap(captures_);
    int w = static_cast<int>(framePixels_.width), h = static_cast<int>(framePixels_.height);
    std::vector<uint8_t> rows;
    if (w > 0 && h > 0) {
        std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        GLenum error = glGetError();
        if (error == GL_NO_ERROR) {
            // GL reads bottom row first; images go top row first.
            rows.resize(pixels.size());
            size_t stride = static_cast<size_t>(w) * 4;
            for (int y = 0; y < h; ++y)
                std::memcpy(&rows[static_cast<size_t>(y) * stride],
                            &pixels[static_cast<size_t>(h - 1 - y) * stride], stride);
        } else {
            logError("GLRenderBackend: reading the frame failed with GL error 0x%x", error);
        }
    }
    // The last one gets the pixels; the others a copy.
    for (size_t i = 0; i + 1 < captures.size(); ++i) captures[i](rows, w, h);
    if (!captures.empty()) captures.back()(std::move(rows), w, h);
}

bool GLRenderBackend::captureNextFrame(FrameCaptureCallback done) {
    // Refused here because endFrame() calls each stored call-back without testing it.
    if (!done) return false;
    captures_.push_back(std::move(done));
    return true;
}

// --- a lost GL context and its replacement --------------------------------------

void GLRenderBackend::onContextLost() {
    if (isContextLost()) return;
    // The names died with the context; deleting them now could free another
    // context's objects. Its ledger goes with it, freeing nothing.
    memory_->kept().forget();
    memory_ = std::make_shared<ContextTextureMemory>();
    contextId_ = 0;
    vertexBuffer_ = indexBuffer_ = whiteTexture_ = 0;
    currentProgram_ = nullptr;
    boundTexture_ = 0;
    ShaderProgram::setCurrentContextId(0);
}

bool GLRenderBackend::onContextRestored() {
    if (!isContextLost()) onContextLost();
    if (glGetString(GL_VERSION) == nullptr) {
        logError("GLRenderBackend: no GL context is current to restore into");
        return false;
    }
    contextId_ = ++nextContextId;
    ShaderProgram::setCurrentContextId(contextId_);
    decideEtc1();
    // Every other program rebuilds from its kept sources when first used in this context.
    if (!defaultProgram_->prepareForCurrentContext()) {
        logError("GLRenderBackend: the default shader program does not build in the new context");
        onContextLost();
        return false;
    }
    if (!createGLObjects()) {
        onContextLost();
        return false;
    }
    return true;
}

void GLRenderBackend::decideEtc1() {
    const auto text = [](GLenum name) {
        const GLubyte* value = glGetString(name);
        return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
    };
    decideEtc1For(text(GL_EXTENSIONS), text(GL_RENDERER));
}

void GLRenderBackend::decideEtc1For(const std::string& extensions, const std::string& renderer) {
    const Etc1Choice::Decision decision =
        Etc1Choice::decide(extensions, renderer, Etc1Choice::readOverride());
    // Once per backend, and again only if a new context changes it.
    if (!etc1Decided_ || decision.etc1 != etc1_)
        log("GLRenderBackend: opaque sheets as %s (renderer %s)", decision.why, renderer.c_str());
    etc1Decided_ = true;
    etc1_ = decision.etc1;
}

uint64_t GLRenderBackend::getKeptStorageBytes() const { return memory_->kept().bytes(); }

uint64_t GLRenderBackend::getTextureBytes() const { return memory_->liveBytes(); }

bool GLRenderBackend::ensurePixels(Texture2D* texture) {
    // Pixels released after an upload are made again only when they are needed; false means there
    // is no way left to get them.
    return !texture->getPixels().empty() || texture->remakePixels();
}

}  // namespace engine
