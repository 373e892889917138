/*
 * Synthesises the three background loops from note and chord strings written in the code. Each
 * theme parses its strings, renders notes and drum hits into mono buffers with the instrument
 * functions, and mixes them into a Song at sixteenth-note positions. Only when everything is mixed
 * may the theme add reverb, and finish comes last because it moves the sample buffers out. Each
 * theme seeds its own Rng, so changing the drums of one leaves the noise in the others alone.
 */
#include "Music.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace assetgen {

namespace {

constexpr double kTwoPi = 6.28318530717958647692;
constexpr int kStepsPerBar = 16;  // sixteenth notes in 4/4

// Lengths stay in whole sixteenths until a note is rendered, so a tune's total can be compared
// exactly with the loop length.
struct Note {
    int midi;   // -1 for a rest
    int steps;  // length in sixteenths
};

// "E5:2 G5:2 r:4": note name with octave (or r) and its length in sixteenths.
std::vector<Note> parseNotes(const std::string& text) {
    // Indexed by letter minus 'A', giving semitones above C. Octave numbers change at C, which is
    // why A and B have the largest values.
    static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    std::vector<Note> notes;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        const size_t colon = token.find(':');
        const int steps = std::stoi(token.substr(colon + 1));
        const std::string name = token.substr(0, colon);
        if (name == "r") {
            notes.push_back({-1, steps});
            continue;
        }
        // Only capitals A to G are valid here, because the letter indexes the table unchecked.
        int semitone = kSemitone[name[0] - 'A'];
        size_t pos = 1;
        // Case matters: a capital B is the note, a lowercase b after the letter is a flat.
        if (name[pos] == '#')
            ++semitone, ++pos;
        else if (name[pos] == 'b')
            --semitone, ++pos;
        const int octave = std::stoi(name.substr(pos));
        // Octave -1 starts at 0, so A4 is 12 * 5 + 9 = 69 and G#5 is 12 * 6 + 8 = 80.
        notes.push_back({12 * (octave + 1) + semitone, steps});
    }
    return notes;
}

// "Am" -> root 57 (A3) and a minor triad; roots sit in octave 3.
std::vector<int> chordNotes(const std::string& symbol) {
    static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};
    int root = 48 + kSemitone[symbol[0] - 'A'];
    size_t pos = 1;
    if (pos < symbol.size() && symbol[pos] == '#')
        ++root, ++pos;
    else if (pos < symbol.size() && symbol[pos] == 'b')
        --root, ++pos;
    // Only an m right after the root and accidental is recognised; anything else gives a major
    // triad.
    const bool minor = pos < symbol.size() && symbol[pos] == 'm';
    // The third is 3 or 4 semitones up and the fifth 7. E gives 52, 56, 59, where 56 is the G#
    // that the in-game tune leans on.
    return {root, root + (minor ? 3 : 4), root + 7};
}

// Used for chord lists with one symbol per bar. The themes index the result by bar without a
// check, so the list needs at least as many words as the song has bars.
std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// A loop of fixed length; anything that rings past the end wraps to the
// start, so the loop point is seamless.
class Song {
public:
    // A beat is four steps, so at 144 BPM a step lasts 60 / 144 / 4 = 0.104 s, and 16 bars of 16
    // steps come to 26.7 s. Both channels are allocated at full length up front, since voices are
    // added in place.
    Song(double bpm, int bars) : stepSeconds_(60.0 / bpm / 4.0), bars_(bars) {
        length_ = size_t(std::lround(bars * kStepsPerBar * stepSeconds_ * kSampleRate));
        left_.assign(length_, 0.f);
        right_.assign(length_, 0.f);
    }

    double stepSeconds() const { return stepSeconds_; }
    int bars() const { return bars_; }
    // Rounds from the start of the song each time instead of adding up rounded steps, so a
    // position is never more than half a sample off, however late in the loop it falls.
    size_t stepStart(int step) const { return size_t(std::lround(step * stepSeconds_ * kSampleRate)); }

    // Pan runs from -1 (left) to 1 (right) and must stay in that range for the square roots. The
    // squared gains add up to gain squared, so loudness holds as a voice moves; at centre each
    // side gets about 0.71 of gain. Nothing is clipped here, as finish handles the level.
    void add(const Buffer& voice, int step, float gain, float pan) {
        const float gl = gain * std::sqrt(0.5f * (1 - pan)), gr = gain * std::sqrt(0.5f * (1 + pan));
        const size_t start = stepStart(step) % length_;
        for (size_t i = 0; i < voice.size(); ++i) {
            // The modulo applies to each sample, so a tail from the last bar sounds over the
            // first, even if it is longer than the loop.
            const size_t j = (start + i) % length_;
            left_[j] += voice[i] * gl;
            right_[j] += voice[i] * gr;
        }
    }

    // Reverb over the loop played twice; keeping the second pass means the
    // tail of the end is already sounding at the start.
    void addReverb(float wet) {
        // Both reverbs get the same mono sum and differ only in the last argument, so any
        // difference between the left and right tails comes from it.
        Reverb rl(0.6, 0.35, 0), rr(0.6, 0.35, 23);
        Buffer outL(length_), outR(length_);
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < length_; ++i) {
                const float mono = 0.5f * (left_[i] + right_[i]);
                // The second pass overwrites the first, which served only to fill the reverbs'
                // state. Do not reset them between passes, or the start would lose the tail of the
                // end.
                outL[i] = rl.process(mono);
                outR[i] = rr.process(mono);
            }
        // The wet signal is mixed in after both passes; adding it inside the loop would feed the
        // first pass's reverb into the second.
        for (size_t i = 0; i < length_; ++i) {
            left_[i] += wet * outL[i];
            right_[i] += wet * outR[i];
        }
    }

    // Call this last and once: the channels are moved into the track, so the Song has no samples
    // left to add to.
    StereoTrack finish(const char* name) {
        // Gentle saturation tames drum peaks before normalising.
        normalize(left_, right_, 1.0f);
        // With this curve a sample at 1 becomes 0.86 and one at 0.5 becomes 0.57, so quiet parts
        // gain on the peaks. The curve changes the peak level, hence the second normalise after
        // it.
        for (float& v : left_) v = std::tanh(1.3f * v);
        for (float& v : right_) v = std::tanh(1.3f * v);
        normalize(left_, right_, 0.84f);
        return {name, std::move(left_), std::move(right_)};
    }

private:
    double stepSeconds_;
    int bars_;
    size_t length_ = 0;
    Buffer left_, right_;
};

double timeOf(size_t i) { return double(i) / kSampleRate; }

// --- instruments: each renders one note, tail included -----------------

Buffer lead(double hz, double seconds, float width, double vibratoDepth) {
    // The extra 0.12 s leaves room for the 0.09 s release passed to adsr. The other pitched voices
    // pad their buffers the same way, so a longer release needs a longer buffer.
    Buffer b(size_t(samplesFor(seconds + 0.12)));
    Oscillator a(Oscillator::Shape::Pulse, width), c(Oscillator::Shape::Pulse, width);
    c.setPhase(0.5);
    Biquad lp;
    lp.set(Biquad::Type::LowPass, 4200, 0.8);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = timeOf(i);
        // Vibrato fades in over the first quarter second, so short notes stay steady and held ones
        // start to sing.
        const double vib = 1 + vibratoDepth * std::min(1.0, t / 0.25) * std::sin(kTwoPi * 5.8 * t);
        // The second pulse runs 0.3% sharp, so the two drift against each other and thicken the
        // tone: at 440 Hz they beat about 1.3 times a second.
        const float s = 0.6f * a.next(hz * vib) + 0.4f * c.next(hz * vib * 1.003);
        b[i] = lp.process(s) * adsr(t, seconds, 0.006, 0.08, 0.7, 0.09);
    }
    return b;
}

Buffer brass(double hz, double seconds) {
    Buffer b(size_t(samplesFor(seconds + 0.18)));
    Oscillator a(Oscillator::Shape::Saw), c(Oscillator::Shape::Saw);
    c.setPhase(0.3);
    Biquad lp;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = timeOf(i);
        // The cutoff is refreshed every 32 samples, starting at sample 0 so the filter is set
        // before use. It climbs to about 4400 Hz in 40 ms and then sinks back towards 900, giving
        // the note its bright attack.
        if (i % 32 == 0)
            lp.set(Biquad::Type::LowPass, 900 + 3800 * std::min(1.0, t / 0.04) * std::exp(-t / 0.5), 0.9);
        const double vib = 1 + 0.005 * std::min(1.0, t / 0.3) * std::sin(kTwoPi * 5.5 * t);
        const float s = 0.5f * (a.next(hz * vib) + c.next(hz * vib * 1.005));
        b[i] = lp.process(s) * adsr(t, seconds, 0.025, 0.12, 0.75, 0.16);
    }
    return b;
}

Buffer bass(double hz, double seconds, double brightness) {
    Buffer b(size_t(samplesFor(seconds + 0.05)));
    Oscillator saw(Oscillator::Shape::Saw), sub(Oscillator::Shape::Sine);
    Biquad lp;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = timeOf(i);
        // Brightness is how far the cutoff starts above 220 Hz. At 900 it opens at 1120 Hz and is
        // down to about 550 after 80 ms, which makes the pluck.
        if (i % 32 == 0) lp.set(Biquad::Type::LowPass, 220 + brightness * std::exp(-t / 0.08), 1.1);
        // The sine goes around the filter, so the fundamental stays firm after the saw has been
        // darkened.
        const float s = 0.55f * lp.process(saw.next(hz)) + 0.5f * sub.next(hz);
        b[i] = s * adsr(t, seconds, 0.004, 0.1, 0.75, 0.04);
    }
    return b;
}

// Renders a whole chord into one buffer, which must start at zero because each note is added to
// it. Each note has its own filter and start phases, so the saws do not all begin in step. The
// 0.33 scale suits three notes; a bigger chord would come out louder.
Buffer pad(const std::vector<int>& midis, double seconds, double attack, double cutoff) {
    Buffer b(size_t(samplesFor(seconds + 0.2)), 0.f);
    for (size_t n = 0; n < midis.size(); ++n) {
        const double hz = midiToHz(midis[n]);
        Oscillator a(Oscillator::Shape::Saw), c(Oscillator::Shape::Saw);
        a.setPhase(0.13 * double(n));
        c.setPhase(0.61 + 0.07 * double(n));
        Biquad lp;
        lp.set(Biquad::Type::LowPass, cutoff, 0.7);
        for (size_t i = 0; i < b.size(); ++i) {
            const float s = 0.5f * (a.next(hz * 0.997) + c.next(hz * 1.003));
            b[i] += 0.33f * lp.process(s) * adsr(timeOf(i), seconds, attack, 0.2, 0.8, 0.2);
        }
    }
    return b;
}

Buffer kick() {
    Buffer b(size_t(samplesFor(0.32)));
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = timeOf(i);
        // The pitch falls from 155 Hz towards 45 Hz, so phase is accumulated sample by sample;
        // computing sin(2 * pi * f * t) with a changing f would bend the pitch wrongly.
        phase += kTwoPi * (45 + 110 * std::exp(-t / 0.035)) / kSampleRate;
        // The second term is a click that fades from 0.5 to 0 within the first 3 ms.
        b[i] = float(std::sin(phase) * std::exp(-t / 0.16) + (t < 0.003 ? 0.5 * (1 - t / 0.003) : 0));
    }
    return b;
}

// The generator is taken by reference, so successive hits use fresh noise and do not sound like
// one repeated sample. The body is a 190 Hz tone that dies faster than the filtered noise on top.
Buffer snare(Rng& rng) {
    Buffer b(size_t(samplesFor(0.22)));
    Biquad bp, hp;
    bp.set(Biquad::Type::BandPass, 1900, 0.8);
    hp.set(Biquad::Type::HighPass, 700, 0.7);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = timeOf(i);
        const float tone = float(std::sin(kTwoPi * 190 * t) * std::exp(-t / 0.05));
        const float noise = hp.process(bp.process(rng.bipolar()) * 2.5f) * float(std::exp(-t / 0.07));
        b[i] = 0.5f * tone + 0.9f * noise;
    }
    return b;
}

Buffer hat(Rng& rng, double decay) {
    // Five decay times bring the level down to e^-5, under 1%, so the cut at the end is not heard
    // as a click.
    Buffer b(size_t(samplesFor(decay * 5)));
    Biquad hp;
    hp.set(Biquad::Type::HighPass, 7500, 0.7);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = hp.process(rng.bipolar()) * float(std::exp(-timeOf(i) / decay));
    return b;
}

Buffer crash(Rng& rng) {
    // At 1.8 s this outlasts a bar at the title and in-game tempos, so it rings on into the next
    // bar.
    Buffer b(size_t(samplesFor(1.8)));
    Biquad hp;
    hp.set(Biquad::Type::HighPass, 4000, 0.7);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = hp.process(rng.bipolar()) * float(std::exp(-timeOf(i) / 0.45));
    return b;
}

// Timpani-like tom for the fanfare.
Buffer tom(double hz) {
    Buffer b(size_t(samplesFor(0.5)));
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = timeOf(i);
        // The pitch starts 30% sharp and settles within a few hundredths of a second. The overtone
        // is derived from the same phase, so it follows the glide.
        phase += kTwoPi * hz * (1 + 0.3 * std::exp(-t / 0.02)) / kSampleRate;
        b[i] = float((std::sin(phase) + 0.3 * std::sin(1.5 * phase)) * std::exp(-t / 0.18));
    }
    return b;
}

// --- arranging helpers ------------------------------------------------------

// A tune must fill the loop exactly, or the repeat would stumble.
void addMelody(Song& song, const std::string& text, float gain, float pan,
               Buffer (*voice)(double hz, double seconds)) {
    int step = 0;
    for (const Note& n : parseNotes(text)) {
        // A rest only moves the step on. Notes are held for 92% of their length, which separates
        // repeated notes while the release still overlaps the next one.
        if (n.midi >= 0)
            song.add(voice(midiToHz(n.midi), n.steps * song.stepSeconds() * 0.92), step, gain, pan);
        step += n.steps;
    }
    // A 16-bar song needs exactly 256 steps. A miscounted tune stops the tool instead of producing
    // a loop that limps.
    if (step != song.bars() * kStepsPerBar) {
        std::fprintf(stderr, "melody is %d steps, loop is %d\n", step, song.bars() * kStepsPerBar);
        std::abort();
    }
}

// x = hit, X = accented hit, anything else = rest; one character per step.
template <typename Make>
void addPattern(Song& song, const std::string& pattern, int bar, float gain, float pan, Make make) {
    // The position in the string is the step in the bar, so 16 characters fill one bar and more
    // would spill into the next. make is called for each hit, which gives every snare or hat its
    // own noise. With gain 0.8, "X.......X.x....." plays steps 0 and 8 at 0.8 and step 10 at 0.52.
    for (size_t s = 0; s < pattern.size(); ++s) {
        if (pattern[s] == 'x' || pattern[s] == 'X')
            song.add(make(), bar * kStepsPerBar + int(s), gain * (pattern[s] == 'X' ? 1.0f : 0.65f), pan);
    }
}

// addMelody takes a plain function of pitch and length, so these wrappers fix the remaining voice
// settings for each tune.
Buffer titleLead(double hz, double s) { return lead(hz, s, 0.25f, 0.006); }
Buffer gameLead(double hz, double s) { return lead(hz, s, 0.5f, 0.004); }
Buffer fanfareLead(double hz, double s) { return brass(hz, s); }

// Title: bright and bouncy, C major at 144 BPM. A bouncing octave bass,
// off-beat chord stabs and a singable pulse-wave tune. 16 bars, 26.7 s.
StereoTrack titleTheme() {
    Song song(144, 16);
    const auto chords = splitWords("C G Am F C G F G F G Em Am F G C G");
    addMelody(song,
              "E5:2 G5:2 C6:4 B5:2 A5:2 G5:4  D5:2 G5:2 B5:4 A5:2 G5:2 D5:4 "
              "C5:2 E5:2 A5:4 G5:2 E5:2 C5:2 E5:2  F5:4 A5:4 G5:2 F5:2 E5:2 D5:2 "
              "E5:2 G5:2 C6:4 D6:2 C6:2 B5:2 G5:2  B5:4 D6:4 C6:2 B5:2 A5:2 B5:2 "
              "A5:2 C6:2 F6:4 E6:2 D6:2 C6:2 A5:2  B5:4 G5:2 A5:2 B5:2 D6:2 r:4 "
              "A5:6 G5:2 F5:4 A5:4  B5:6 A5:2 G5:4 B5:4 "
              "G5:2 B5:2 E6:4 D6:2 B5:2 G5:4  A5:2 C6:2 E6:4 D6:2 C6:2 A5:4 "
              "F5:2 A5:2 C6:2 F6:2 E6:4 C6:4  D6:2 B5:2 G5:2 B5:2 D6:4 F6:4 "
              "E6:4 C6:4 G5:2 E5:2 G5:2 C6:2  B5:2 A5:2 G5:2 F5:2 E5:2 F5:2 G5:4",
              0.34f, 0.1f, titleLead);
    // Snare, hat and crash draw from this one generator in turn, so adding or reordering hits
    // changes the noise of the later ones.
    Rng rng(101);
    for (int bar = 0; bar < song.bars(); ++bar) {
        const std::vector<int> chord = chordNotes(chords[size_t(bar)]);
        // The bass root lies an octave below the chord; the loop doubles its frequency on odd
        // eighths to make the octave bounce.
        const double root = midiToHz(chord[0] - 12);
        for (int e = 0; e < 8; ++e)
            song.add(bass(e % 2 ? root * 2 : root, song.stepSeconds() * 1.8, 900), bar * 16 + e * 2, 0.5f,
                     0.f);
        std::vector<int> voicing = {chord[0] + 12, chord[1] + 12, chord[2] + 12};
        for (int s : {2, 6, 10, 14})
            song.add(pad(voicing, song.stepSeconds() * 1.2, 0.005, 3000), bar * 16 + s, 0.3f, -0.25f);
        addPattern(song, "X.......X.x.....", bar, 0.8f, 0.f, kick);
        addPattern(song, "....X.......X...", bar, 0.5f, 0.05f, [&] { return snare(rng); });
        addPattern(song, "x.X.x.X.x.X.x.X.", bar, 0.16f, 0.3f, [&] { return hat(rng, 0.03); });
        if (bar % 8 == 0) song.add(crash(rng), bar * 16, 0.22f, -0.3f);
    }
    // This must follow the last add, since a voice mixed in later would stay dry.
    song.addReverb(0.22f);
    return song.finish("BGM_Title.mp3");
}

// In-game: driving and tense, A minor at 160 BPM. Four-on-the-floor kick,
// sixteenth hats, a galloping bass and a syncopated riff over a dark pad.
// 16 bars, 24 s.
StereoTrack inGameTheme() {
    Song song(160, 16);
    const auto chords = splitWords("Am Am F G Am Am F E Dm E Am F Dm E F E");
    addMelody(song,
              "A4:3 A4:3 C5:2 E5:3 D5:3 C5:2  B4:3 C5:3 B4:2 A4:4 E4:4 "
              "F4:3 A4:3 C5:2 F5:3 E5:3 C5:2  D5:3 B4:3 G4:2 B4:4 D5:4 "
              "A5:3 A5:3 G5:2 E5:3 D5:3 C5:2  D5:3 E5:3 C5:2 A4:4 r:4 "
              "C5:2 D5:2 E5:2 F5:2 A5:4 G5:4  G#5:4 E5:4 B4:4 G#4:4 "
              "F5:3 E5:3 D5:2 A4:4 D5:4  E5:3 D5:3 C5:2 B4:4 G#4:4 "
              "A4:2 C5:2 E5:2 A5:2 G5:2 E5:2 C5:2 E5:2  F5:4 E5:2 D5:2 C5:4 A4:4 "
              "D5:2 F5:2 A5:4 G5:2 F5:2 E5:2 D5:2  E5:2 G#5:2 B5:4 A5:2 G#5:2 E5:4 "
              "A5:4 G5:4 F5:4 E5:4  B4:2 C5:2 D5:2 E5:2 G#5:4 B5:4",
              0.3f, -0.1f, gameLead);
    Rng rng(202);
    for (int bar = 0; bar < song.bars(); ++bar) {
        std::vector<int> chord = chordNotes(chords[size_t(bar)]);
        // In the gallop below, s % 4 == 3 picks the last sixteenth of each beat (3, 7, 11, 15) and
        // raises it an octave.
        const double root = midiToHz(chord[0] - 12);
        // Gallop: eighth, two sixteenths, repeated.
        for (int s : {0, 2, 3, 4, 6, 7, 8, 10, 11, 12, 14, 15})
            song.add(bass(root * (s % 4 == 3 ? 2 : 1), song.stepSeconds() * 0.9, 1400), bar * 16 + s, 0.45f,
                     0.f);
        // Pads are laid in pairs of bars. If both bars share a chord, as in bars 0 and 1 (Am Am),
        // one 31-step pad holds across the bar line without a new attack; otherwise, as with F G,
        // each bar gets its own 15-step pad. Looking one bar ahead stays in range only while the
        // bar count is even.
        if (bar % 2 == 0) {
            const std::string& next = chords[size_t(bar + 1)];
            std::vector<int> voicing = chord;
            if (next == chords[size_t(bar)]) {
                song.add(pad(voicing, song.stepSeconds() * 31, 0.12, 1600), bar * 16, 0.28f, 0.3f);
            } else {
                song.add(pad(voicing, song.stepSeconds() * 15, 0.08, 1600), bar * 16, 0.28f, 0.3f);
                song.add(pad(chordNotes(next), song.stepSeconds() * 15, 0.08, 1600), bar * 16 + 16, 0.28f,
                         0.3f);
            }
        }
        // Each fourth bar adds a kick on step 14, and each eighth ends in a four-step snare roll,
        // marking the ends of phrases.
        addPattern(song, bar % 4 == 3 ? "X...X...X...X.x." : "X...X...X...X...", bar, 0.85f, 0.f, kick);
        addPattern(song, bar % 8 == 7 ? "....X.......XxXX" : "....X.......X...", bar, 0.5f, -0.05f,
                   [&] { return snare(rng); });
        addPattern(song, "xxXxxxXxxxXxxxXx", bar, 0.12f, 0.35f, [&] { return hat(rng, 0.02); });
        if (bar % 8 == 0) song.add(crash(rng), bar * 16, 0.2f, 0.3f);
    }
    song.addReverb(0.15f);
    return song.finish("BGM_InGame2.mp3");
}

// Result: a celebratory fanfare, C major at 120 BPM. Brass lead with
// triplet-like pick-ups, held brass chords, a tuba bass, march snare and
// timpani. 12 bars, 24 s.
StereoTrack resultTheme() {
    Song song(120, 12);
    const auto chords = splitWords("C F G C Am F G G F G C C");
    addMelody(song,
              "G4:2 G4:1 G4:1 C5:8 E5:4  F5:4 E5:2 D5:2 C5:4 A4:4 "
              "B4:2 B4:1 B4:1 D5:6 G5:6  E5:4 D5:2 E5:2 C5:8 "
              "C5:2 C5:1 C5:1 E5:4 A5:8  A5:4 G5:2 F5:2 C6:8 "
              "B5:4 A5:2 G5:2 D5:4 G5:4  F5:4 E5:4 D5:4 G4:2 G4:2 "
              "A5:4 C6:4 F6:4 E6:2 D6:2  D6:4 B5:4 G5:4 A5:2 B5:2 "
              "C6:12 G5:2 E5:2  C5:4 E5:4 G5:6 r:2",
              0.36f, 0.f, fanfareLead);
    Rng rng(303);
    for (int bar = 0; bar < song.bars(); ++bar) {
        std::vector<int> chord = chordNotes(chords[size_t(bar)]);
        const double root = midiToHz(chord[0] - 12);
        song.add(bass(root, song.stepSeconds() * 7, 500), bar * 16, 0.55f, 0.f);
        // Multiplying by 1.5 gives the fifth above the root, so the tuba line alternates root and
        // fifth every half bar.
        song.add(bass(root * 1.5, song.stepSeconds() * 7, 500), bar * 16 + 8, 0.45f, 0.f);
        std::vector<int> voicing = {chord[0] + 12, chord[1] + 12, chord[2] + 12};
        song.add(pad(voicing, song.stepSeconds() * 15, 0.04, 2600), bar * 16, 0.3f, -0.3f);
        addPattern(song, "X.......X.......", bar, 0.7f, 0.f, kick);
        addPattern(song, bar % 4 == 3 ? "....X.......XxXX" : "....X..x....X..x", bar, 0.45f, 0.1f,
                   [&] { return snare(rng); });
        addPattern(song, "x...x...x...x...", bar, 0.12f, 0.35f, [&] { return hat(rng, 0.05); });
        if (bar % 4 == 0) {
            song.add(crash(rng), bar * 16, 0.25f, -0.2f);
            song.add(tom(midiToHz(chord[0] - 12)), bar * 16, 0.5f, 0.f);
        }
        // Four drum strokes lead from each fourth bar into the next. The pitch depends on the
        // coming chord: bars 3 and 7 lead to Am and F and use 38, while bar 11 wraps to the
        // opening C and uses 43. The modulo keeps that last lookup inside the list and ties the
        // end to the start.
        if (bar % 4 == 3) {
            for (int s : {12, 13, 14, 15})
                song.add(tom(midiToHz(chords[size_t((bar + 1) % song.bars())] == "C" ? 43 : 38)),
                         bar * 16 + s, 0.3f, 0.f);
        }
    }
    song.addReverb(0.25f);
    return song.finish("BGM_Result.mp3");
}

}  // namespace

std::vector<StereoTrack> makeMusic() {
    std::vector<StereoTrack> tracks;
    tracks.push_back(titleTheme());
    tracks.push_back(inGameTheme());
    tracks.push_back(resultTheme());
    return tracks;
}

}  // namespace assetgen
