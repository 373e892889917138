/*
 * Synthesises short game effects and umpire calls from oscillators, filtered noise and decaying
 * sines. Effect builders start from a silent buffer of fixed length, and the add helpers mix
 * layers into it from a start time, stopping at its end. Where reverb is used it runs last, over
 * the finished sum. The spoken calls instead list phones with their formants and pitches and hand
 * them to speak. makeSoundEffects runs each builder and passes the result through finish, which
 * fades the edges and sets the peak, so builders only need to balance layers against each other.
 */
#include "SoundEffects.h"

#include <algorithm>
#include <cmath>

#include "UmpireVoice.h"

namespace assetgen {

namespace {

constexpr double kTwoPi = 6.28318530717958647692;

// The length chosen here is final: the helpers never grow the buffer, so it must leave room for
// release and reverb tails.
Buffer silence(double seconds) { return Buffer(size_t(samplesFor(seconds)), 0.f); }

double timeOf(size_t i) { return double(i) / kSampleRate; }

// Adds a decaying sine partial.
void addPartial(Buffer& b, double start, double hz, float amp, double decay) {
    // The partial has no end of its own and rings to the end of the buffer; decay is the time in
    // seconds to fall to 1/e. A start beyond the buffer adds nothing.
    const size_t from = size_t(samplesFor(start));
    for (size_t i = from; i < b.size(); ++i) {
        const double t = timeOf(i - from);
        b[i] += amp * float(std::sin(kTwoPi * hz * t) * std::exp(-t / decay));
    }
}

// A bell or chime: inharmonic partials with faster decays up high.
void addBell(Buffer& b, double start, double hz, float amp, double decay) {
    static const double kRatios[] = {1.0, 2.0, 2.76, 4.07, 5.4};
    static const float kAmps[] = {1.0f, 0.5f, 0.35f, 0.2f, 0.12f};
    // Higher partials fade sooner: with decay 0.5 the first lasts 0.5 s and the fifth 0.5 / 3.8,
    // about 0.13 s.
    for (int k = 0; k < 5; ++k) addPartial(b, start, hz * kRatios[k], amp * kAmps[k], decay / (1 + k * 0.7));
}

// A plucked chiptune note: pulse wave with a short decay.
void addBlip(Buffer& b, double start, double seconds, double hz, float amp, float width = 0.5f) {
    Oscillator osc(Oscillator::Shape::Pulse, width);
    const size_t from = size_t(samplesFor(start));
    // The extra 0.08 s matches the last adsr argument, so the loop also covers the release after
    // the note; change the two together.
    const size_t len = size_t(samplesFor(seconds + 0.08));
    for (size_t i = 0; i < len && from + i < b.size(); ++i)
        b[from + i] += amp * osc.next(hz) * adsr(timeOf(i), seconds, 0.003, 0.05, 0.6, 0.08);
}

// A brass-like note: saw through a low-pass whose cutoff opens with the attack.
void addBrass(Buffer& b, double start, double seconds, double hz, float amp) {
    Oscillator a(Oscillator::Shape::Saw), c(Oscillator::Shape::Saw);
    // The second saw starts at a different phase and runs 0.4% sharp, so the pair beats slowly and
    // sounds thicker than one oscillator.
    c.setPhase(0.37);
    Biquad lp;
    const size_t from = size_t(samplesFor(start));
    const size_t len = size_t(samplesFor(seconds + 0.15));
    for (size_t i = 0; i < len && from + i < b.size(); ++i) {
        const double t = timeOf(i);
        const double vib = t > 0.15 ? 1 + 0.006 * std::sin(kTwoPi * 5.5 * t) : 1;
        // The cutoff starts at 1500 Hz, reaches about 4440 Hz at 0.05 s, then sinks back towards
        // 1500 Hz, so the note opens bright and mellows.
        const double cutoff = 600 + 3200 * std::min(1.0, t / 0.05) * std::exp(-t / 0.6) + 900;
        // Updating the filter every 32 samples saves work, and since 0 passes the test it is set
        // before the first sample goes through.
        if (i % 32 == 0) lp.set(Biquad::Type::LowPass, cutoff, 0.9);
        const float raw = 0.5f * (a.next(hz * vib) + c.next(hz * vib * 1.004));
        b[from + i] += amp * lp.process(raw) * adsr(t, seconds, 0.02, 0.1, 0.8, 0.15);
    }
}

// Noise through a band-pass whose centre and level follow the given curves
// (u runs 0..1 over the sound).
template <typename Centre, typename Level>
void addNoiseSweep(Buffer& b, double start, double seconds, double q, Centre centre, Level level,
                   uint32_t seed) {
    Rng rng(seed);
    Biquad bp;
    const size_t from = size_t(samplesFor(start));
    const size_t len = size_t(samplesFor(seconds));
    for (size_t i = 0; i < len && from + i < b.size(); ++i) {
        const double u = double(i) / double(len);
        // As in addBrass, the filter is retuned in steps, here every 16 samples because the centre
        // moves quickly; the level is still evaluated per sample.
        if (i % 16 == 0) bp.set(Biquad::Type::BandPass, centre(u), q);
        b[from + i] += float(level(u)) * bp.process(rng.bipolar());
    }
}

// Cymbal made of noise with the lows removed and a boost around 6 kHz, decaying to the end of the
// buffer.
void addCrash(Buffer& b, double start, float amp, double decay, uint32_t seed) {
    Rng rng(seed);
    Biquad hp, peak;
    hp.set(Biquad::Type::HighPass, 3500, 0.7);
    peak.set(Biquad::Type::Peak, 6000, 1.0, 6);
    const size_t from = size_t(samplesFor(start));
    for (size_t i = from; i < b.size(); ++i) {
        const double t = timeOf(i - from);
        b[i] += amp * peak.process(hp.process(rng.bipolar())) * float(std::exp(-t / decay));
    }
}

void addReverb(Buffer& b, float wet, double room) {
    // Each dry sample is fed to the reverb before the wet part is added back to it. The tail is
    // cut where the buffer ends.
    Reverb r(room, 0.4, 0);
    for (float& v : b) v += wet * r.process(v);
}

// --- the effects -----------------------------------------------------------

// Aluminium bat: a hard click, then a bright inharmonic ring that dies fast.
Buffer batMetal() {
    Buffer b = silence(0.9);
    Rng rng(11);
    Biquad hp;
    hp.set(Biquad::Type::HighPass, 2500, 0.7);
    // A 6 ms noise burst with a linear fade to zero. The loop has no bounds check and relies on
    // the buffer being longer than the burst.
    for (size_t i = 0; i < size_t(samplesFor(0.006)); ++i)
        b[i] += 1.2f * hp.process(rng.bipolar()) * float(1 - timeOf(i) / 0.006);
    addPartial(b, 0, 190, 0.6f, 0.03);
    // The first two ratios nearly coincide: 1750 and 1757 Hz beat about 7 times a second, which
    // gives the ring its shimmer.
    static const double kRatios[] = {1.0, 1.004, 1.51, 2.33, 3.12, 4.17};
    static const float kAmps[] = {0.5f, 0.4f, 0.45f, 0.35f, 0.22f, 0.15f};
    static const double kDecays[] = {0.28, 0.3, 0.2, 0.14, 0.09, 0.06};
    for (int k = 0; k < 6; ++k) addPartial(b, 0.001, 1750 * kRatios[k], kAmps[k], kDecays[k]);
    addReverb(b, 0.25f, 0.5);
    return b;
}

// The ball landing or slapping into a glove: a short, low, falling thump.
Buffer hit() {
    Buffer b = silence(0.4);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = timeOf(i);
        // The phase is accumulated because the pitch changes at each sample; sin(hz * t) with a
        // moving hz would distort the glide. Pitch falls from 150 Hz towards 55 Hz and is about 90
        // Hz after 0.03 s.
        phase += kTwoPi * (55 + 95 * std::exp(-t / 0.03)) / kSampleRate;
        b[i] += float(std::sin(phase) * std::exp(-t / 0.12));
    }
    Rng rng(12);
    Biquad lp;
    lp.set(Biquad::Type::LowPass, 900, 0.7);
    for (size_t i = 0; i < size_t(samplesFor(0.06)); ++i)
        b[i] += 0.7f * lp.process(rng.bipolar()) * float(std::exp(-timeOf(i) / 0.015));
    return b;
}

// Bat through the air: band-passed noise rising and falling like a pass-by.
Buffer swing() {
    Buffer b = silence(0.36);
    // The centre climbs from 350 to 2450 Hz at the midpoint and back. Raising u to 0.8 puts the
    // loudest moment a little earlier, at about u = 0.42.
    addNoiseSweep(
        b, 0, 0.36, 1.3, [](double u) { return 350 + 2100 * std::pow(std::sin(3.14159 * u), 2); },
        [](double u) { return std::pow(std::sin(3.14159 * std::pow(u, 0.8)), 2); }, 13);
    return b;
}

// The pitch leaving the hand: a shorter, higher whoosh with a soft release.
Buffer throwBall() {
    Buffer b = silence(0.26);
    // The whoosh starts 0.02 s in, just after the soft 320 Hz thump added below, and its level
    // leans towards the first half.
    addNoiseSweep(
        b, 0.02, 0.22, 1.6, [](double u) { return 900 + 2600 * std::sin(3.14159 * u); },
        [](double u) { return std::sin(3.14159 * u) * (1 - 0.5 * u); }, 14);
    addPartial(b, 0, 320, 0.25f, 0.025);
    return b;
}

// A crowd: a bed of filtered noise, many rising "yeah" voices and,
// optionally, applause; swells in and dies away.
Buffer crowd(double seconds, int voices, int claps, double peakAt, uint32_t seed) {
    Buffer b = silence(seconds);
    // One generator feeds the bed, the voices and the claps in turn, so changing the voice count
    // or the draws per voice also changes the claps that follow.
    Rng rng(seed);
    Biquad lp, hp;
    lp.set(Biquad::Type::LowPass, 2600, 0.7);
    hp.set(Biquad::Type::HighPass, 250, 0.7);
    for (size_t i = 0; i < b.size(); ++i) b[i] += 0.35f * hp.process(lp.process(rng.bipolar()));
    for (int v = 0; v < voices; ++v) {
        // Voices enter from the start until 0.3 s after the peak, so the shouting gathers around
        // peakAt.
        const double start = rng.range(0.0f, float(peakAt + 0.3));
        const double len = rng.range(0.4f, 1.3f);
        const double base = rng.range(170.f, 420.f);
        const double f1 = rng.range(600.f, 850.f), f2 = rng.range(1000.f, 1500.f);
        Oscillator saw(Oscillator::Shape::Saw);
        Biquad b1, b2;
        // Two band-passes at random vowel-like formants turn the saw into a voice, with different
        // values for each person.
        b1.set(Biquad::Type::BandPass, f1, 5);
        b2.set(Biquad::Type::BandPass, f2, 6);
        const float amp = rng.range(0.3f, 1.0f);
        const size_t from = size_t(samplesFor(start));
        for (size_t i = 0; i < size_t(samplesFor(len)) && from + i < b.size(); ++i) {
            const double u = timeOf(i) / len;
            // Pitch rises 35% over the first third of the voice and then holds, with a 2% wobble
            // at 6 Hz: a 200 Hz voice climbs to 270 Hz.
            const double hz =
                base * (1 + 0.35 * std::min(1.0, u * 3)) * (1 + 0.02 * std::sin(kTwoPi * 6 * timeOf(i)));
            const float s = saw.next(hz);
            // 3.14159 is slightly below pi, so for u below 1 the sine stays non-negative and the
            // square root is defined.
            const float env = float(std::sin(3.14159 * u) * std::sqrt(std::sin(3.14159 * u)));
            b[from + i] += amp * env * (b1.process(s) + 0.6f * b2.process(s));
        }
    }
    for (int c = 0; c < claps; ++c) {
        // Claps start between 0.1 s and 85% of the length, each a 30 ms noise tick with its own
        // pitch and loudness.
        const size_t from = size_t(samplesFor(rng.range(0.1f, float(seconds * 0.85))));
        Biquad bp;
        bp.set(Biquad::Type::BandPass, rng.range(900.f, 2600.f), 1.2);
        const float amp = rng.range(0.3f, 1.0f);
        for (size_t i = 0; i < size_t(samplesFor(0.03)) && from + i < b.size(); ++i)
            b[from + i] += amp * bp.process(rng.bipolar()) * float(std::exp(-timeOf(i) / 0.008));
    }
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = timeOf(i);
        // One swell shapes the whole mix: it rises to 1 at peakAt, then decays with a time
        // constant of 40% of what remains. For 4.0 s with the peak at 0.6 that is 1.36 s, leaving
        // about 0.08 at the end.
        const double env =
            t < peakAt ? std::pow(t / peakAt, 1.5) : std::exp(-(t - peakAt) / ((seconds - peakAt) * 0.4));
        b[i] *= float(env);
    }
    addReverb(b, 0.4f, 0.7);
    return b;
}

// Two quick notes, the second a fourth higher.
Buffer coin() {
    Buffer b = silence(0.45);
    addBlip(b, 0, 0.07, 987.8, 0.6f);
    addBlip(b, 0.07, 0.3, 1318.5, 0.6f);
    // The blip envelope would hold the second note level, so this imposes a ringing decay from the
    // moment it starts.
    for (size_t i = size_t(samplesFor(0.07)); i < b.size(); ++i)
        b[i] *= float(std::exp(-(timeOf(i) - 0.07) / 0.16));
    return b;
}

// Count-up tick: played every frame or two, so it is tiny and dry.
Buffer countUp() {
    // 45 ms is more than five times the longer decay of 8 ms, so the tick has all but died out
    // when the buffer ends.
    Buffer b = silence(0.045);
    addPartial(b, 0, 2100, 0.8f, 0.008);
    addPartial(b, 0, 4200, 0.3f, 0.005);
    return b;
}

Buffer popup() {
    Buffer b = silence(0.25);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = timeOf(i);
        // The pitch glides from 320 to 880 Hz in 0.12 s and then holds through the release; the
        // quieter second harmonic follows the same phase.
        phase += kTwoPi * (320 + 560 * std::min(1.0, t / 0.12)) / kSampleRate;
        b[i] += float((std::sin(phase) + 0.2 * std::sin(2 * phase)) * adsr(t, 0.12, 0.005, 0.05, 0.8, 0.12));
    }
    return b;
}

// Gem chance: a three-note pick-up into a held major chord and a cymbal.
Buffer chanceFanfare() {
    Buffer b = silence(1.8);
    addBrass(b, 0.0, 0.09, 392.0, 0.5f);
    addBrass(b, 0.11, 0.09, 392.0, 0.5f);
    addBrass(b, 0.22, 0.09, 392.0, 0.5f);
    // The chord runs to about 1.49 s with its release, leaving some 0.3 s of the buffer for the
    // reverb tail.
    for (double hz : {523.25, 659.25, 783.99, 1046.5}) addBrass(b, 0.34, 1.0, hz, 0.35f);
    addCrash(b, 0.34, 0.25f, 0.5, 21);
    addReverb(b, 0.3f, 0.6);
    return b;
}

// Box reveal: a fast bright chime arpeggio.
Buffer chanceReveal() {
    Buffer b = silence(1.1);
    const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};
    // Bells start 0.05 s apart and keep ringing, so the four notes pile up into a chord.
    for (int k = 0; k < 4; ++k) addBell(b, 0.05 * k, notes[k], 0.45f, 0.5);
    addReverb(b, 0.3f, 0.5);
    return b;
}

// Box rattle: a woodblock knock, short enough to repeat every 0.1 s.
Buffer chanceTick() {
    // Shorter than the 0.1 s repeat interval, so successive knocks do not overlap; a reverb tail
    // would be cut off here.
    Buffer b = silence(0.09);
    addPartial(b, 0, 880, 0.8f, 0.018);
    addPartial(b, 0, 1960, 0.35f, 0.01);
    Rng rng(22);
    Biquad bp;
    bp.set(Biquad::Type::BandPass, 2500, 2);
    for (size_t i = 0; i < size_t(samplesFor(0.01)); ++i)
        b[i] += 0.6f * bp.process(rng.bipolar()) * float(1 - timeOf(i) / 0.01);
    return b;
}

// Item in effect: a rising arpeggio over a shimmering sweep.
Buffer itemEffect() {
    Buffer b = silence(1.0);
    const double notes[] = {523.25, 659.25, 783.99, 1046.5, 1318.5, 1568.0, 2093.0};
    for (int k = 0; k < 7; ++k) addBlip(b, 0.06 * k, 0.07, notes[k], 0.35f, 0.25f);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = timeOf(i);
        // The exponential sweep rises two octaves at an even musical rate: 600 Hz at the start,
        // 1200 at 0.3 s and 2400 from 0.6 s on.
        phase += kTwoPi * (600 * std::pow(4.0, std::min(1.0, t / 0.6))) / kSampleRate;
        // The tremolo swings between 0 and 1, pulsing the sweep 18 times a second.
        const double trem = 0.5 + 0.5 * std::sin(kTwoPi * 18 * t);
        b[i] += float(0.25 * std::sin(phase) * trem * adsr(t, 0.6, 0.05, 0.1, 0.8, 0.35));
    }
    addReverb(b, 0.3f, 0.5);
    return b;
}

// Item won: a quick jingle up to a ringing top note.
Buffer itemGet() {
    Buffer b = silence(1.0);
    const double notes[] = {783.99, 1046.5, 1318.5, 1568.0};
    for (int k = 0; k < 4; ++k) addBlip(b, 0.07 * k, 0.06, notes[k], 0.4f, 0.5f);
    // The run steps every 0.07 s, so the bell at 0.28 s lands exactly where a fifth note would;
    // the blip below doubles it for a firmer attack.
    addBell(b, 0.28, 2093.0, 0.5f, 0.6);
    addBlip(b, 0.28, 0.3, 2093.0, 0.25f, 0.5f);
    addReverb(b, 0.25f, 0.5);
    return b;
}

// A click whose pitch drops from 1200 towards 700 Hz within a few hundredths of a second.
Buffer button() {
    Buffer b = silence(0.08);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = timeOf(i);
        phase += kTwoPi * (700 + 500 * std::exp(-t / 0.01)) / kSampleRate;
        b[i] += float(std::sin(phase) * std::exp(-t / 0.018));
    }
    return b;
}

// Two rising notes, each a pulse blip doubled by a sine at the same pitch to soften its edge.
Buffer enter() {
    Buffer b = silence(0.35);
    addBlip(b, 0, 0.06, 1318.5, 0.4f, 0.5f);
    addPartial(b, 0, 1318.5, 0.3f, 0.05);
    addBlip(b, 0.07, 0.16, 1760.0, 0.4f, 0.5f);
    addPartial(b, 0.07, 1760.0, 0.3f, 0.1);
    return b;
}

Buffer jump() {
    Buffer b = silence(0.32);
    Oscillator osc(Oscillator::Shape::Pulse, 0.25f);
    Biquad lp;
    lp.set(Biquad::Type::LowPass, 3000, 0.7);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = timeOf(i);
        // Two octaves up in 0.22 s: 220 Hz at the start, 440 at 0.11 s, 880 at the top.
        const double hz = 220 * std::pow(4.0, std::min(1.0, t / 0.22));
        b[i] += 0.6f * lp.process(osc.next(hz)) * adsr(t, 0.2, 0.005, 0.05, 0.8, 0.1);
    }
    return b;
}

// Formant targets (Hz) of the vowels the calls use.
Phone eyGlide(double s, double p0, double p1) { return vowel(s, 550, 1750, 2600, 380, 2200, 2800, p0, p1); }
Phone ayGlide(double s, double p0, double p1) { return vowel(s, 750, 1250, 2500, 400, 2100, 2700, p0, p1); }

// Common opening of strikeOut and strikeThree, which append their own endings. The first short
// vowel slides up from 5% below p0, so 230 starts at 218.5 and meets the following glide at p0.
std::vector<Phone> strikePhones(double p0, double p1) {
    return {hiss(0.12, 5500, 0.5f),   closure(0.02),
            burst(0.02, 4000, 0.5f),  vowel(0.05, 420, 1250, 1650, 500, 1200, 1700, p0 * 0.95, p0),
            ayGlide(0.22, p0, p1),    closure(0.05),
            burst(0.025, 2200, 0.45f)};
}

// The pitch figures climb from 180 to 245 across the first vowels, then fall to 150, giving the
// call its shouted arc.
Buffer playBall() {
    return speak({burst(0.02, 900, 0.5f), vowel(0.06, 350, 1000, 2600, 400, 1300, 2600, 180, 200),
                  eyGlide(0.26, 200, 230), closure(0.06), burst(0.015, 600, 0.3f),
                  vowel(0.3, 620, 950, 2500, 560, 880, 2450, 245, 205),
                  vowel(0.22, 420, 850, 2500, 380, 800, 2400, 200, 150, 0.7f), closure(0.05)},
                 31);
}

Buffer strikeOut() {
    std::vector<Phone> p = strikePhones(230, 250);
    p.push_back(closure(0.04));
    // The last vowel starts above the 250 reached by the shared opening and drops to 170, so the
    // stress falls on the final word.
    p.push_back(vowel(0.34, 750, 1200, 2500, 450, 850, 2400, 265, 170));
    p.push_back(closure(0.04));
    p.push_back(burst(0.03, 4000, 0.4f));
    return speak(p, 32);
}

// Same contour as the other calls: the pitch climbs to 255 at the last vowel, then falls to 175.
Buffer gameSet() {
    return speak({burst(0.02, 1500, 0.3f), eyGlide(0.24, 210, 240),
                  vowel(0.08, 250, 1100, 2300, 250, 1100, 2300, 240, 240, 0.45f), closure(0.05),
                  hiss(0.14, 5500, 0.5f), vowel(0.26, 580, 1800, 2550, 560, 1750, 2500, 255, 175),
                  closure(0.04), burst(0.03, 4000, 0.4f)},
                 33);
}

Buffer strikeThree() {
    std::vector<Phone> p = strikePhones(220, 240);
    p.push_back(closure(0.06));
    p.push_back(hiss(0.08, 3500, 0.25f));
    p.push_back(vowel(0.05, 420, 1300, 1700, 400, 1500, 2000, 250, 255));
    // The longest vowel carries the final fall, from 260 to 160, after the short one before it has
    // kept the pitch rising.
    p.push_back(vowel(0.38, 300, 2250, 3000, 280, 2300, 3050, 260, 160));
    return speak(p, 34);
}

// Fading comes before normalising so the peak is measured on the samples that are kept. Layers may
// sum beyond 1.0 in the builders, since the level is settled here. The short fades avoid clicks
// where a ringing tail is cut.
NamedSound finish(const char* name, Buffer b, float peak) {
    fadeEdges(b, 0.0005, 0.01);
    normalize(b, peak);
    return {name, std::move(b)};
}

}  // namespace

std::vector<NamedSound> makeSoundEffects() {
    // Peaks sit just under full scale, leaving room for mp3 overshoot; the
    // constant small sounds (clicks, ticks) are set a little lower so they
    // do not poke out of the mix.
    std::vector<NamedSound> s;
    s.push_back(finish("SE_Bat_Metal.mp3", batMetal(), 0.89f));
    s.push_back(finish("SE_Hit.mp3", hit(), 0.89f));
    s.push_back(finish("SE_Swing.mp3", swing(), 0.7f));
    s.push_back(finish("SE_Throw.mp3", throwBall(), 0.6f));
    // The first crowd is a 2.8 s cheer of 45 voices without applause; the second is longer, with
    // 70 voices and 700 claps.
    s.push_back(finish("SE_Crowds1.mp3", crowd(2.8, 45, 0, 0.45, 41), 0.8f));
    s.push_back(finish("SE_Crowds2.mp3", crowd(4.0, 70, 700, 0.6, 42), 0.85f));
    s.push_back(finish("SE_Coin.mp3", coin(), 0.7f));
    s.push_back(finish("SE_countup.mp3", countUp(), 0.5f));
    s.push_back(finish("SE_popup.mp3", popup(), 0.75f));
    s.push_back(finish("SE_sc_chance.mp3", chanceFanfare(), 0.85f));
    s.push_back(finish("SE_sc1.mp3", chanceReveal(), 0.8f));
    s.push_back(finish("SE_sc2.mp3", chanceTick(), 0.7f));
    s.push_back(finish("SE_ITEMef.mp3", itemEffect(), 0.8f));
    s.push_back(finish("SE_ITEMget.mp3", itemGet(), 0.8f));
    s.push_back(finish("SE_Button2.mp3", button(), 0.6f));
    s.push_back(finish("SE_Enter.mp3", enter(), 0.7f));
    s.push_back(finish("SE_Jump.mp3", jump(), 0.7f));
    s.push_back(finish("SE_PlayBall1.mp3", playBall(), 0.89f));
    s.push_back(finish("SE_StrikeGameSet1.mp3", strikeOut(), 0.89f));
    s.push_back(finish("SE_StrikeGameSet2.mp3", gameSet(), 0.89f));
    s.push_back(finish("SE_StrikeGameSet3.mp3", strikeThree(), 0.89f));
    return s;
}

}  // namespace assetgen
