// SoundSynth: a small additive synthesiser. Notes, sweeps and noise bursts are added into a buffer;
// looping sounds add their tails round the end of the buffer into its start, so the loop point is
// seamless.
//
// Index of this file:
// - Building blocks
// - Notes and noise
// - Instruments
// - The effects, by name
// - Music
// - Finishing
// - Rendering a clip
#include "SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

namespace synth {

namespace {

// ==== Building blocks ====

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

uint32_t Hash(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// Deterministic random numbers, so a rebuild writes the same files.
class Rng {
public:
    explicit Rng(uint32_t seed) : state_(seed ? seed : 1u) {}
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    double Uniform() { return static_cast<double>(Next() >> 8) / 16777216.0; } // [0, 1)
    double Signed() { return Uniform() * 2 - 1; }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }

private:
    uint32_t state_;
};

double Midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

enum class Wave { Sine, Triangle, Square, Saw, Bell };

// Attack, decay, sustain level and release, in seconds; the release follows the note's length.
struct Env {
    double a = 0.005, d = 0.05, s = 0.7, r = 0.05;
    double At(double t, double length) const {
        if (t < 0) return 0;
        if (t < length) return Level(t);
        const double into = t - length;
        return into >= r ? 0 : Level(length) * (1 - into / r);
    }
    double Level(double t) const {
        if (t < a) return t / a;
        if (t < a + d) return 1 - (1 - s) * (t - a) / d;
        return s;
    }
    double Tail() const { return r; }
};

class Buffer {
public:
    Buffer(size_t samples, int rate, bool wrap) : s(samples, 0.0f), rate_(rate), wrap_(wrap) {}

    std::vector<float> s;

    int rate() const { return rate_; }
    bool wraps() const { return wrap_; }
    double seconds() const { return static_cast<double>(s.size()) / rate_; }

    void Add(long long i, double v) {
        const auto n = static_cast<long long>(s.size());
        if (n == 0) return;
        if (wrap_)
            i = ((i % n) + n) % n;
        else if (i < 0 || i >= n)
            return;
        s[static_cast<size_t>(i)] += static_cast<float>(v);
    }
    long long Index(double seconds) const { return std::llround(seconds * rate_); }
    // How many samples a sound of this length covers: clipped at the end unless the buffer wraps.
    long long Span(double start, double length) const {
        long long count = Index(length);
        if (!wrap_) count = std::min(count, static_cast<long long>(s.size()) - Index(start));
        return std::max(0LL, std::min(count, static_cast<long long>(s.size())));
    }

private:
    int rate_;
    bool wrap_;
};

// One cycle of a wave at phase p (cycles). Square and saw are summed from their harmonics up to
// what the sample rate can carry, so they sound round instead of buzzing with aliases.
double WaveAt(Wave w, double p, double freq, int rate) {
    switch (w) {
    case Wave::Sine:
        return std::sin(kTwoPi * p);
    case Wave::Triangle: {
        const double f = p - std::floor(p);
        return 4 * std::fabs(f - 0.5) - 1;
    }
    case Wave::Bell:
        return 0.75 * std::sin(kTwoPi * p) + 0.25 * std::sin(kTwoPi * p * 2.76);
    case Wave::Square:
    case Wave::Saw: {
        const int top = std::clamp(static_cast<int>(rate / 2.5 / std::max(freq, 1.0)), 1, 9);
        double v = 0;
        for (int k = 1; k <= top; ++k) {
            if (w == Wave::Square && k % 2 == 0) continue;
            v += std::sin(kTwoPi * p * k) / k;
        }
        return w == Wave::Square ? v * 0.9 : v * 0.6;
    }
    }
    return 0;
}

// ==== Notes and noise ====

struct Note {
    double start = 0, length = 0.2;
    double freq = 440, freqEnd = 0; // freqEnd > 0: a glide over the note's length
    Wave wave = Wave::Sine;
    double amp = 0.3;
    Env env;
    double vibrato = 0, vibratoRate = 5.5; // depth in semitones
    double decay = 0;                      // extra exponential fade per second (bells, plucks)
};

void Play(Buffer& b, const Note& n) {
    const long long first = b.Index(n.start);
    const long long count = b.Span(n.start, n.length + n.env.Tail());
    double phase = 0;
    for (long long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / b.rate();
        double f = n.freq;
        if (n.freqEnd > 0) f = n.freq + (n.freqEnd - n.freq) * std::min(1.0, t / std::max(n.length, 1e-6));
        if (n.vibrato > 0) f *= std::pow(2.0, n.vibrato * std::sin(kTwoPi * n.vibratoRate * t) / 12.0);
        phase += f / b.rate();
        double v = WaveAt(n.wave, phase, f, b.rate()) * n.env.At(t, n.length) * n.amp;
        if (n.decay > 0) v *= std::exp(-n.decay * t);
        b.Add(first + i, v);
    }
}

// Filtered noise: the low-pass cut-off may sweep; `high` keeps only what the low-pass removes.
struct Noise {
    double start = 0, length = 0.1;
    double amp = 0.3;
    Env env;
    double cutoff = 4000, cutoffEnd = 0;
    bool high = false;
    double decay = 0;
};

void Play(Buffer& b, const Noise& n, Rng& rng) {
    const long long first = b.Index(n.start);
    const long long count = b.Span(n.start, n.length + n.env.Tail());
    std::vector<double> x(static_cast<size_t>(count));
    for (double& v : x)
        v = rng.Signed();
    double low = 0;
    // A bed of noise over a whole looping sound is filtered round the loop, starting from the state
    // its end leaves, so the loop point does not click.
    if (b.wraps() && count >= static_cast<long long>(b.s.size()) && n.cutoffEnd <= 0) {
        const double a = 1 - std::exp(-kTwoPi * n.cutoff / b.rate());
        for (double v : x)
            low += a * (v - low);
    }
    for (long long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / b.rate();
        double fc = n.cutoff;
        if (n.cutoffEnd > 0)
            fc = n.cutoff + (n.cutoffEnd - n.cutoff) * std::min(1.0, t / std::max(n.length, 1e-6));
        const double a = 1 - std::exp(-kTwoPi * fc / b.rate());
        const double in = x[static_cast<size_t>(i)];
        low += a * (in - low);
        double v = (n.high ? in - low : low) * n.env.At(t, n.length) * n.amp;
        if (n.decay > 0) v *= std::exp(-n.decay * t);
        b.Add(first + i, v);
    }
}

// ==== Instruments ====

Env Pluck(double r = 0.05) {
    return Env{0.003, 0.08, 0.5, r};
}
Env Hit() {
    return Env{0.001, 0.0, 1.0, 0.01};
}

void Kick(Buffer& b, double at, double amp) {
    Note n;
    n.start = at;
    n.length = 0.16;
    n.freq = 120;
    n.freqEnd = 42;
    n.amp = amp;
    n.env = Env{0.002, 0.05, 0.6, 0.08};
    n.decay = 10;
    Play(b, n);
}

void Snare(Buffer& b, double at, double amp, Rng& rng) {
    Noise n;
    n.start = at;
    n.length = 0.12;
    n.amp = amp;
    n.cutoff = 5000;
    n.env = Env{0.001, 0.03, 0.4, 0.06};
    n.decay = 18;
    Play(b, n, rng);
    Note body;
    body.start = at;
    body.length = 0.06;
    body.freq = 190;
    body.freqEnd = 150;
    body.amp = amp * 0.5;
    body.env = Pluck(0.04);
    Play(b, body);
}

void Hat(Buffer& b, double at, double amp, Rng& rng) {
    Noise n;
    n.start = at;
    n.length = 0.03;
    n.amp = amp;
    n.cutoff = 6000;
    n.high = true;
    n.env = Env{0.001, 0.01, 0.5, 0.02};
    Play(b, n, rng);
}

void Click(Buffer& b, double at, double freq, double amp, Rng& rng) {
    Note n;
    n.start = at;
    n.length = 0.012;
    n.freq = freq;
    n.amp = amp;
    n.env = Env{0.0005, 0.006, 0.3, 0.01};
    Play(b, n);
    Noise k;
    k.start = at;
    k.length = 0.006;
    k.amp = amp * 0.6;
    k.cutoff = 7000;
    k.high = true;
    k.env = Hit();
    Play(b, k, rng);
}

void Chime(Buffer& b, double at, double freq, double length, double amp) {
    Note n;
    n.start = at;
    n.length = length;
    n.freq = freq;
    n.wave = Wave::Bell;
    n.amp = amp;
    n.env = Env{0.003, 0.1, 0.6, 0.25};
    n.decay = 3;
    Play(b, n);
}

// ==== The effects, by name ====

using Recipe = std::function<void(Buffer&, Rng&)>;

const std::map<std::string, Recipe>& Effects() {
    static const std::map<std::string, Recipe> recipes = {
        {"buttonClick",
         [](Buffer& b, Rng& rng) {
             Note n{0, 0.045, 1400, 0, Wave::Sine, 0.6, Env{0.002, 0.03, 0.2, 0.03}};
             Play(b, n);
             Play(b, Note{0, 0.03, 2800, 0, Wave::Sine, 0.2, Env{0.001, 0.02, 0.1, 0.02}});
             Click(b, 0, 3000, 0.3, rng);
         }},
        {"warningSounds",
         [](Buffer& b, Rng&) {
             // A two-tone alarm for the whole clip.
             for (int i = 0; i * 0.15 < b.seconds() - 0.05; ++i)
                 Play(b, Note{i * 0.15, 0.12, i % 2 ? 660.0 : 880.0, 0, Wave::Square, 0.35,
                              Env{0.005, 0.02, 0.8, 0.02}});
         }},
        {"engineStart",
         [](Buffer& b, Rng& rng) {
             // The starter cranks, then the engine catches and settles to an idle.
             for (int i = 0; i < 6; ++i) {
                 Play(b, Noise{i * 0.09, 0.06, 0.35, Env{0.005, 0.02, 0.6, 0.02}, 700}, rng);
                 Play(b, Note{i * 0.09, 0.06, 70, 0, Wave::Saw, 0.25, Env{0.005, 0.02, 0.6, 0.02}});
             }
             const double start = 0.55, length = b.seconds() - start - 0.2;
             Note catchUp{start, 0.35, 38, 95, Wave::Saw, 0.45, Env{0.02, 0.1, 0.9, 0.1}};
             Play(b, catchUp);
             Note idle{start + 0.35, length - 0.35, 95, 55, Wave::Saw, 0.4, Env{0.02, 0.2, 0.8, 0.2}, 0.6, 9};
             Play(b, idle);
             Play(b, Noise{start, length, 0.12, Env{0.05, 0.2, 0.7, 0.2}, 300}, rng);
         }},
        {"indicatorSound",
         [](Buffer& b, Rng& rng) {
             // Tick and tock, half the clip apart; the clip loops while the indicator is on.
             Click(b, 0.0, 2100, 0.7, rng);
             Click(b, b.seconds() / 2, 1600, 0.6, rng);
         }},
        {"ruleViolationSound",
         [](Buffer& b, Rng&) {
             Play(b, Note{0, 0.3, 330, 270, Wave::Square, 0.4, Env{0.005, 0.05, 0.8, 0.05}});
             Play(b, Note{0.38, 0.45, 270, 180, Wave::Square, 0.4, Env{0.005, 0.05, 0.8, 0.1}});
         }},
        {"ruleFollowSound",
         [](Buffer& b, Rng&) {
             Chime(b, 0.0, Midi(76), 0.5, 0.45);  // E5
             Chime(b, 0.12, Midi(83), 0.6, 0.45); // B5
         }},
        {"gearShiftSound",
         [](Buffer& b, Rng& rng) {
             Play(b, Note{0.0, 0.1, 110, 60, Wave::Sine, 0.7, Env{0.002, 0.04, 0.5, 0.05}});
             Play(b, Noise{0.02, 0.07, 0.3, Env{0.002, 0.03, 0.4, 0.03}, 900}, rng);
             Click(b, 0.16, 1200, 0.3, rng);
         }},
        {"gameVictory",
         [](Buffer& b, Rng& rng) {
             // A rising fanfare onto a held major chord.
             const double up[] = {72, 76, 79};
             for (int i = 0; i < 3; ++i)
                 Play(b, Note{i * 0.15, 0.13, Midi(up[i]), 0, Wave::Square, 0.3, Pluck()});
             const double hold = b.seconds() - 0.45 - 0.7;
             Play(b, Note{0.45, hold, Midi(84), 0, Wave::Square, 0.28, Env{0.01, 0.2, 0.7, 0.6}, 0.15});
             for (double n : {60.0, 64.0, 67.0, 72.0})
                 Play(b, Note{0.45, hold, Midi(n), 0, Wave::Triangle, 0.16, Env{0.02, 0.3, 0.7, 0.6}});
             Kick(b, 0.45, 0.6);
             Play(b, Noise{0.45, 0.5, 0.25, Env{0.001, 0.1, 0.4, 0.5}, 6000, 0, true, 2}, rng);
         }},
        {"rainSound",
         [](Buffer& b, Rng& rng) {
             // A steady hiss with drops: the clip loops.
             Play(b, Noise{0, b.seconds(), 0.35, Env{0, 0, 1, 0}, 1800}, rng);
             const int drops = static_cast<int>(b.seconds() * 45);
             for (int i = 0; i < drops; ++i) {
                 const double at = rng.Uniform() * b.seconds();
                 Play(b, Note{at, 0.015, 2000 + rng.Uniform() * 3000, 0, Wave::Sine,
                              0.05 + rng.Uniform() * 0.08, Env{0.001, 0.01, 0.2, 0.01}});
             }
         }},
        {"levelFail",
         [](Buffer& b, Rng&) {
             const double down[] = {67, 66, 65};
             for (int i = 0; i < 3; ++i)
                 Play(b, Note{i * 0.35, 0.28, Midi(down[i]), 0, Wave::Triangle, 0.45,
                              Env{0.01, 0.05, 0.8, 0.05}});
             Play(b, Note{1.05, b.seconds() - 1.05 - 0.3, Midi(64), 0, Wave::Triangle, 0.45,
                          Env{0.01, 0.1, 0.8, 0.3}, 0.35, 5});
         }},
        {"spinWheel",
         [](Buffer& b, Rng& rng) {
             // Ticks that slow down as the wheel runs out.
             double gap = 0.035;
             for (double t = 0; t < b.seconds() - 0.05; t += gap, gap *= 1.045)
                 Click(b, t, 1900, 0.6, rng);
         }},
        {"bonusSound",
         [](Buffer& b, Rng&) {
             Play(b, Note{0, 0.08, Midi(83), 0, Wave::Square, 0.3, Pluck(0.02)});
             Play(b, Note{0.08, 0.45, Midi(88), 0, Wave::Square, 0.3, Env{0.003, 0.1, 0.5, 0.2}});
             const double sparkle[] = {88, 92, 95, 100};
             for (int i = 0; i < 4; ++i)
                 Chime(b, 0.25 + i * 0.07, Midi(sparkle[i]), 0.3, 0.15);
         }},
        {"failureSound",
         [](Buffer& b, Rng&) {
             // "Wah wah wah": three falling, sagging tones.
             Play(b, Note{0, 0.3, Midi(67), Midi(66), Wave::Saw, 0.35, Env{0.01, 0.05, 0.8, 0.05}});
             Play(b, Note{0.35, 0.3, Midi(66), Midi(65), Wave::Saw, 0.35, Env{0.01, 0.05, 0.8, 0.05}});
             Play(b, Note{0.7, b.seconds() - 0.7 - 0.15, Midi(65), Midi(63), Wave::Saw, 0.35,
                          Env{0.01, 0.1, 0.8, 0.15}, 0.3, 6});
         }},
        {"panelOpen",
         [](Buffer& b, Rng& rng) {
             const double length = b.seconds() - 0.08;
             Play(b, Noise{0, length, 0.5, Env{0.12, 0.1, 0.5, 0.08}, 300, 4000}, rng);
             Play(b, Note{0, length, 600, 900, Wave::Sine, 0.15, Env{0.1, 0.1, 0.5, 0.08}});
         }},
        {"loadingSound",
         [](Buffer& b, Rng&) {
             // A soft chord with a slow arpeggio climbing over it.
             const double end = b.seconds() - 0.8;
             for (double n : {60.0, 64.0, 67.0, 71.0})
                 Play(b, Note{0, end, Midi(n), 0, Wave::Triangle, 0.1, Env{0.8, 0.5, 0.8, 0.8}});
             const double arp[] = {72, 76, 79, 83, 84, 83, 79, 76};
             int i = 0;
             for (double t = 0.5; t < end - 0.3; t += 0.25, ++i)
                 Chime(b, t, Midi(arp[i % 8]), 0.2, 0.12);
         }},
        {"carUnlockSound",
         [](Buffer& b, Rng& rng) {
             Play(b, Note{0, 0.4, 400, 1600, Wave::Sine, 0.3, Env{0.02, 0.1, 0.8, 0.05}});
             Play(b, Noise{0, 0.4, 0.15, Env{0.05, 0.1, 0.6, 0.05}, 800, 6000}, rng);
             for (double n : {84.0, 88.0, 91.0})
                 Chime(b, 0.4, Midi(n), b.seconds() - 0.4 - 0.4, 0.2);
         }},
    };
    return recipes;
}

// Sounds that loop while they play: their tails wrap round into their start.
bool Loops(const std::string& effect) {
    return effect == "indicatorSound" || effect == "rainSound";
}

std::string LastPart(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ==== Music ====

// A tune in whole bars of 4/4 whose tempo is nudged so the bars fill the clip exactly: pad chords,
// bass, an arpeggio, a melody every other phrase and drums; the driving style is faster and busier.
void Music(Buffer& b, uint32_t seed, bool driving) {
    Rng rng(seed);
    const int root = 55 + rng.Below(8); // G3 .. D4
    const int scale[] = {0, 2, 4, 5, 7, 9, 11};
    static const int progressions[][4] = {
        {0, 4, 5, 3}, {5, 3, 0, 4}, {0, 5, 3, 4}, {1, 4, 0, 5}, {0, 3, 4, 3}};
    const int* prog = progressions[rng.Below(5)];
    const double target = driving ? 112 + rng.Below(14) : 88 + rng.Below(12);
    int bars = static_cast<int>(std::lround(b.seconds() / (240.0 / target) / 4.0)) * 4;
    bars = std::max(bars, 4);
    const double bar = b.seconds() / bars;
    const double beat = bar / 4;
    auto degree = [&](int d) { return root + scale[d % 7] + 12 * (d / 7); };

    // A two-bar melody on the pentatonic notes of the key, made once and replayed.
    const int penta[] = {0, 2, 4, 7, 9, 12, 14, 16};
    struct Step {
        double at, length;
        int note;
    };
    std::vector<Step> motif;
    for (double t = 0; t < 8 * beat - 1e-6;) {
        const double length = (rng.Below(3) == 0 ? 2 : 1) * beat / 2;
        if (rng.Below(5) != 0) motif.push_back({t, length * 0.9, root + 12 + penta[rng.Below(8)]});
        t += length;
    }

    for (int i = 0; i < bars; ++i) {
        const double t0 = i * bar;
        const int d = prog[i % 4];
        const int chord[] = {degree(d), degree(d + 2), degree(d + 4)};
        for (int n : chord)
            Play(b, Note{t0, bar - 0.08, Midi(n), 0, Wave::Triangle, 0.07, Env{0.25, 0.3, 0.75, 0.35}});
        const double bass = Midi(chord[0] - 12);
        if (driving) {
            const int jumps[] = {0, 0, 12, 0, 0, 12, 0, 7};
            for (int k = 0; k < 8; ++k)
                Play(b, Note{t0 + k * beat / 2, beat * 0.42, bass * std::pow(2.0, jumps[k] / 12.0), 0,
                             Wave::Saw, 0.16, Pluck(0.04)});
        } else {
            for (int k = 0; k < 2; ++k)
                Play(b, Note{t0 + k * 2 * beat, beat * 1.8, bass, 0, Wave::Sine, 0.28,
                             Env{0.01, 0.3, 0.6, 0.2}});
        }
        // Arpeggio over the chord: eighths in the menus, sixteenths in the second half of a drive.
        const int order[] = {0, 1, 2, 3, 2, 1, 0, 1};
        const int steps = driving ? 16 : 8;
        if (!driving || (i / 4) % 2 == 1)
            for (int k = 0; k < steps; ++k) {
                const int idx = order[k % 8];
                const int n = idx == 3 ? chord[0] + 12 : chord[idx];
                Play(b, Note{t0 + k * bar / steps, bar / steps * 0.8, Midi(n + 12), 0,
                             driving ? Wave::Square : Wave::Bell, driving ? 0.035 : 0.07, Pluck(0.05)});
            }
        if ((i / 2) % 4 == 2 || (i / 2) % 4 == 3) {
            const double phrase = (i % 2) * bar;
            for (const Step& s : motif)
                if (s.at >= phrase && s.at < phrase + bar)
                    Play(b, Note{t0 + s.at - phrase, s.length, Midi(s.note), 0,
                                 driving ? Wave::Square : Wave::Triangle, driving ? 0.07 : 0.11,
                                 Env{0.01, 0.1, 0.6, 0.08}, 0.1, 5});
        }
        for (int k = 0; k < 4; ++k) {
            const double at = t0 + k * beat;
            if (driving) {
                Kick(b, at, 0.55);
                if (k % 2 == 1) Snare(b, at, 0.3, rng);
                Hat(b, at + beat / 2, 0.12, rng);
                Hat(b, at, 0.05, rng);
            } else {
                if (k % 2 == 0) Kick(b, at, 0.3);
                Hat(b, at + beat / 2, 0.04, rng);
            }
        }
    }
}

// ==== Finishing ====

void Normalise(std::vector<float>& s, float peak) {
    float top = 0;
    for (float v : s)
        top = std::max(top, std::fabs(v));
    if (top <= 0) return;
    const float gain = peak / top;
    for (float& v : s)
        v *= gain;
}

// Smooth edges, so a one-shot sound starts and stops without a click.
void Fade(std::vector<float>& s, int rate) {
    const size_t n = std::min(s.size() / 2, static_cast<size_t>(0.004 * rate));
    for (size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

} // namespace

// ==== Rendering a clip ====

bool SoundSynth::IsMusic(const std::string& clipPath) {
    return clipPath.rfind("Music/", 0) == 0;
}

bool SoundSynth::HasRecipe(const std::string& clipPath) {
    return IsMusic(clipPath) || Effects().count(LastPart(clipPath)) != 0;
}

std::vector<float> SoundSynth::Render(const std::string& clipPath, double seconds, int rate) {
    const auto samples = static_cast<size_t>(std::max(0LL, std::llround(seconds * rate)));
    const std::string effect = LastPart(clipPath);
    const bool music = IsMusic(clipPath);
    const bool loops = music || Loops(effect);
    Buffer b(samples, rate, loops);
    Rng rng(Hash(clipPath));
    if (music) {
        const bool menu = clipPath.find("menu") != std::string::npos;
        Music(b, Hash(clipPath), !menu);
    } else if (auto it = Effects().find(effect); it != Effects().end()) {
        it->second(b, rng);
    } else {
        // No recipe: a short tone whose pitch follows the name.
        const double length = std::min(0.4, b.seconds() * 0.8);
        Play(b, Note{0, length, 300.0 + static_cast<double>(Hash(clipPath) % 600), 0, Wave::Triangle, 0.5,
                     Env{0.01, 0.05, 0.7, 0.05}});
    }
    Normalise(b.s, music ? 0.8f : 0.85f);
    if (!loops) Fade(b.s, rate);
    return std::move(b.s);
}

} // namespace synth
