#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Code points of UTF-8 text; broken sequences become U+FFFD, which no font
// here has, so they are skipped like any missing glyph.
std::vector<uint32_t> decodeUtf8(const std::string& text);

}  // namespace engine
