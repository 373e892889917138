#pragma once
// Writes synthesized sound as 16-bit WAV and encodes it to mp3 with lame.
#include <string>

#include "Synth.h"

namespace assetgen {

bool writeWav(const std::string& path, const Buffer& left, const Buffer* right);

// Encodes wavPath into mp3Path; music gets a higher bit rate and stereo.
bool encodeMp3(const std::string& wavPath, const std::string& mp3Path, bool music);

}  // namespace assetgen
