/*
 * Produces raw waveforms, filters them and shapes their loudness, mostly one sample per call. The
 * oscillator, biquad and reverb carry state between calls, so each instance should follow one
 * continuous signal, fed in order. The envelope depends only on its arguments, while levelling and
 * edge fades rework a finished buffer in place.
 */
#include "Synth.h"

#include <algorithm>

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Residual that rounds off a unit step at phase 0 (t in cycles, dt per sample).
double polyBlep(double t, double dt) {
    // Just after the step, t is rescaled to 0..1 and the residual climbs from -1 to 0. With dt at
    // 0 neither branch is taken, so nothing divides by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

float Oscillator::next(double hz) {
    // Capping the step at half a cycle lets the single subtraction below wrap the phase, provided
    // setPhase was given a value from 0 up to 1.
    const double dt = std::clamp(hz / kSampleRate, 0.0, 0.5);
    double value = 0;
    switch (shape_) {
        case Shape::Sine:
            value = std::sin(2 * kPi * phase_);
            break;
        case Shape::Saw:
            value = 2.0 * phase_ - 1.0 - polyBlep(phase_, dt);
            break;
        case Shape::Pulse: {
            double square = phase_ < width_ ? 1.0 : -1.0;
            square += polyBlep(phase_, dt);
            // The shift moves the falling edge to phase 0, where polyBlep expects it: with width
            // 0.25, phase 0.25 becomes 0.
            square -= polyBlep(std::fmod(phase_ + 1.0 - width_, 1.0), dt);
            value = square;
            break;
        }
        case Shape::Triangle:  // harmonics fall off fast enough to skip the edge fix
            value = 4.0 * std::fabs(phase_ - 0.5) - 1.0;
            break;
    }
    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= 1.0;
    return float(value);
}

// Replaces only the coefficients and keeps the sample history, so a sweep carries on without a
// restart. q must not be zero, and gainDb matters only for Peak.
void Biquad::set(Type type, double hz, double q, double gainDb) {
    hz = std::clamp(hz, 10.0, kSampleRate * 0.45);
    const double w = 2 * kPi * hz / kSampleRate;
    const double cw = std::cos(w), sw = std::sin(w);
    const double alpha = sw / (2 * q);
    double b0 = 0, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    switch (type) {
        case Type::LowPass:
            b0 = (1 - cw) / 2;
            b1 = 1 - cw;
            b2 = (1 - cw) / 2;
            a0 = 1 + alpha;
            a1 = -2 * cw;
            a2 = 1 - alpha;
            break;
        case Type::HighPass:
            b0 = (1 + cw) / 2;
            b1 = -(1 + cw);
            b2 = (1 + cw) / 2;
            a0 = 1 + alpha;
            a1 = -2 * cw;
            a2 = 1 - alpha;
            break;
        case Type::BandPass:  // 0 dB peak gain
            b0 = alpha;
            b1 = 0;
            b2 = -alpha;
            a0 = 1 + alpha;
            a1 = -2 * cw;
            a2 = 1 - alpha;
            break;
        case Type::Peak: {
            // Square root of the linear gain, applied once in the numerator and once in the
            // denominator: 6 dB gives about 1.41 here and a gain of about 2 at the centre.
            const double a = std::pow(10.0, gainDb / 40);
            b0 = 1 + alpha * a;
            b1 = -2 * cw;
            b2 = 1 - alpha * a;
            a0 = 1 + alpha / a;
            a1 = -2 * cw;
            a2 = 1 - alpha / a;
            break;
        }
    }
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

float Biquad::process(float x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return float(y);
}

// spread lengthens each delay line by the same number of samples, and every length must stay above
// zero. roomSize 1 gives a feedback of 0.98; at 1.0 or more the tail would not die away.
Reverb::Reverb(double roomSize, double damping, int spread)
    : feedback_(float(0.7 + 0.28 * roomSize)), damping_(float(damping)) {
    // Classic tunings (samples at 44.1 kHz), mutually prime-ish.
    static const int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int kAllPasses[] = {556, 441, 341, 225};
    for (int len : kCombs) combs_.push_back({std::vector<float>(size_t(len + spread), 0.f), 0, 0.f});
    for (int len : kAllPasses) allPasses_.push_back({std::vector<float>(size_t(len + spread), 0.f), 0});
}

float Reverb::process(float x) {
    float out = 0;
    // Offsets the build-up in the eight combs. With feedback 0.854 a steady input grows about 6.8
    // times in each, 55 times in total, and this brings it back to roughly 0.8.
    const float in = x * 0.015f;
    for (Comb& c : combs_) {
        // Read before the slot is overwritten, so y is the value stored one full line length ago.
        const float y = c.line[c.pos];
        c.store = y * (1 - damping_) + c.store * damping_;
        c.line[c.pos] = in + c.store * feedback_;
        c.pos = (c.pos + 1) % c.line.size();
        out += y;
    }
    for (AllPass& a : allPasses_) {
        const float buffered = a.line[a.pos];
        a.line[a.pos] = out + buffered * 0.5f;
        a.pos = (a.pos + 1) % a.line.size();
        out = buffered - out;
    }
    return out;
}

// Segments are linear, and release starts from the level reached at hold: with attack 0.1 and hold
// 0.05 it falls from 0.5. Zero-length segments are skipped before their division.
float adsr(double t, double hold, double attack, double decay, double sustain, double release) {
    if (t < 0) return 0;
    auto held = [&](double u) {
        if (u < attack) return u / attack;
        if (u < attack + decay) return 1.0 - (1.0 - sustain) * (u - attack) / decay;
        return sustain;
    };
    if (t < hold) return float(held(t));
    const double level = held(hold);
    if (t >= hold + release) return 0;
    return float(level * (1.0 - (t - hold) / release));
}

float peakOf(const Buffer& buffer) {
    float peak = 0;
    for (float v : buffer) peak = std::max(peak, std::fabs(v));
    return peak;
}

void normalize(Buffer& buffer, float peak) {
    const float current = peakOf(buffer);
    if (current <= 0) return;
    for (float& v : buffer) v *= peak / current;
}

void normalize(Buffer& left, Buffer& right, float peak) {
    // One shared gain keeps the stereo balance: peaks of 0.5 and 0.25 scaled to 1 become 1 and
    // 0.5.
    const float current = std::max(peakOf(left), peakOf(right));
    if (current <= 0) return;
    for (float& v : left) v *= peak / current;
    for (float& v : right) v *= peak / current;
}

void fadeEdges(Buffer& buffer, double fadeIn, double fadeOut) {
    const int in = std::min<int>(samplesFor(fadeIn), int(buffer.size()));
    const int out = std::min<int>(samplesFor(fadeOut), int(buffer.size()));
    for (int i = 0; i < in; ++i) buffer[size_t(i)] *= float(i) / float(in);
    for (int i = 0; i < out; ++i) buffer[buffer.size() - 1 - size_t(i)] *= float(i) / float(out);
}

}  // namespace assetgen
