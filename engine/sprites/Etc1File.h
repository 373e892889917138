#pragma once
// An opaque sheet's ETC1 copy (a .pkm file the content generator writes beside
// its PNG): 4x4 blocks of 8 bytes, half a byte a pixel, no alpha.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Etc1File {
public:
    // "images/a.png" -> "images/a.pkm"; empty when the path is no PNG.
    static std::string companionPath(const std::string& pngPath);
    // False (with a log line) for a missing, short or malformed file.
    bool load(const std::string& path);
    // Bytes a width x height picture takes in ETC1 blocks (edges padded to 4).
    static size_t encodedSize(int width, int height);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    const std::vector<uint8_t>& getBlocks() const { return blocks_; }
    std::vector<uint8_t> takeBlocks() { return std::move(blocks_); }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> blocks_;
};

}  // namespace engine
