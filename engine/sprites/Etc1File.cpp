/*
 * Reads a .pkm file into its size and raw ETC1 blocks. The header and the exact length are checked
 * before any member is set, so a failed load leaves the object as it was.
 */
#include "engine/sprites/Etc1File.h"

#include <cstring>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {

namespace {
// "PKM 10", format 0 (ETC1 RGB, no mipmaps), then padded and real sizes, big-endian.
constexpr size_t kHeaderSize = 16;

int readBigEndian16(const uint8_t* p) { return (p[0] << 8) | p[1]; }
}  // namespace

std::string Etc1File::companionPath(const std::string& pngPath) {
    const std::string suffix = ".png";
    // A name that is only the suffix has no stem and is refused too; the comparison is
    // case-sensitive.
    if (pngPath.size() <= suffix.size() ||
        pngPath.compare(pngPath.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::string();
    return pngPath.substr(0, pngPath.size() - suffix.size()) + ".pkm";
}

size_t Etc1File::encodedSize(int width, int height) {
    // ETC1 packs 4 x 4 pixels into 8 bytes and partial blocks count whole: 5 x 4 pixels need 2 x 1
    // blocks, 16 bytes.
    return static_cast<size_t>((width + 3) / 4) * static_cast<size_t>((height + 3) / 4) * 8;
}

bool Etc1File::load(const std::string& path) {
    std::string bytes;
    // A file that did not read has been named by the file layer already.
    if (!FileUtils::getInstance()->readFile(path, bytes)) return false;
    const std::vector<uint8_t> data(bytes.begin(), bytes.end());
    // The length is tested first, so the header reads stay within the data.
    if (data.size() < kHeaderSize || std::memcmp(data.data(), "PKM 10", 6) != 0 || data[6] != 0 ||
        data[7] != 0) {
        logError("Etc1File: %s is no ETC1 file", path.c_str());
        return false;
    }
    const int paddedW = readBigEndian16(&data[8]), paddedH = readBigEndian16(&data[10]);
    const int width = readBigEndian16(&data[12]), height = readBigEndian16(&data[14]);
    // Padded sizes must be the real ones rounded up to a multiple of 4, as 5 to 8; both missing
    // and trailing bytes are refused.
    if (width <= 0 || height <= 0 || paddedW != (width + 3) / 4 * 4 || paddedH != (height + 3) / 4 * 4 ||
        data.size() - kHeaderSize != encodedSize(width, height)) {
        logError("Etc1File: %s has a header that does not match its %zu bytes", path.c_str(), data.size());
        return false;
    }
    width_ = width;
    height_ = height;
    blocks_.assign(data.begin() + kHeaderSize, data.end());
    return true;
}

}  // namespace engine
