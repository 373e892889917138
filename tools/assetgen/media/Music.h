#pragma once
// The three looping music tracks, composed in code and rendered by a small
// step sequencer (melody, bass, chords, drums).
#include <string>
#include <vector>

#include "Synth.h"

namespace assetgen {

struct StereoTrack {
    std::string fileName;  // e.g. "BGM_Title.mp3"
    Buffer left, right;    // exactly one loop: the end runs into the start
};

std::vector<StereoTrack> makeMusic();

}  // namespace assetgen
