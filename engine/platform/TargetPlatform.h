#pragma once
// Which kind of device the engine was built for. Layouts that were tuned on
// phones ask it; the numbers are the ones the game's data was written with.
#include <optional>

namespace engine {

enum class TargetPlatform : int {
    Windows = 0,
    Linux = 1,
    Mac = 2,
    Android = 3,
    Iphone = 4,
    Ipad = 5,
};

TargetPlatform getTargetPlatform();

// Lets tests lay screens out as on another device; empty restores the build's own.
void setTargetPlatformOverride(std::optional<TargetPlatform> platform);

}  // namespace engine
