// ClipSynth: the word table and one small generator per kind of sound.
#include "sdl_gl/ClipSynth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

namespace sdl_gl {
namespace {

// Makes up a mono sound from a clip's name, wanted length and sample rate. KindOf searches the
// name for words to choose a kind, and Generate runs that kind's generator, which sizes the buffer
// first and then fills it sample by sample. A hash of the name picks pitches and notes and seeds
// the noise, so equal arguments give equal samples. Most kinds end in a shared short fade; those
// that return early have their own way of handling the ends.
constexpr double kPi = 3.14159265358979;

// FNV-1a over the bytes. Case counts here but not in KindOf, so "Horn" and "horn" are the same
// kind with different hashes.
uint32_t Hash(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// A small deterministic noise source, seeded by the name.
struct Noise {
    uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat quickly, so only the top 24 are used:
        // 0..16777215 becomes -1 up to just below 1.
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

// Matches anywhere inside the name, not whole words; the words themselves must be lower case.
bool Has(const std::string& lowerName, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (lowerName.find(w) != std::string::npos) return true;
    return false;
}

float Triangle(double phase) {
    double f = phase - std::floor(phase);
    // Phase 0 gives 1, 0.25 gives 0, 0.5 gives -1 and 0.75 gives 0 again.
    return static_cast<float>(4.0 * std::fabs(f - 0.5) - 1.0);
}

// Smooth edges, so a sound never starts or stops with a click.
void Fade(std::vector<float>& s, int rate, double seconds = 0.005) {
    // At most half the sound, so the two ramps never overlap; 5 ms at 44100 Hz is 220 samples. An
    // empty sound gives 0 and skips the loop.
    const size_t n = std::min(s.size() / 2, static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < n; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

} // namespace

ClipSynth::Kind ClipSynth::KindOf(const std::string& clipName) {
    std::string n = clipName;
    std::transform(n.begin(), n.end(), n.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The first list that matches wins, so the order matters: "menu_click" is Music because of
    // "menu", and "engine_start" is Engine although it also contains "star".
    if (Has(n, {"music", "bgm", "theme", "song", "menu", "track", "melody"})) return Kind::Music;
    if (Has(n, {"engine", "motor", "idle", "rpm"})) return Kind::Engine;
    if (Has(n, {"horn"})) return Kind::Horn;
    if (Has(n, {"click", "button", "tap", "select"})) return Kind::Click;
    if (Has(n, {"coin", "cash", "reward", "win", "success", "star", "unlock", "buy", "gift", "claim"}))
        return Kind::Chime;
    if (Has(n, {"crash", "hit", "collid", "collision", "fail", "lose", "bump", "hurdle"})) return Kind::Crash;
    if (Has(n, {"indicator", "tick", "blinker", "turn"})) return Kind::Tick;
    if (Has(n, {"rain", "wind", "ambient", "city", "traffic"})) return Kind::Ambient;
    if (Has(n, {"thunder", "lightning", "storm"})) return Kind::Thunder;
    if (Has(n, {"brake", "skid", "tyre", "tire", "screech", "drift"})) return Kind::Skid;
    if (Has(n, {"beep", "alarm", "countdown", "timer", "warning"})) return Kind::Beep;
    return Kind::Tone;
}

std::shared_ptr<Sound> ClipSynth::Generate(const std::string& clipName, float clipSeconds, int rate) {
    auto sound = std::make_shared<Sound>();
    sound->channels = 1;
    sound->rate = rate;
    const uint32_t h = Hash(clipName);
    const Kind kind = KindOf(clipName);
    // A clip without a length asks for half a second; the kinds then apply their own limits.
    const double asked = clipSeconds > 0 ? clipSeconds : 0.5;
    Noise noise{h | 1u};

    auto make = [&](double seconds) {
        // Never shorter than 10 ms, so even a tiny request yields some samples (441 at 44100 Hz).
        sound->samples.assign(static_cast<size_t>(std::max(seconds, 0.01) * rate), 0.0f);
        return sound->samples.size();
    };
    auto at = [&](size_t i) { return static_cast<double>(i) / rate; };

    switch (kind) {
    case Kind::Music: {
        // Two bars of a pentatonic tune over a bass, picked by the name; it loops seamlessly.
        static const int scale[] = {0, 2, 4, 7, 9, 12, 14, 16};
        // The second number counts beats: 16 of 0.25 s limit the tune to 4 s.
        const double beat = 0.25, bars = 16;
        // Raises 196 Hz by 0 to 4 semitones, so up to about 247 Hz.
        const double root = 196.0 * std::pow(2.0, static_cast<double>(h % 5) / 12.0);
        const size_t n = make(std::min(asked, beat * bars));
        for (size_t i = 0; i < n; ++i) {
            double t = at(i);
            int step = static_cast<int>(t / beat);
            // Only the low three bits choose the note, and both halves of the XOR repeat them
            // every eight steps: at step 8 the shift is 0 again and the product ends in three zero
            // bits, as at step 0. The melody therefore comes round every 2 s.
            uint32_t pick = (h >> ((step * 3) % 24)) ^ static_cast<uint32_t>(step * 2654435761u);
            double f = root * std::pow(2.0, scale[pick % 8] / 12.0);
            double local = t - step * beat;
            // Restarts on each beat and has fallen to about 0.22 when the next note begins.
            float env = static_cast<float>(std::exp(-local * 6.0));
            float bass = 0.5f * Triangle(t * root / 2.0);
            sound->samples[i] = 0.22f * (env * Triangle(t * f) + 0.35f * bass);
        }
        break;
    }
    case Kind::Engine: {
        // A whole number of cycles, so the hum loops without a seam.
        const double f = 55.0 + (h % 25);
        // With f = 55 and 0.5 s asked, 27.5 cycles round to 28, which gives about 0.509 s.
        const double seconds = std::round(std::min(asked, 1.0) * f) / f;
        const size_t n = make(seconds);
        for (size_t i = 0; i < n; ++i) {
            double ph = at(i) * f;
            double saw = 2.0 * (ph - std::floor(ph)) - 1.0;
            // The sine runs at twice f, so it too completes whole cycles within the clip.
            sound->samples[i] = static_cast<float>(0.3 * saw + 0.15 * std::sin(2 * kPi * ph * 2));
        }
        return sound; // no fade: it loops
    }
    case Kind::Horn: {
        const size_t n = make(std::min(asked, 0.6));
        for (size_t i = 0; i < n; ++i) {
            double t = at(i);
            float a = std::sin(2 * kPi * 400 * t) > 0 ? 1.0f : -1.0f;
            float b = std::sin(2 * kPi * 500 * t) > 0 ? 1.0f : -1.0f;
            // Two square waves add up to -2, 0 or 2, so the horn peaks at 0.3.
            sound->samples[i] = 0.15f * (a + b);
        }
        break;
    }
    case Kind::Click: {
        const size_t n = make(std::min(asked, 0.06));
        for (size_t i = 0; i < n; ++i) {
            double t = at(i);
            sound->samples[i] = static_cast<float>(0.5 * std::sin(2 * kPi * 1200 * t) * std::exp(-t * 80));
        }
        break;
    }
    case Kind::Chime: {
        const double notes[] = {784, 988, 1175};
        const size_t n = make(std::min(asked, 0.6));
        for (size_t i = 0; i < n; ++i) {
            double t = at(i);
            double v = 0;
            for (int k = 0; k < 3; ++k) {
                double start = k * 0.08;
                // Notes enter at 0, 0.08 and 0.16 s and ring over each other. Each counts time
                // from its own start, so it begins at zero without a jump.
                if (t >= start) v += std::sin(2 * kPi * notes[k] * (t - start)) * std::exp(-(t - start) * 7);
            }
            sound->samples[i] = static_cast<float>(0.25 * v);
        }
        break;
    }
    case Kind::Crash: {
        const size_t n = make(std::min(asked, 0.5));
        float low = 0;
        for (size_t i = 0; i < n; ++i) {
            // A simple low-pass: the value moves a fifth of the way to each new noise sample.
            // Ambient and Thunder use smaller steps for a duller sound.
            low += (noise.Next() - low) * 0.2f;
            sound->samples[i] = 0.8f * low * static_cast<float>(std::exp(-at(i) * 8));
        }
        break;
    }
    case Kind::Tick: {
        // One tick per half second: the clip loops as an indicator.
        const size_t n = make(std::max(std::min(asked, 1.0), 0.1));
        for (size_t i = 0; i < n; ++i) {
            double t = std::fmod(at(i), 0.5);
            sound->samples[i] = static_cast<float>(0.5 * std::sin(2 * kPi * 2200 * t) * std::exp(-t * 300));
        }
        // Skips the fade: its 5 ms ramp would swallow most of the first tick but not the second,
        // and each tick already starts at zero and dies away.
        return sound;
    }
    case Kind::Ambient: {
        const size_t n = make(std::min(asked, ClipSynth::kMaxSeconds));
        float low = 0;
        for (size_t i = 0; i < n; ++i) {
            low += (noise.Next() - low) * 0.05f;
            sound->samples[i] = 0.5f * low;
        }
        // A longer fade of 50 ms takes the place of the common one.
        Fade(sound->samples, rate, 0.05);
        return sound;
    }
    case Kind::Thunder: {
        const size_t n = make(std::min(asked, 2.5));
        float low = 0;
        for (size_t i = 0; i < n; ++i) {
            low += (noise.Next() - low) * 0.02f;
            double t = at(i);
            // Swells over the first 50 ms, then dies away; the factor 2.5 makes up for the level
            // lost in the heavy smoothing.
            sound->samples[i] = static_cast<float>(2.5 * low * std::min(t * 20, 1.0) * std::exp(-t * 1.5));
        }
        break;
    }
    case Kind::Skid: {
        const size_t n = make(std::min(asked, 0.8));
        for (size_t i = 0; i < n; ++i) {
            double t = at(i);
            sound->samples[i] = static_cast<float>(
                0.2 * std::sin(2 * kPi * (1800 + 200 * std::sin(t * 30)) * t) + 0.1 * noise.Next());
        }
        break;
    }
    case Kind::Beep: {
        const size_t n = make(std::min(asked, 0.15));
        for (size_t i = 0; i < n; ++i)
            sound->samples[i] = static_cast<float>(0.35 * std::sin(2 * kPi * 880 * at(i)));
        break;
    }
    case Kind::Tone: {
        // Between 300 and 899 Hz, fixed by the name.
        const double f = 300.0 + (h % 600);
        const size_t n = make(std::min(asked, 1.0));
        for (size_t i = 0; i < n; ++i) {
            double t = at(i);
            sound->samples[i] = static_cast<float>(0.3 * std::sin(2 * kPi * f * t) * std::exp(-t * 3));
        }
        break;
    }
    }
    Fade(sound->samples, rate);
    return sound;
}

} // namespace sdl_gl
