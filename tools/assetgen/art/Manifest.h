#pragma once
// The one list of every sprite frame the game looks up: its name, the sheet it
// is packed into, its size in pixels (twice its size in points) and the
// drawing routine (with two integer parameters) that paints it.

#include <string>
#include <vector>

namespace art {

struct Frame {
    std::string name;
    std::string sheet;  // base name under resources/images, e.g. "loading/main_gameimage_loading"
    int width = 0;      // pixels
    int height = 0;
    std::string routine;
    int a = 0;
    int b = 0;
};

struct SheetInfo {
    std::string name;
    std::string role;  // "startup", "loading" or the stage group letter "A".."D"
};

// Every sheet in the order the game names them.
const std::vector<SheetInfo>& sheets();
std::vector<Frame> buildManifest();

constexpr int kPitcherCount = 22;  // every id a line-up may use, and 22 for the last stage's team

}  // namespace art
