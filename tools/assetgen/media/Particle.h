#pragma once
// The stage-clear confetti: "ending_particle.plist" and its texture.
#include <string>

namespace assetgen {

bool writeEndingParticle(const std::string& particleDir);

}  // namespace assetgen
