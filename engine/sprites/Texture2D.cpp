/*
 * Turns a decoded image into a texture by moving its pixel buffer in; the pixel size is stored
 * apart, so it outlives the buffer's release.
 */
#include "engine/sprites/Texture2D.h"

#include <atomic>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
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

bool Texture2D::initWithImage(Image* image) {
    // Checked before any member changes, so a failed call leaves the texture as it was.
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0 || image->getData().empty()) {
        log("Texture2D: no image to make a texture from");
        return false;
    }
    // The default blend is premultiplied, so every texture is too.
    image->premultiplyAlpha();
    pixelsWide_ = image->getWidth();
    pixelsHigh_ = image->getHeight();
    pixels_ = std::move(image->getData());
    // A moved-from vector's contents are unspecified; clearing makes sure the image ends up empty.
    image->getData().clear();
    premultiplied_ = true;
    return true;
}

Size Texture2D::getContentSize() const {
    float scale = Director::getInstance()->getContentScaleFactor();
    // Zero or less counts as 1; with a factor of 2, 512 pixels give 256 points.
    if (scale <= 0) scale = 1;
    return Size(pixelsWide_ / scale, pixelsHigh_ / scale);
}

void Texture2D::releasePixels() {
    pixels_.clear();
    // clear() keeps the capacity; this asks for the memory back.
    pixels_.shrink_to_fit();
}

}  // namespace engine
