#pragma once
// The sound device of the platform the library is built for: SDL_mixer on
// the desktop, the host's players over JNI on a phone. A backend that does
// not open leaves the engine silent, as any backend does.
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

std::unique_ptr<AudioBackend> makeDeviceAudioBackend();

}  // namespace engine
