#pragma once
// A picture file read, on any thread, ready to become a texture on the main
// thread: the decoded PNG, or, when the render backend takes ETC1 and the
// sheet has a .pkm beside it, that file's blocks with no PNG decoded at all.
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/sprites/Etc1File.h"

namespace engine {

class Image;
class Texture2D;

class LoadedPicture {
public:
    LoadedPicture();
    ~LoadedPicture();
    LoadedPicture(LoadedPicture&&) noexcept;
    LoadedPicture& operator=(LoadedPicture&&) noexcept;

    // False when nothing usable was read (the reader has logged why). A .pkm
    // that does not read falls back to decoding the PNG.
    bool load(const std::string& fullPath, bool etc1);
    bool isEtc1() const { return etc1Loaded_; }
    // Main thread; null when load() failed. Leaves this picture empty.
    RefPtr<Texture2D> makeTexture();

private:
    RefPtr<Image> image_;
    Etc1File etc1_;
    bool etc1Loaded_ = false;
};

}  // namespace engine
