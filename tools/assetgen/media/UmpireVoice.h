#pragma once
// A tiny formant synthesizer for the umpire's calls: a glottal buzz and
// noise shaped by three moving resonances, phone by phone.
#include <vector>

#include "Synth.h"

namespace assetgen {

struct Phone {
    double seconds;
    double f1a, f2a, f3a;   // formants at the start of the phone, Hz
    double f1b, f2b, f3b;   // ... and at its end (diphthongs glide)
    float voiced;           // buzz level 0..1
    float noise;            // hiss or burst level 0..1
    double noiseHz;         // centre of the hiss
    double pitchA, pitchB;  // buzz pitch over the phone, Hz
};

// Convenience makers for the phones the calls use.
Phone vowel(double seconds, double f1a, double f2a, double f3a, double f1b, double f2b, double f3b,
            double pitchA, double pitchB, float level = 1.f);
Phone hiss(double seconds, double hz, float level);
Phone burst(double seconds, double hz, float level);
Phone closure(double seconds);

// Dry voice followed by an open-air echo and reverb tail.
Buffer speak(const std::vector<Phone>& phones, uint32_t seed);

}  // namespace assetgen
