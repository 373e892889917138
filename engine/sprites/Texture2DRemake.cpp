// Texture2D's pixels made again for a new GL context, kept apart from the
// upload path: no copy of a picture with a file stays on the CPU in between.
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/sprites/Etc1File.h"
#include "engine/sprites/Image.h"
#include "engine/sprites/Texture2D.h"

namespace engine {

bool Texture2D::canRemakePixels() const {
    if (pixelSource_) return true;
    // A cache key need not be a file (an image added in code under a name).
    return !path_.empty() && FileUtils::getInstance()->isFileExist(path_);
}

bool Texture2D::remakeEtc1Blocks() {
    Etc1File file;
    const std::string pkm = Etc1File::companionPath(path_);
    if (pkm.empty() || !file.load(pkm)) return false;
    if (file.getWidth() != pixelsWide_ || file.getHeight() != pixelsHigh_) {
        logWarning("Texture2D: %s is now %dx%d, was %dx%d", pkm.c_str(), file.getWidth(), file.getHeight(),
                   pixelsWide_, pixelsHigh_);
        return false;
    }
    etc1Blocks_ = file.takeBlocks();
    return true;
}

bool Texture2D::switchToRgba() {
    if (!etc1_) return true;
    etc1_ = false;
    etc1Blocks_.clear();
    etc1Blocks_.shrink_to_fit();
    return remakePixels();
}

bool Texture2D::remakePixels() {
    if (etc1_) {
        if (!etc1Blocks_.empty() || remakeEtc1Blocks()) return true;
        // The .pkm went bad; its PNG draws the same frames.
        return switchToRgba();
    }
    if (!pixels_.empty()) return true;
    RefPtr<Image> image;
    if (pixelSource_) {
        image = pixelSource_();
    } else if (!path_.empty()) {
        image = Image::create();
        if (!image->initWithImageFile(path_)) image = nullptr;
    }
    const char* name = path_.empty() ? "(made in code)" : path_.c_str();
    if (!image || image->getData().empty()) {
        logError("Texture2D: cannot make the pixels of %s again", name);
        return false;
    }
    // Sprites address it by the old size; another size would draw the wrong parts.
    if (image->getWidth() != pixelsWide_ || image->getHeight() != pixelsHigh_) {
        logWarning("Texture2D: %s is now %dx%d, was %dx%d; not redrawn", name, image->getWidth(),
                   image->getHeight(), pixelsWide_, pixelsHigh_);
        return false;
    }
    image->premultiplyAlpha();
    pixels_ = std::move(image->getData());
    image->getData().clear();
    return true;
}

}  // namespace engine
