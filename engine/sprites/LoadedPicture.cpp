/*
 * Reads a picture as ETC1 blocks or as premultiplied RGBA pixels, then turns whichever it holds
 * into a texture. load records the outcome in etc1Loaded_ or image_, and makeTexture checks them
 * in that order and clears the one it used.
 */
#include "engine/sprites/LoadedPicture.h"

#include "engine/io/FileUtils.h"
#include "engine/sprites/Image.h"
#include "engine/sprites/Texture2D.h"

namespace engine {

LoadedPicture::LoadedPicture() = default;
LoadedPicture::~LoadedPicture() = default;
LoadedPicture::LoadedPicture(LoadedPicture&&) noexcept = default;
LoadedPicture& LoadedPicture::operator=(LoadedPicture&&) noexcept = default;

bool LoadedPicture::load(const std::string& fullPath, bool etc1) {
    if (etc1) {
        const std::string pkm = Etc1File::companionPath(fullPath);
        // Existence is checked first, so a sheet with no .pkm goes on to its PNG without a log
        // line about a missing file.
        etc1Loaded_ = !pkm.empty() && FileUtils::getInstance()->isFileExist(pkm) && etc1_.load(pkm);
        if (etc1Loaded_) return true;
    }
    image_ = Image::create();
    if (!image_->initWithImageFile(fullPath)) {
        image_ = nullptr;
        return false;
    }
    // Done here, off the main thread when this is, so making the texture only moves the pixels.
    image_->premultiplyAlpha();
    return true;
}

RefPtr<Texture2D> LoadedPicture::makeTexture() {
    if (etc1Loaded_) {
        etc1Loaded_ = false;
        return Texture2D::createWithEtc1(etc1_);
    }
    if (!image_) return nullptr;
    RefPtr<Texture2D> texture = Texture2D::createWithImage(image_.get());
    image_ = nullptr;
    return texture;
}

}  // namespace engine
