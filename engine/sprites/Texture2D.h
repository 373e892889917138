#pragma once
// A picture ready to draw: premultiplied RGBA8 pixels kept on the CPU until
// the GL backend uploads them on first use, plus the backend's handle.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Image;

class Texture2D : public Ref {
public:
    // What a backend keeps per texture (a GL name); destroyed with the texture.
    class BackendHandle {
    public:
        virtual ~BackendHandle() = default;
    };

    static RefPtr<Texture2D> createWithImage(Image* image);
    // Takes the image's pixels (the image is left empty); straight alpha is premultiplied.
    bool initWithImage(Image* image);

    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    Size getContentSizeInPixels() const { return Size(float(pixelsWide_), float(pixelsHigh_)); }
    // In points: pixels over the director's content scale factor.
    Size getContentSize() const;
    bool hasPremultipliedAlpha() const { return premultiplied_; }

    // Rows top to bottom; empty once a backend has uploaded and dropped them.
    const std::vector<uint8_t>& getPixels() const { return pixels_; }
    void releasePixels();

    // Nearest sampling keeps pixel art crisp; linear is the default.
    void setAntiAliasTexParameters() { antiAlias_ = true; }
    void setAliasTexParameters() { antiAlias_ = false; }
    bool isAntiAlias() const { return antiAlias_; }

    BackendHandle* getBackendHandle() const { return backendHandle_.get(); }
    void setBackendHandle(std::unique_ptr<BackendHandle> handle) { backendHandle_ = std::move(handle); }

    // Where the texture came from (the cache key); empty for textures made in code.
    const std::string& getPath() const { return path_; }
    void setPath(const std::string& path) { path_ = path; }

    // Textures alive right now (soak checks).
    static int64_t liveTextureCount();

protected:
    Texture2D();
    ~Texture2D() override;

private:
    std::vector<uint8_t> pixels_;
    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    bool premultiplied_ = true;
    bool antiAlias_ = true;
    std::string path_;
    std::unique_ptr<BackendHandle> backendHandle_;
};

}  // namespace engine
