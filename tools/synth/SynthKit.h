// SynthKit: the synthesiser's building blocks (a buffer that may wrap round, seeded random numbers,
// wave shapes, enveloped notes, filtered noise and a few drum and bell voices), shared by the effect
// and the music recipes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace synth {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

uint32_t Hash(const std::string& s);
double Midi(double note);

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

enum class Wave { Sine, Triangle, Square, Saw, Bell, Organ };

// Attack, decay, sustain level and release, in seconds; the release follows the note's length.
struct Env {
    double a = 0.005, d = 0.05, s = 0.7, r = 0.05;
    double At(double t, double length) const;
    double Level(double t) const;
    double Tail() const { return r; }
};

// Samples being made. A wrapping buffer (a loop) adds whatever runs past its end into its start,
// so a note ringing over the loop point carries on seamlessly when the clip repeats.
class Buffer {
public:
    Buffer(size_t samples, int rate, bool wrap) : s(samples, 0.0f), rate_(rate), wrap_(wrap) {}

    std::vector<float> s;

    int rate() const { return rate_; }
    bool wraps() const { return wrap_; }
    double seconds() const { return static_cast<double>(s.size()) / rate_; }

    void Add(long long i, double v);
    long long Index(double seconds) const;
    // How many samples a sound of this length covers: clipped at the end unless the buffer wraps.
    long long Span(double start, double length) const;

private:
    int rate_;
    bool wrap_;
};

// One cycle of a wave at phase p (cycles). Square and saw are summed from their harmonics up to
// what the sample rate can carry, so they sound round instead of buzzing with aliases.
double WaveAt(Wave w, double p, double freq, int rate);

struct Note {
    double start = 0, length = 0.2;
    double freq = 440, freqEnd = 0; // freqEnd > 0: a glide over the note's length
    Wave wave = Wave::Sine;
    double amp = 0.3;
    Env env;
    double vibrato = 0, vibratoRate = 5.5; // depth in semitones
    double decay = 0;                      // extra exponential fade per second (bells, plucks)
};
void Play(Buffer& b, const Note& n);

// Filtered noise: the low-pass cut-off may sweep; `high` keeps only what the low-pass removes.
struct Noise {
    double start = 0, length = 0.1;
    double amp = 0.3;
    Env env;
    double cutoff = 4000, cutoffEnd = 0;
    bool high = false;
    double decay = 0;
};
void Play(Buffer& b, const Noise& n, Rng& rng);

// A damped ring: a sine at freq that starts at full amplitude and dies away `decay` per second
// (the knock of a combustion, a thud, a latch).
void Ring(Buffer& b, double at, double freq, double amp, double decay);

// A steady tone over a whole loop: its frequency is moved to the nearest whole number of cycles
// per loop and its wobble (depth in semitones, `wobbles` whole cycles per loop) too, so the loop
// point is seamless. Returns the frequency used.
double LoopTone(Buffer& b, double freq, double amp, Wave wave, double depth = 0, int wobbles = 0);

Env Pluck(double r = 0.05);
Env Hit();

// Drum and percussion voices.
void Kick(Buffer& b, double at, double amp, double pitch = 1);
void Snare(Buffer& b, double at, double amp, Rng& rng, double tone = 1);
void Hat(Buffer& b, double at, double amp, Rng& rng, double length = 0.03);
void Clap(Buffer& b, double at, double amp, Rng& rng);
void Shaker(Buffer& b, double at, double amp, Rng& rng);
void Click(Buffer& b, double at, double freq, double amp, Rng& rng);
void Chime(Buffer& b, double at, double freq, double length, double amp);

// Finishing.
void Normalise(std::vector<float>& s, float peak);
// Smooth edges, so a one-shot sound starts and stops without a click.
void Fade(std::vector<float>& s, int rate);

} // namespace synth
