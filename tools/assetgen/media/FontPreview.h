#pragma once
// Draws sample text with the baked .fnt files over sky, grass, dirt and a
// popup panel, so their legibility can be checked by eye.
#include <string>

namespace assetgen {

bool writeFontPreview(const std::string& fontsDir, const std::string& outPng);

}  // namespace assetgen
