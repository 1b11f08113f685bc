// Music: looping tunes in whole 8-bar cycles of 4/4, their tempo nudged so the bars fill the clip
// exactly. Every track has chords (a pad), a bass line, drums and a melody that runs the whole loop
// as four 2-bar phrases (A, A varied, B, A resolving home); notes ringing past the end wrap round
// into the start, so the loop has no seam. The styles differ in key, mode, tempo, swing, chord
// progression, instruments, bass line and drum pattern, so a player can tell the tracks apart.
//
// Index of this file:
// - Styles
// - Parts of a tune
// - The composer
// - The tracks
#include "Music.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace synth {

namespace {

// ==== Styles ====

enum class Bass { Pulse8, RootFifth, Walking, Funk, Octaves };
enum class Drums { FourOnFloor, BackBeat, HalfTime, Shuffle, Brushes };

struct Style {
    uint32_t seed;
    int root;   // MIDI note of the key's tonic, around the middle of the keyboard
    bool minor; // natural minor, else major
    double bpm;
    int progression[8]; // scale degree (0 = tonic) of each bar's chord
    bool sevenths;
    double swing; // 0 straight; 0.33 a full triplet swing of the eighths
    Wave lead, pad, bassWave;
    double leadAmp, padAmp, bassAmp;
    Bass bass;
    Drums drums;
    bool arpeggio;  // a quiet arpeggio of the chord in sixteenths
    int leadOctave; // octaves above the root the melody sits in
};

constexpr int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMinor[] = {0, 2, 3, 5, 7, 8, 10};

// ==== Parts of a tune ====

struct Tune {
    const Style& style;
    Buffer& b;
    Rng rng;
    double bar = 0, beat = 0;
    int bars = 0;

    // The note of a scale degree (any integer: 7 is the tonic an octave up).
    int Degree(int d) const {
        const int* scale = style.minor ? kMinor : kMajor;
        const int octave = static_cast<int>(std::floor(d / 7.0));
        return style.root + scale[d - octave * 7] + 12 * octave;
    }
    std::vector<int> Chord(int bar) const {
        const int d = style.progression[bar % 8];
        std::vector<int> notes{Degree(d), Degree(d + 2), Degree(d + 4)};
        if (style.sevenths) notes.push_back(Degree(d + 6));
        return notes;
    }
    // Where an eighth note falls, swing included.
    double Eighth(int barIndex, int eighth) const {
        const double t = barIndex * bar + (eighth / 2) * beat;
        return eighth % 2 ? t + beat * (0.5 + style.swing * 0.5) : t;
    }
};

void PadPart(Tune& t) {
    for (int i = 0; i < t.bars; ++i)
        for (int n : t.Chord(i))
            Play(t.b, Note{i * t.bar, t.bar - 0.05, Midi(n), 0, t.style.pad, t.style.padAmp,
                           Env{0.12, 0.4, 0.7, 0.3}});
}

void BassPart(Tune& t) {
    const Style& s = t.style;
    for (int i = 0; i < t.bars; ++i) {
        const auto chord = t.Chord(i);
        const int root = chord[0] - 12, fifth = chord[2] - 12;
        const int next = t.Chord(i + 1)[0] - 12;
        auto note = [&](double at, double length, int n, double amp = 1) {
            Play(t.b, Note{at, length, Midi(n), 0, s.bassWave, s.bassAmp * amp, Env{0.005, 0.08, 0.7, 0.06}});
        };
        const double t0 = i * t.bar;
        switch (s.bass) {
        case Bass::Pulse8:
            for (int k = 0; k < 8; ++k)
                note(t.Eighth(i, k), t.beat * 0.4, k == 7 ? fifth : root, k % 2 ? 0.8 : 1.0);
            break;
        case Bass::RootFifth:
            note(t0, t.beat * 1.7, root);
            note(t0 + 2 * t.beat, t.beat * 1.2, fifth, 0.9);
            note(t0 + 3.5 * t.beat, t.beat * 0.4, root + 12, 0.7);
            break;
        case Bass::Walking: {
            // Chord tones on the beats and a step into the next bar's root.
            const int walk[] = {root, chord[1] - 12, fifth, next + (next > root ? -1 : 1)};
            for (int k = 0; k < 4; ++k)
                note(t0 + k * t.beat, t.beat * 0.85, walk[k], k == 0 ? 1.0 : 0.85);
            break;
        }
        case Bass::Funk:
            note(t0, t.beat * 0.45, root);
            note(t.Eighth(i, 3), t.beat * 0.3, root + 12, 0.8);
            note(t0 + 2 * t.beat, t.beat * 0.45, root);
            note(t.Eighth(i, 5), t.beat * 0.3, fifth, 0.8);
            note(t.Eighth(i, 7), t.beat * 0.3, root + 10, 0.7);
            break;
        case Bass::Octaves:
            for (int k = 0; k < 8; ++k)
                note(t.Eighth(i, k), t.beat * 0.35, k % 2 ? root + 12 : root, k % 2 ? 0.7 : 1.0);
            break;
        }
    }
}

void DrumPart(Tune& t) {
    const Style& s = t.style;
    for (int i = 0; i < t.bars; ++i) {
        const double t0 = i * t.bar;
        const bool fill = i % 8 == 7; // the last bar of a cycle leads back into the first
        for (int k = 0; k < 4; ++k) {
            const double at = t0 + k * t.beat;
            switch (s.drums) {
            case Drums::FourOnFloor:
                Kick(t.b, at, 0.6);
                if (k % 2) Clap(t.b, at, 0.28, t.rng);
                Hat(t.b, t.Eighth(i, k * 2 + 1), 0.14, t.rng, 0.05);
                Hat(t.b, at, 0.05, t.rng);
                break;
            case Drums::BackBeat:
                if (k == 0 || (k == 2 && !fill)) Kick(t.b, at, 0.55);
                if (k == 2) Kick(t.b, t.Eighth(i, 5), 0.4);
                if (k % 2) Snare(t.b, at, 0.32, t.rng);
                Hat(t.b, at, 0.09, t.rng);
                Hat(t.b, t.Eighth(i, k * 2 + 1), 0.06, t.rng);
                break;
            case Drums::HalfTime:
                if (k == 0) Kick(t.b, at, 0.55, 0.9);
                if (k == 2) Snare(t.b, at, 0.3, t.rng, 0.8);
                for (int q = 0; q < 4; ++q)
                    Hat(t.b, at + q * t.beat / 4, q % 2 ? 0.03 : 0.06, t.rng, 0.02);
                break;
            case Drums::Shuffle:
                if (k % 2 == 0) Kick(t.b, at, 0.4, 1.1);
                if (k % 2) Snare(t.b, at, 0.2, t.rng, 1.2);
                Hat(t.b, at, 0.08, t.rng, 0.06);
                Hat(t.b, t.Eighth(i, k * 2 + 1), 0.05, t.rng, 0.03);
                break;
            case Drums::Brushes:
                if (k == 0 || k == 2) Kick(t.b, at, 0.3, 1.2);
                Shaker(t.b, at, 0.07, t.rng);
                Shaker(t.b, t.Eighth(i, k * 2 + 1), 0.05, t.rng);
                if (k % 2) Play(t.b, Noise{at, 0.09, 0.07, Env{0.01, 0.05, 0.4, 0.06}, 3500}, t.rng);
                break;
            }
        }
        if (fill)
            for (int q = 0; q < 4; ++q)
                Snare(t.b, t0 + 3 * t.beat + q * t.beat / 4, 0.12 + 0.05 * q, t.rng);
    }
}

void ArpeggioPart(Tune& t) {
    const int order[] = {0, 1, 2, 1, 0, 2, 1, 2};
    for (int i = 0; i < t.bars; ++i) {
        const auto chord = t.Chord(i);
        for (int k = 0; k < 16; ++k) {
            const int n = chord[static_cast<size_t>(order[k % 8]) % chord.size()] + 12;
            Play(t.b, Note{i * t.bar + k * t.bar / 16, t.bar / 16 * 0.7, Midi(n), 0, Wave::Triangle, 0.05,
                           Pluck(0.04)});
        }
    }
}

// The melody: a 2-bar rhythm of eighths made once, sung over four phrases. Strong beats take a
// tone of the bar's chord, the rest step through the scale; the last phrase comes home to the tonic.
void MelodyPart(Tune& t) {
    const Style& s = t.style;
    struct Step {
        int eighth; // 0..15 within two bars
        int length; // eighths
    };
    auto rhythm = [&] {
        std::vector<Step> steps;
        for (int e = 0; e < 16;) {
            const int length = t.rng.Below(4) == 0 ? 2 : (t.rng.Below(5) == 0 ? 3 : 1);
            if (t.rng.Below(6) != 0 || e % 4 == 0) steps.push_back({e, std::min(length, 16 - e)});
            e += length;
        }
        return steps;
    };
    const std::vector<Step> a = rhythm(), bPart = rhythm();
    const int top = 7 * s.leadOctave;
    for (int cycle = 0; cycle < t.bars / 8; ++cycle) {
        int degree = top + 2;
        for (int phrase = 0; phrase < 4; ++phrase) {
            const std::vector<Step>& steps = phrase == 2 ? bPart : a;
            const int firstBar = cycle * 8 + phrase * 2;
            Rng shape(s.seed * 31u + static_cast<uint32_t>(phrase == 1 || phrase == 3 ? 0 : phrase));
            for (size_t k = 0; k < steps.size(); ++k) {
                const Step& st = steps[k];
                const int barIndex = firstBar + st.eighth / 8;
                const int d = s.progression[barIndex % 8];
                const bool strong = st.eighth % 4 == 0;
                if (strong) {
                    // The chord tone nearest to where the line is.
                    int best = degree, dist = 99;
                    for (int c : {d, d + 2, d + 4})
                        for (int o = -14; o <= 14; o += 7)
                            if (std::abs(top + c + o - degree) < dist) {
                                dist = std::abs(top + c + o - degree);
                                best = top + c + o;
                            }
                    degree = best;
                } else {
                    degree += shape.Below(5) - 2;
                }
                degree = std::clamp(degree, top - 2, top + 9);
                const bool last = phrase == 3 && k + 1 == steps.size();
                if (last) degree = top + 7 * (degree > top + 3 ? 1 : 0);
                const double at = t.Eighth(barIndex, st.eighth % 8);
                const double length = st.length * t.beat / 2 * 0.85;
                Play(t.b, Note{at, length, Midi(t.Degree(degree)), 0, s.lead, s.leadAmp,
                               Env{0.01, 0.08, 0.7, 0.08}, 0.12, 5});
            }
        }
    }
}

// ==== The composer ====

void Compose(Buffer& b, const Style& s) {
    Tune t{s, b, Rng(s.seed)};
    const double target = 240.0 / s.bpm; // seconds per bar at the style's tempo
    t.bars = std::max(8, static_cast<int>(std::lround(b.seconds() / target / 8)) * 8);
    t.bar = b.seconds() / t.bars;
    t.beat = t.bar / 4;
    PadPart(t);
    BassPart(t);
    DrumPart(t);
    if (s.arpeggio) ArpeggioPart(t);
    MelodyPart(t);
}

// ==== The tracks ====

// Main menu: a bright, sunny pop tune.
void MenuMorningDrive(Buffer& b) {
    Compose(b, Style{11,
                     60,
                     false,
                     100,
                     {0, 4, 5, 3, 0, 4, 3, 4},
                     false,
                     0,
                     Wave::Square,
                     Wave::Triangle,
                     Wave::Sine,
                     0.09,
                     0.06,
                     0.3,
                     Bass::RootFifth,
                     Drums::BackBeat,
                     true,
                     1});
}

// Main menu: a slow, swung evening groove in minor sevenths.
void MenuCityLights(Buffer& b) {
    Compose(b, Style{23,
                     57,
                     true,
                     84,
                     {0, 5, 2, 6, 0, 5, 3, 4},
                     true,
                     0.3,
                     Wave::Bell,
                     Wave::Sine,
                     Wave::Sine,
                     0.14,
                     0.05,
                     0.32,
                     Bass::Walking,
                     Drums::Brushes,
                     false,
                     1});
}

// Main menu: a funky garage workshop tune.
void MenuGarageGroove(Buffer& b) {
    Compose(b, Style{37,
                     62,
                     true,
                     108,
                     {0, 3, 0, 3, 5, 4, 3, 4},
                     true,
                     0.12,
                     Wave::Organ,
                     Wave::Organ,
                     Wave::Saw,
                     0.1,
                     0.035,
                     0.2,
                     Bass::Funk,
                     Drums::BackBeat,
                     false,
                     1});
}

// Lessons: an easy-going drive along an open road.
void DriveEasyRoad(Buffer& b) {
    Compose(b, Style{41,
                     64,
                     false,
                     120,
                     {0, 5, 3, 4, 0, 5, 3, 4},
                     false,
                     0,
                     Wave::Triangle,
                     Wave::Triangle,
                     Wave::Saw,
                     0.14,
                     0.05,
                     0.18,
                     Bass::Pulse8,
                     Drums::FourOnFloor,
                     true,
                     1});
}

// Lessons: busy traffic, fast and urgent in minor.
void DriveRushHour(Buffer& b) {
    Compose(b, Style{53,
                     59,
                     true,
                     138,
                     {0, 0, 5, 5, 3, 3, 4, 4},
                     false,
                     0,
                     Wave::Square,
                     Wave::Saw,
                     Wave::Saw,
                     0.08,
                     0.03,
                     0.17,
                     Bass::Octaves,
                     Drums::FourOnFloor,
                     true,
                     1});
}

// Lessons: a night cruise, half-time drums under long synth chords.
void DriveNightCruise(Buffer& b) {
    Compose(b, Style{67,
                     55,
                     true,
                     96,
                     {0, 5, 3, 6, 0, 5, 3, 4},
                     true,
                     0,
                     Wave::Saw,
                     Wave::Saw,
                     Wave::Sine,
                     0.07,
                     0.03,
                     0.34,
                     Bass::Pulse8,
                     Drums::HalfTime,
                     true,
                     2});
}

// Parking: careful, light-footed steps with a shuffle.
void ParkSteadyHands(Buffer& b) {
    Compose(b, Style{79,
                     65,
                     false,
                     92,
                     {0, 1, 4, 0, 3, 2, 1, 4},
                     true,
                     0.33,
                     Wave::Organ,
                     Wave::Triangle,
                     Wave::Triangle,
                     0.11,
                     0.05,
                     0.3,
                     Bass::Walking,
                     Drums::Shuffle,
                     false,
                     1});
}

struct MusicEntry {
    const char* name;
    TrackRecipe recipe;
};

constexpr MusicEntry kTracks[] = {
    {"menu_morning_drive", MenuMorningDrive}, {"menu_city_lights", MenuCityLights},
    {"menu_garage_groove", MenuGarageGroove}, {"drive_easy_road", DriveEasyRoad},
    {"drive_rush_hour", DriveRushHour},       {"drive_night_cruise", DriveNightCruise},
    {"park_steady_hands", ParkSteadyHands},
};

} // namespace

TrackRecipe FindTrack(const std::string& name) {
    for (const MusicEntry& e : kTracks)
        if (name == e.name) return e.recipe;
    return nullptr;
}

void AnyTrack(Buffer& b, const std::string& name) {
    const uint32_t h = Hash(name);
    const bool menu = name.find("menu") != std::string::npos;
    const int prog[][8] = {{0, 4, 5, 3, 0, 4, 5, 3}, {0, 5, 3, 4, 0, 5, 3, 4}, {5, 3, 0, 4, 5, 3, 0, 4}};
    Style s{h,
            55 + static_cast<int>(h % 9),
            (h >> 4) % 2 == 1,
            menu ? 90.0 + (h >> 8) % 14 : 116.0 + (h >> 8) % 20,
            {},
            false,
            0,
            Wave::Triangle,
            Wave::Triangle,
            Wave::Sine,
            0.12,
            0.05,
            0.3,
            menu ? Bass::RootFifth : Bass::Pulse8,
            menu ? Drums::Brushes : Drums::FourOnFloor,
            !menu,
            1};
    std::copy(std::begin(prog[(h >> 12) % 3]), std::end(prog[(h >> 12) % 3]), s.progression);
    Compose(b, s);
}

} // namespace synth
