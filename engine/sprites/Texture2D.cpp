/*
 * Builds a texture's CPU side from a decoded image or an ETC1 file and holds the data until it is
 * released. The create functions return null when the matching init refuses its input, and a
 * successful init takes the data out of its source. Width and height outlive releasePixels(), so
 * sizes can still be asked for afterwards.
 */
#include "engine/sprites/Texture2D.h"

#include <atomic>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/sprites/Etc1File.h"
#include "engine/sprites/Image.h"

namespace engine {

namespace {
std::atomic<int64_t> liveTextures{0};
}

Texture2D::Texture2D() { ++liveTextures; }

Texture2D::~Texture2D() {
    // The handle may free GL objects; let it go before the pixels.
    backendHandle_.reset();
    --liveTextures;
}

int64_t Texture2D::liveTextureCount() { return liveTextures.load(); }

RefPtr<Texture2D> Texture2D::createWithImage(Image* image) {
    RefPtr<Texture2D> texture = retained(new Texture2D());
    if (!texture->initWithImage(image)) return nullptr;
    return texture;
}

RefPtr<Texture2D> Texture2D::createWithEtc1(Etc1File& file) {
    RefPtr<Texture2D> texture = retained(new Texture2D());
    if (!texture->initWithEtc1(file)) return nullptr;
    return texture;
}

bool Texture2D::initWithImage(Image* image) {
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0 || image->getData().empty()) {
        logWarning("Texture2D: no image to make a texture from");
        return false;
    }
    // The default blend is premultiplied, so every texture is too.
    image->premultiplyAlpha();
    pixelsWide_ = image->getWidth();
    pixelsHigh_ = image->getHeight();
    pixels_ = std::move(image->getData());
    // Leaves the image empty whatever state the move left its buffer in.
    image->getData().clear();
    premultiplied_ = true;
    return true;
}

bool Texture2D::initWithEtc1(Etc1File& file) {
    if (file.getWidth() <= 0 || file.getHeight() <= 0 || file.getBlocks().empty()) {
        logWarning("Texture2D: no ETC1 blocks to make a texture from");
        return false;
    }
    pixelsWide_ = file.getWidth();
    pixelsHigh_ = file.getHeight();
    etc1Blocks_ = file.takeBlocks();
    etc1_ = true;
    premultiplied_ = true;  // opaque: either way the same
    return true;
}

Size Texture2D::getContentSize() const {
    float scale = Director::getInstance()->getContentScaleFactor();
    // A factor of zero or less counts as 1. At 2, a 512x256 texture measures 256x128 points.
    if (scale <= 0) scale = 1;
    return Size(pixelsWide_ / scale, pixelsHigh_ / scale);
}

void Texture2D::releasePixels() {
    pixels_.clear();
    // clear() alone would keep the capacity; this asks for the memory itself to be given back.
    pixels_.shrink_to_fit();
    etc1Blocks_.clear();
    etc1Blocks_.shrink_to_fit();
}

}  // namespace engine
