#pragma once
// The grey sprite program: "gray.vsh" and "gray.fsh".
#include <string>

namespace assetgen {

bool writeGrayShaders(const std::string& dataDir);

}  // namespace assetgen
