// SynthKit: the building blocks' arithmetic. Everything is added sample by sample into a buffer;
// randomness comes only from the seeded Rng, so the same recipe always gives the same samples.
#include "SynthKit.h"

#include <algorithm>
#include <cmath>

namespace synth {

// Turns notes, noise and rings into samples mixed into one Buffer. Play and Ring find their first
// sample with Buffer::Index, ask Buffer::Span how many to compute, and mix each through
// Buffer::Add, which handles the wrap; LoopTone instead fills the whole buffer. The drum and bell
// voices fill in a Note or Noise and hand it to Play. Noise voices advance the caller's Rng, so
// reordering them changes the samples that follow. Voices sum without a limit, so Normalise has to
// come after the last one.
uint32_t Hash(const std::string& s) {
    uint32_t h = 2166136261u;
    // Read as unsigned, so bytes above 127 hash alike whether or not plain char is signed.
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// Equal temperament around note 69 at 440 Hz: 81 gives 880, 60 about 261.6, and fractions fall
// between keys.
double Midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

double Env::At(double t, double length) const {
    if (t < 0) return 0;
    if (t < length) return Level(t);
    const double into = t - length;
    // The release starts from the level reached at the note's end, so a note cut off in its attack
    // does not jump: with a = 0.01 and length 0.005 it fades from 0.5. A zero r returns before the
    // division.
    return into >= r ? 0 : Level(length) * (1 - into / r);
}

// A zero attack or decay fails its own test, so neither division sees a zero.
double Env::Level(double t) const {
    if (t < a) return t / a;
    if (t < a + d) return 1 - (1 - s) * (t - a) / d;
    return s;
}

void Buffer::Add(long long i, double v) {
    const auto n = static_cast<long long>(s.size());
    if (n == 0) return;
    if (wrap_)
        i = ((i % n) + n) % n;
    else if (i < 0 || i >= n)
        return;
    s[static_cast<size_t>(i)] += static_cast<float>(v);
}

long long Buffer::Index(double seconds) const {
    return std::llround(seconds * rate_);
}

// With 1000 samples, a sound of 300 starting at 900 gets 100 samples, or all 300 when the buffer
// wraps. The cap at the buffer's size stops a wrapping sound from overlapping itself.
long long Buffer::Span(double start, double length) const {
    long long count = Index(length);
    if (!wrap_) count = std::min(count, static_cast<long long>(s.size()) - Index(start));
    return std::max(0LL, std::min(count, static_cast<long long>(s.size())));
}

double WaveAt(Wave w, double p, double freq, int rate) {
    switch (w) {
    case Wave::Sine:
        return std::sin(kTwoPi * p);
    case Wave::Triangle: {
        const double f = p - std::floor(p);
        // Starts at its peak: 1 at phase 0, -1 at half a cycle.
        return 4 * std::fabs(f - 0.5) - 1;
    }
    case Wave::Bell:
        return 0.75 * std::sin(kTwoPi * p) + 0.25 * std::sin(kTwoPi * p * 2.76);
    case Wave::Organ:
        return 0.6 * std::sin(kTwoPi * p) + 0.3 * std::sin(kTwoPi * p * 2) + 0.15 * std::sin(kTwoPi * p * 3);
    case Wave::Square:
    case Wave::Saw: {
        // Keeps the highest harmonic under rate / 2.5, below the half-rate limit: at 44100 Hz a
        // 4000 Hz note gets top = 4, so a square sums harmonics 1 and 3.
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

void Play(Buffer& b, const Note& n) {
    const long long first = b.Index(n.start);
    const long long count = b.Span(n.start, n.length + n.env.Tail());
    const bool glide = n.freqEnd > 0;
    double phase = 0;
    for (long long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / b.rate();
        double f = n.freq;
        if (glide) f = n.freq + (n.freqEnd - n.freq) * std::min(1.0, t / std::max(n.length, 1e-6));
        // 0.0578 is about one semitone as a fraction of the frequency, so a depth of 1 swings 440
        // Hz by some 25 Hz each way.
        if (n.vibrato > 0) f *= 1 + n.vibrato * 0.0578 * std::sin(kTwoPi * n.vibratoRate * t);
        // Phase is accumulated rather than computed as f * t, which would jump whenever a glide or
        // vibrato changes f.
        phase += f / b.rate();
        double v = WaveAt(n.wave, phase, f, b.rate()) * n.env.At(t, n.length) * n.amp;
        if (n.decay > 0) v *= std::exp(-n.decay * t);
        b.Add(first + i, v);
    }
}

void Play(Buffer& b, const Noise& n, Rng& rng) {
    const long long first = b.Index(n.start);
    const long long count = b.Span(n.start, n.length + n.env.Tail());
    // Drawn up front because the warm-up pass below must hear the same noise as the real one.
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
        // One-pole low-pass coefficient: 4000 Hz at 44100 gives about 0.43, and a higher cut-off
        // moves it towards 1, where the input passes unchanged.
        const double a = 1 - std::exp(-kTwoPi * fc / b.rate());
        const double in = x[static_cast<size_t>(i)];
        low += a * (in - low);
        double v = (n.high ? in - low : low) * n.env.At(t, n.length) * n.amp;
        if (n.decay > 0) v *= std::exp(-n.decay * t);
        b.Add(first + i, v);
    }
}

void Ring(Buffer& b, double at, double freq, double amp, double decay) {
    const long long first = b.Index(at);
    // Until it has died away to a thousandth.
    const long long count = b.Span(at, std::log(1000.0) / std::max(decay, 1.0));
    // Multiplying by k once per sample gives exp(-decay * t) without calling exp in the loop.
    const double k = std::exp(-decay / b.rate());
    const double w = kTwoPi * freq / b.rate();
    double g = amp;
    // A few samples of attack, so even a hard knock has no step.
    const long long attack = std::max(1LL, static_cast<long long>(b.rate() * 0.0008));
    for (long long i = 0; i < count; ++i) {
        const double rise = i < attack ? static_cast<double>(i) / attack : 1.0;
        b.Add(first + i, g * rise * std::sin(w * static_cast<double>(i)));
        g *= k;
    }
}

double LoopTone(Buffer& b, double freq, double amp, Wave wave, double depth, int wobbles) {
    const double seconds = b.seconds();
    // For example, 100.3 Hz over 2 seconds is 200.6 cycles, rounded to 201, so 100.5 Hz is played
    // and returned. At least one cycle is kept.
    const double cycles = std::max(1.0, std::round(freq * seconds));
    const double f0 = cycles / seconds;
    double phase = 0;
    const auto n = static_cast<long long>(b.s.size());
    for (long long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / b.rate();
        // The wobble is a whole number of sine cycles, so over the loop it adds no phase at all.
        const double f = f0 * (1 + depth * 0.0578 * std::sin(kTwoPi * wobbles * t / seconds));
        b.Add(i, WaveAt(wave, phase, f, b.rate()) * amp);
        // Advanced after the write, so the first sample has phase 0 and the whole cycle count is
        // reached just past the last, where the repeat begins.
        phase += f / b.rate();
    }
    return f0;
}

Env Pluck(double r) {
    return Env{0.003, 0.08, 0.5, r};
}

Env Hit() {
    return Env{0.001, 0.0, 1.0, 0.01};
}

// The pitch falls from 120 to 42 Hz (times pitch) over the note and holds there through the
// release.
void Kick(Buffer& b, double at, double amp, double pitch) {
    Note n;
    n.start = at;
    n.length = 0.16;
    n.freq = 120 * pitch;
    n.freqEnd = 42 * pitch;
    n.amp = amp;
    n.env = Env{0.002, 0.05, 0.6, 0.08};
    n.decay = 10;
    Play(b, n);
}

// A burst of low-passed noise over a short falling tone at half its amplitude; tone scales both
// the cut-off and the pitch.
void Snare(Buffer& b, double at, double amp, Rng& rng, double tone) {
    Noise n;
    n.start = at;
    n.length = 0.12;
    n.amp = amp;
    n.cutoff = 5000 * tone;
    n.env = Env{0.001, 0.03, 0.4, 0.06};
    n.decay = 18;
    Play(b, n, rng);
    Note body;
    body.start = at;
    body.length = 0.06;
    body.freq = 190 * tone;
    body.freqEnd = 150 * tone;
    body.amp = amp * 0.5;
    body.env = Pluck(0.04);
    Play(b, body);
}

void Hat(Buffer& b, double at, double amp, Rng& rng, double length) {
    Noise n;
    n.start = at;
    n.length = length;
    n.amp = amp;
    n.cutoff = 6000;
    n.high = true;
    n.env = Env{0.001, 0.01, 0.5, 0.02};
    Play(b, n, rng);
}

void Clap(Buffer& b, double at, double amp, Rng& rng) {
    // Three quick slaps smeared into one.
    for (int i = 0; i < 3; ++i)
        Play(b, Noise{at + i * 0.011, 0.012, amp * (i == 2 ? 1.0 : 0.6), Env{0.001, 0.005, 0.5, 0.02}, 2500},
             rng);
    Play(b, Noise{at + 0.033, 0.08, amp * 0.5, Env{0.001, 0.02, 0.4, 0.08}, 3000, 0, false, 14}, rng);
}

void Shaker(Buffer& b, double at, double amp, Rng& rng) {
    Play(b, Noise{at, 0.05, amp, Env{0.015, 0.02, 0.4, 0.03}, 8000, 0, true}, rng);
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

void Normalise(std::vector<float>& s, float peak) {
    float top = 0;
    for (float v : s)
        top = std::max(top, std::fabs(v));
    // Silence is left as it is, since there is no peak to divide by.
    if (top <= 0) return;
    const float gain = peak / top;
    for (float& v : s)
        v *= gain;
}

void Fade(std::vector<float>& s, int rate) {
    // At most half the samples, so the two ramps never overlap; at 44100 Hz each is 176 long. With
    // fewer than two samples n is 0 and nothing changes.
    const size_t n = std::min(s.size() / 2, static_cast<size_t>(0.004 * rate));
    for (size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

} // namespace synth
