#pragma once
// The last step before a sound is written: no offset, headroom, and levels
// set against each other (the music tracks alike, the bat hit above the match
// music), so that a phone's speaker neither thumps nor clips.
#include <vector>

#include "Music.h"
#include "SoundEffects.h"

namespace assetgen {

// Peaks of every shipped file stay at or below −3 dBFS after mp3 encoding,
// which overshoots a little.
constexpr float kMasteredPeak = 0.62f;

// Takes out the mean and anything below ~10 Hz.
void removeOffset(Buffer& buffer);

// The sound the game turns on, and the music it must be heard over.
extern const char* const kBatHit;
extern const char* const kMatchMusic;

void masterEffects(std::vector<NamedSound>& effects);
// The loudest 400 ms of an effect, in LKFS.
double loudestMomentaryOf(const NamedSound& effect);
// Brings every track to the loudness of the quietest at its peak limit, and
// lower still if the match music's loudest moment would reach matchMusicBelow.
void masterMusic(std::vector<StereoTrack>& tracks, double matchMusicBelow);

}  // namespace assetgen
