#pragma once
// Loudness as a listener hears it: the K-weighting of ITU-R BS.1770 (a high
// shelf of +4 dB above ~1.7 kHz after a high-pass at ~38 Hz, here as RBJ
// biquads at the file's rate), mean square over all channels, in LKFS,
// without the standard's gating (the game's sounds have no long silences
// that gating would leave out). Header-only: the generator sets levels with
// it and the tests over the shipped files measure with the same scale.
#include <algorithm>
#include <cmath>
#include <vector>

namespace loudness {

class KWeighting {
public:
    explicit KWeighting(double rate) {
        shelf_ = design(rate, 1681.97, 0.7072, 3.99984, true);
        highPass_ = design(rate, 38.135, 0.5003, 0, false);
    }
    float process(float x) { return float(run(highPass_, run(shelf_, x))); }

private:
    struct Stage {
        double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    };
    static Stage design(double rate, double hz, double q, double gainDb, bool shelf) {
        const double w = 2 * M_PI * hz / rate, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
        double b0, b1, b2, a0, a1, a2;
        if (shelf) {
            const double a = std::pow(10.0, gainDb / 40), s = 2 * std::sqrt(a) * alpha;
            b0 = a * ((a + 1) + (a - 1) * cw + s);
            b1 = -2 * a * ((a - 1) + (a + 1) * cw);
            b2 = a * ((a + 1) + (a - 1) * cw - s);
            a0 = (a + 1) - (a - 1) * cw + s;
            a1 = 2 * ((a - 1) - (a + 1) * cw);
            a2 = (a + 1) - (a - 1) * cw - s;
        } else {
            b0 = (1 + cw) / 2;
            b1 = -(1 + cw);
            b2 = (1 + cw) / 2;
            a0 = 1 + alpha;
            a1 = -2 * cw;
            a2 = 1 - alpha;
        }
        return Stage{b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
    }
    static double run(Stage& s, double x) {
        const double y = s.b0 * x + s.b1 * s.x1 + s.b2 * s.x2 - s.a1 * s.y1 - s.a2 * s.y2;
        s.x2 = s.x1;
        s.x1 = x;
        s.y2 = s.y1;
        s.y1 = y;
        return y;
    }
    Stage shelf_, highPass_;
};

inline double toLkfs(double meanSquare) { return -0.691 + 10 * std::log10(std::max(meanSquare, 1e-12)); }

// Each channel's K-weighted squares, summed over channels, per frame.
inline std::vector<double> weightedPower(const std::vector<const std::vector<float>*>& channels,
                                         double rate) {
    std::vector<double> power;
    for (const std::vector<float>* channel : channels) {
        if (power.size() < channel->size()) power.resize(channel->size(), 0.0);
        KWeighting k(rate);
        for (size_t i = 0; i < channel->size(); ++i) {
            const double y = k.process((*channel)[i]);
            power[i] += y * y;
        }
    }
    return power;
}

// The whole sound's loudness.
inline double integrated(const std::vector<const std::vector<float>*>& channels, double rate) {
    const std::vector<double> power = weightedPower(channels, rate);
    double sum = 0;
    for (double p : power) sum += p;
    return toLkfs(power.empty() ? 0 : sum / double(power.size()));
}

// The loudest 400 ms (the standard's momentary window): what a short sound
// such as a bat hit is heard at.
inline double loudestMomentary(const std::vector<const std::vector<float>*>& channels, double rate) {
    const std::vector<double> power = weightedPower(channels, rate);
    const size_t window = std::max<size_t>(1, size_t(0.4 * rate));
    double sum = 0, best = 0;
    for (size_t i = 0; i < power.size(); ++i) {
        sum += power[i];
        if (i >= window) sum -= power[i - window];
        best = std::max(best, sum);
    }
    return toLkfs(best / double(std::min(window, std::max<size_t>(1, power.size()))));
}

}  // namespace loudness
