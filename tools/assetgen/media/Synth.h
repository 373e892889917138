#pragma once
// Sound-making primitives for the generator: a seeded noise source,
// band-limited oscillators, filters and a small reverb. Everything is
// deterministic so regenerated sounds come out bit-identical.
#include <cmath>
#include <cstdint>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 44100;
using Buffer = std::vector<float>;

inline int samplesFor(double seconds) { return static_cast<int>(std::lround(seconds * kSampleRate)); }
inline double midiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

class Rng {
public:
    explicit Rng(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    float uniform() { return float(next() >> 8) / float(1 << 24); }  // [0, 1)
    float bipolar() { return uniform() * 2.f - 1.f; }                // [-1, 1)
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }

private:
    uint32_t state_;
};

// Phase-accumulating oscillator with polyBLEP edges (no audible aliasing on
// the bright waves the music uses).
class Oscillator {
public:
    enum class Shape { Sine, Saw, Pulse, Triangle };
    explicit Oscillator(Shape shape, float pulseWidth = 0.5f) : shape_(shape), width_(pulseWidth) {}
    void setPhase(double phase) { phase_ = phase; }
    float next(double hz);

private:
    Shape shape_;
    float width_;
    double phase_ = 0;
};

// RBJ biquad; set() may be called every sample for sweeps.
class Biquad {
public:
    enum class Type { LowPass, HighPass, BandPass, Peak };
    void set(Type type, double hz, double q, double gainDb = 0);
    float process(float x);

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Schroeder reverb: parallel combs into series all-passes. Two instances
// with different tunings give a stereo pair.
class Reverb {
public:
    Reverb(double roomSize, double damping, int spread);
    float process(float x);

private:
    struct Comb {
        std::vector<float> line;
        size_t pos = 0;
        float store = 0;
    };
    struct AllPass {
        std::vector<float> line;
        size_t pos = 0;
    };
    std::vector<Comb> combs_;
    std::vector<AllPass> allPasses_;
    float feedback_, damping_;
};

// Attack/decay/sustain/release amplitude at time t of a note held for `hold`.
float adsr(double t, double hold, double attack, double decay, double sustain, double release);

// Scales so the largest magnitude equals peak; silence stays silence.
void normalize(Buffer& buffer, float peak);
void normalize(Buffer& left, Buffer& right, float peak);
float peakOf(const Buffer& buffer);

// Short fades that keep an effect from clicking at either end.
void fadeEdges(Buffer& buffer, double fadeIn, double fadeOut);

}  // namespace assetgen
