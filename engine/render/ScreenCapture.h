#pragma once
// Saves the next frame drawn as a PNG. A relative filename goes into the
// writable folder. The call-back runs on the main thread at the start of a
// later frame, with false when the backend has no pixels (the null backend)
// or the file cannot be written.
#include <functional>
#include <string>

namespace engine {

using CaptureCallback = std::function<void(bool succeeded, const std::string& fullPath)>;

void captureScreen(const CaptureCallback& afterCaptured, const std::string& filename);

}  // namespace engine
