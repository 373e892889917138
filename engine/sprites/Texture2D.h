#pragma once
// A picture ready to draw: premultiplied RGBA8 pixels, or the ETC1 blocks of
// an opaque sheet, kept on the CPU until the GL backend uploads them on first
// use, plus the backend's handle. When the GL context is lost, they are made
// again from the file (the .pkm for ETC1) or source.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Etc1File;
class Image;

class Texture2D : public Ref {
public:
    // What a backend keeps per texture (a GL name); destroyed with the texture.
    class BackendHandle {
    public:
        virtual ~BackendHandle() = default;
    };

    static RefPtr<Texture2D> createWithImage(Image* image);
    static RefPtr<Texture2D> createWithEtc1(Etc1File& file);
    // Takes the image's pixels (the image is left empty); straight alpha is premultiplied.
    bool initWithImage(Image* image);
    // Takes the file's blocks; the texture is the sheet's ETC1 copy until switchToRgba().
    bool initWithEtc1(Etc1File& file);

    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    Size getContentSizeInPixels() const { return Size(float(pixelsWide_), float(pixelsHigh_)); }
    // In points: pixels over the director's content scale factor.
    Size getContentSize() const;
    bool hasPremultipliedAlpha() const { return premultiplied_; }

    // Rows top to bottom; empty once a backend has uploaded and dropped them.
    const std::vector<uint8_t>& getPixels() const { return pixels_; }
    void releasePixels();
    // Made from the sheet's .pkm: the GPU gets these blocks, and there are no pixels.
    bool isEtc1() const { return etc1_; }
    const std::vector<uint8_t>& getEtc1Blocks() const { return etc1Blocks_; }
    // Pixels or blocks still on the CPU, waiting to be sent.
    bool hasDataToUpload() const { return !pixels_.empty() || !etc1Blocks_.empty(); }
    // The context cannot take the blocks after all: the PNG is decoded instead
    // (same size, same frames); false, with a log line, when that fails too.
    bool switchToRgba();

    // Nearest sampling keeps pixel art crisp; linear is the default.
    void setAntiAliasTexParameters() { antiAlias_ = true; }
    void setAliasTexParameters() { antiAlias_ = false; }
    bool isAntiAlias() const { return antiAlias_; }

    BackendHandle* getBackendHandle() const { return backendHandle_.get(); }
    void setBackendHandle(std::unique_ptr<BackendHandle> handle) { backendHandle_ = std::move(handle); }

    // Where the texture came from (the cache key); empty for textures made in code.
    const std::string& getPath() const { return path_; }
    void setPath(const std::string& path) { path_ = path; }

    // --- a new GL context ---------------------------------------------------------
    // Makes the picture again, for textures that have no file (a label's text).
    using PixelSource = std::function<RefPtr<Image>()>;
    void setPixelSource(PixelSource source) { pixelSource_ = std::move(source); }
    // True when the pixels can be made again (from the file or the source), so a
    // backend may drop them once uploaded; pixels made in code with neither are kept.
    bool canRemakePixels() const;
    // Puts the pixels (or the ETC1 blocks) back for an upload to a new context;
    // false (with a log line) when the file is gone or no longer the same size.
    bool remakePixels();

    // Textures alive right now (soak checks).
    static int64_t liveTextureCount();

protected:
    Texture2D();
    ~Texture2D() override;

private:
    bool remakeEtc1Blocks();

    std::vector<uint8_t> pixels_;
    std::vector<uint8_t> etc1Blocks_;
    bool etc1_ = false;
    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    bool premultiplied_ = true;
    bool antiAlias_ = true;
    std::string path_;
    PixelSource pixelSource_;
    std::unique_ptr<BackendHandle> backendHandle_;
};

}  // namespace engine
