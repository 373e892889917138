/*
 * Turns a capture request into an image file: the target path is settled first, then the
 * renderer's backend gets a call-back that saves the pixels once a frame has been drawn. Success
 * and failure both leave through one report lambda, which posts the caller's call-back to the main
 * thread instead of calling it in place.
 */
#include "engine/render/ScreenCapture.h"

#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/sprites/Image.h"

namespace engine {

void captureScreen(const CaptureCallback& afterCaptured, const std::string& filename) {
    Director* director = Director::getInstance();
    const bool absolute = !filename.empty() && filename[0] == '/';
    const std::string folder = absolute ? "" : FileUtils::getInstance()->getWritablePath();
    std::string fullPath = folder + filename;
    // Captures by value because a copy of it outlives this call inside the backend's call-back.
    auto report = [director, afterCaptured](bool succeeded, const std::string& path) {
        if (!afterCaptured) return;
        director->performInMainThread([afterCaptured, succeeded, path] { afterCaptured(succeeded, path); });
    };
    // No private folder to write to: never the working folder instead.
    if (!absolute && folder.empty()) {
        logError("captureScreen: there is no folder to write %s to", filename.c_str());
        report(false, filename);
        return;
    }
    RenderBackend* backend = director->getRenderer() ? director->getRenderer()->getBackend() : nullptr;
    bool accepted =
        backend && backend->captureNextFrame([report, fullPath](std::vector<uint8_t> rgba, int w, int h) {
            bool saved = false;
            RefPtr<Image> image = Image::create();
            // An empty buffer means the frame could not be read, so saved stays false and the
            // caller still gets an answer.
            if (!rgba.empty() && image->initWithRawData(std::move(rgba), w, h, true)) {
                saved = image->saveToFile(fullPath);
            }
            if (!saved) logError("captureScreen: could not save %s", fullPath.c_str());
            report(saved, fullPath);
        });
    if (!accepted) {
        logError("captureScreen: this renderer cannot read pixels; %s not written", fullPath.c_str());
        report(false, fullPath);
    }
}

}  // namespace engine
