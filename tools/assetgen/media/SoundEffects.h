#pragma once
// Every sound effect the game plays, synthesized from scratch.
#include <string>
#include <utility>
#include <vector>

#include "Synth.h"

namespace assetgen {

struct NamedSound {
    std::string fileName;  // e.g. "SE_Hit.mp3"
    Buffer samples;        // mono, normalised
};

std::vector<NamedSound> makeSoundEffects();

}  // namespace assetgen
