/*
 * Turns a list of phones into a finished shout. Each phone supplies targets that speak glides
 * towards while a filtered saw and seeded noise run through resonant filters. The dry result is
 * then levelled and saturated before echo and reverb are added, and that order sets how hard it
 * distorts.
 */
#include "UmpireVoice.h"

#include <algorithm>

namespace assetgen {

Phone vowel(double seconds, double f1a, double f2a, double f3a, double f1b, double f2b, double f3b,
            double pitchA, double pitchB, float level) {
    return {seconds, f1a, f2a, f3a, f1b, f2b, f3b, level, 0.03f * level, 2500, pitchA, pitchB};
}

Phone hiss(double seconds, double hz, float level) {
    // Pitch 0 tells speak to hold the previous pitch, so the next vowel glides on from there.
    return {seconds, 500, 1500, 2500, 500, 1500, 2500, 0, level, hz, 0, 0};
}

Phone burst(double seconds, double hz, float level) { return hiss(seconds, hz, level); }

Phone closure(double seconds) { return hiss(seconds, 1000, 0); }

// phones must not be empty, since the first one seeds the smoothed controls. The extra 1.2 seconds
// stay silent here and leave room for the echo and reverb.
Buffer speak(const std::vector<Phone>& phones, uint32_t seed) {
    double total = 0;
    for (const Phone& p : phones) total += p.seconds;
    const double tail = 1.2;
    Buffer out(size_t(samplesFor(total + tail)), 0.f);

    Rng rng(seed);
    Oscillator buzz(Oscillator::Shape::Saw);
    Biquad formant[3], noiseBand, glottalTilt;
    glottalTilt.set(Biquad::Type::LowPass, 1400, 0.6);
    constexpr float kFormantGain[3] = {1.0f, 0.85f, 0.45f};
    constexpr double kBandwidth[3] = {90, 120, 180};

    // Smoothed controls: neighbouring phones blend instead of switching.
    double f[3] = {phones[0].f1a, phones[0].f2a, phones[0].f3a};
    double pitch = phones[0].pitchA > 0 ? phones[0].pitchA : 180;
    float voiced = 0, noise = 0;
    double noiseHz = phones[0].noiseHz;
    // One-pole smoothing with a 12 ms time constant, about 0.0019 of the remaining distance per
    // sample. Pitch uses a slower 30 ms.
    const double smooth = 1.0 - std::exp(-1.0 / (0.012 * kSampleRate));
    const double pitchSmooth = 1.0 - std::exp(-1.0 / (0.03 * kSampleRate));

    size_t index = 0;
    double phoneStart = 0;
    const int totalSamples = samplesFor(total);
    for (int n = 0; n < totalSamples; ++n) {
        const double t = double(n) / kSampleRate;
        // A loop, not a single test, so phones shorter than one sample are stepped over. The last
        // phone is never left.
        while (index + 1 < phones.size() && t >= phoneStart + phones[index].seconds) {
            phoneStart += phones[index].seconds;
            ++index;
        }
        const Phone& p = phones[index];
        const double u = std::clamp((t - phoneStart) / p.seconds, 0.0, 1.0);
        const double target[3] = {p.f1a + (p.f1b - p.f1a) * u, p.f2a + (p.f2b - p.f2a) * u,
                                  p.f3a + (p.f3b - p.f3a) * u};
        for (int k = 0; k < 3; ++k) f[k] += (target[k] - f[k]) * smooth;
        if (p.pitchA > 0) pitch += (p.pitchA + (p.pitchB - p.pitchA) * u - pitch) * pitchSmooth;
        voiced += float((p.voiced - voiced) * smooth);
        // Doubled rate, about 6 ms, keeps bursts crisp.
        noise += float((p.noise - noise) * smooth * 2);
        noiseHz = p.noiseHz;

        // Retuning every 16 samples saves trigonometry, and sample 0 is included so the filters
        // are set before first use. Dividing by the bandwidth keeps it constant in hertz: 900 Hz
        // over 90 gives a Q of 10.
        if (n % 16 == 0) {
            for (int k = 0; k < 3; ++k) formant[k].set(Biquad::Type::BandPass, f[k], f[k] / kBandwidth[k]);
            noiseBand.set(Biquad::Type::BandPass, noiseHz, 1.4);
        }
        // A little vibrato and jitter keep the buzz from sounding mechanical.
        const double hz = pitch * (1.0 + 0.012 * std::sin(2 * 3.14159265 * 5.5 * t) + 0.004 * rng.bipolar());
        const float source = glottalTilt.process(buzz.next(hz)) * voiced;
        float v = 0;
        for (int k = 0; k < 3; ++k) v += formant[k].process(source) * kFormantGain[k];
        // Noise is drawn even when its level is 0, so each sample takes two values from rng;
        // changing that count or order changes the output for a given seed.
        v += noiseBand.process(rng.bipolar()) * noise * 0.6f;
        out[size_t(n)] = v;
    }

    // A shouting voice saturates a little.
    normalize(out, 1.0f);
    for (float& v : out) v = std::tanh(v * 1.6f) / std::tanh(1.6f);

    // Open-air slap back off the stands, then a short reverb tail.
    Buffer wet(out.size(), 0.f);
    const size_t echo = size_t(samplesFor(0.17));
    for (size_t i = 0; i < out.size(); ++i) {
        wet[i] = out[i];
        // Taps read the dry buffer, so there are exactly two repeats, at 0.17 and 0.34 seconds.
        if (i >= echo) wet[i] += 0.28f * out[i - echo];
        if (i >= 2 * echo) wet[i] += 0.1f * out[i - 2 * echo];
    }
    Reverb reverb(0.55, 0.45, 0);
    Biquad rumbleCut;
    rumbleCut.set(Biquad::Type::HighPass, 110, 0.7);
    // The mix is not levelled again, so its peak can differ from 1.
    for (float& v : wet) v = rumbleCut.process(v + 0.35f * reverb.process(v));
    return wet;
}

}  // namespace assetgen
