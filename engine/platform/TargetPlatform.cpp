/*
 * Answers which platform to behave as: the override when one is set, otherwise the one the
 * preprocessor picked at build time.
 */
#include "engine/platform/TargetPlatform.h"

namespace engine {

namespace {
std::optional<TargetPlatform> overridden;

constexpr TargetPlatform builtFor() {
#if defined(__ANDROID__)
    return TargetPlatform::Android;
#elif defined(__APPLE__)
    return TargetPlatform::Mac;
#elif defined(_WIN32)
    return TargetPlatform::Windows;
#else
    // The fallback for every target not tested above.
    return TargetPlatform::Linux;
#endif
}
}  // namespace

TargetPlatform getTargetPlatform() { return overridden.value_or(builtFor()); }

void setTargetPlatformOverride(std::optional<TargetPlatform> platform) { overridden = platform; }

}  // namespace engine
