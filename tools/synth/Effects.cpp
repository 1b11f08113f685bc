// Effects: one small function per effect clip, and the table that names them.
//
// The engine is a set of loops the car crossfades: a small and a large engine, each recorded at low
// and at high revs, under load (throttle open: rasp and intake roar) and coasting (throttle shut:
// soft and hollow). A loop is a train of combustion knocks, one per firing, ringing the exhaust's
// resonances; the firing rate is a whole number of knocks per loop, so the loop is seamless, and the
// car plays it faster or slower to follow its revs.
//
// Index of this file:
// - Interface sounds
// - Lesson feedback
// - The engine
// - Car and road
// - Weather
// - The table
#include "Effects.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

// ==== Interface sounds ====

void ButtonClick(Buffer& b, Rng& rng) {
    Play(b, Note{0, 0.045, 1400, 0, Wave::Sine, 0.6, Env{0.002, 0.03, 0.2, 0.03}});
    Play(b, Note{0, 0.03, 2800, 0, Wave::Sine, 0.2, Env{0.001, 0.02, 0.1, 0.02}});
    Click(b, 0, 3000, 0.3, rng);
}

// Ticks that slow down as the wheel runs out.
void SpinWheel(Buffer& b, Rng& rng) {
    double gap = 0.035;
    for (double t = 0; t < b.seconds() - 0.05; t += gap, gap *= 1.045) {
        Click(b, t, 1900, 0.6, rng);
        Ring(b, t, 620, 0.25, 90); // the peg knocking the pointer
    }
}

// Coins: a bright two-note pickup and a sparkle.
void BonusSound(Buffer& b, Rng&) {
    Play(b, Note{0, 0.08, Midi(83), 0, Wave::Square, 0.3, Pluck(0.02)});
    Play(b, Note{0.08, 0.45, Midi(88), 0, Wave::Square, 0.3, Env{0.003, 0.1, 0.5, 0.2}});
    const double sparkle[] = {88, 92, 95, 100};
    for (int i = 0; i < 4; ++i)
        Chime(b, 0.25 + i * 0.07, Midi(sparkle[i]), 0.3, 0.15);
}

// "Wah wah wah": three falling, sagging tones (the wheel's empty slice).
void FailureSound(Buffer& b, Rng&) {
    Play(b, Note{0, 0.3, Midi(67), Midi(66), Wave::Saw, 0.35, Env{0.01, 0.05, 0.8, 0.05}});
    Play(b, Note{0.35, 0.3, Midi(66), Midi(65), Wave::Saw, 0.35, Env{0.01, 0.05, 0.8, 0.05}});
    Play(b, Note{0.7, b.seconds() - 0.7 - 0.15, Midi(65), Midi(63), Wave::Saw, 0.35,
                 Env{0.01, 0.1, 0.8, 0.15}, 0.3, 6});
}

void PanelOpen(Buffer& b, Rng& rng) {
    const double length = b.seconds() - 0.08;
    Play(b, Noise{0, length, 0.5, Env{0.12, 0.1, 0.5, 0.08}, 300, 4000}, rng);
    Play(b, Note{0, length, 600, 900, Wave::Sine, 0.15, Env{0.1, 0.1, 0.5, 0.08}});
}

// A soft chord with a slow arpeggio climbing over it.
void LoadingSound(Buffer& b, Rng&) {
    const double end = b.seconds() - 0.8;
    for (double n : {60.0, 64.0, 67.0, 71.0})
        Play(b, Note{0, end, Midi(n), 0, Wave::Triangle, 0.1, Env{0.8, 0.5, 0.8, 0.8}});
    const double arp[] = {72, 76, 79, 83, 84, 83, 79, 76};
    int i = 0;
    for (double t = 0.5; t < end - 0.3; t += 0.25, ++i)
        Chime(b, t, Midi(arp[i % 8]), 0.2, 0.12);
}

// A rising whoosh onto a bright major triad: something new is yours.
void CarUnlockSound(Buffer& b, Rng& rng) {
    Play(b, Note{0, 0.4, 400, 1600, Wave::Sine, 0.3, Env{0.02, 0.1, 0.8, 0.05}});
    Play(b, Noise{0, 0.4, 0.15, Env{0.05, 0.1, 0.6, 0.05}, 800, 6000}, rng);
    for (double n : {84.0, 88.0, 91.0})
        Chime(b, 0.4, Midi(n), b.seconds() - 0.4 - 0.4, 0.2);
}

// ==== Lesson feedback ====

// A two-tone alarm for the whole clip.
void WarningSounds(Buffer& b, Rng&) {
    for (int i = 0; i * 0.15 < b.seconds() - 0.05; ++i)
        Play(b,
             Note{i * 0.15, 0.12, i % 2 ? 660.0 : 880.0, 0, Wave::Square, 0.35, Env{0.005, 0.02, 0.8, 0.02}});
}

// Two low falling buzzes: a rule broken.
void RuleViolationSound(Buffer& b, Rng&) {
    Play(b, Note{0, 0.3, 330, 270, Wave::Square, 0.4, Env{0.005, 0.05, 0.8, 0.05}});
    Play(b, Note{0.38, 0.45, 270, 180, Wave::Square, 0.4, Env{0.005, 0.05, 0.8, 0.1}});
}

// A rising fifth of bells: a rule kept.
void RuleFollowSound(Buffer& b, Rng&) {
    Chime(b, 0.0, Midi(76), 0.5, 0.45);  // E5
    Chime(b, 0.12, Midi(83), 0.6, 0.45); // B5
}

// A rising fanfare onto a held major chord.
void GameVictory(Buffer& b, Rng& rng) {
    const double up[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i)
        Play(b, Note{i * 0.15, 0.13, Midi(up[i]), 0, Wave::Square, 0.3, Pluck()});
    const double hold = b.seconds() - 0.45 - 0.7;
    Play(b, Note{0.45, hold, Midi(84), 0, Wave::Square, 0.28, Env{0.01, 0.2, 0.7, 0.6}, 0.15});
    for (double n : {60.0, 64.0, 67.0, 72.0})
        Play(b, Note{0.45, hold, Midi(n), 0, Wave::Triangle, 0.16, Env{0.02, 0.3, 0.7, 0.6}});
    Kick(b, 0.45, 0.6);
    Play(b, Noise{0.45, 0.5, 0.25, Env{0.001, 0.1, 0.4, 0.5}, 6000, 0, true, 2}, rng);
}

// A falling minor line that sags at its end: a parking level lost.
void LevelFail(Buffer& b, Rng&) {
    const double down[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i)
        Play(b, Note{i * 0.35, 0.28, Midi(down[i]), 0, Wave::Triangle, 0.45, Env{0.01, 0.05, 0.8, 0.05}});
    Play(b, Note{1.05, b.seconds() - 1.05 - 0.3, Midi(64), 0, Wave::Triangle, 0.45, Env{0.01, 0.1, 0.8, 0.3},
                 0.35, 5});
}

// ==== The engine ====

struct EngineTone {
    bool large;  // lower resonances, an uneven burble between the cylinder banks, a crank sub-tone
    double rpm;  // the revs the loop is made at; the car plays it at pitch rpm / this
    bool onLoad; // throttle open
};

// The revs the engine loops are made at: the game crossfades between them and pitches each.
constexpr double kLowRevs = 1500, kHighRevs = 4500;

void EngineLoop(Buffer& b, Rng& rng, const EngineTone& e) {
    // Four cylinders fire twice a crank turn; a whole (even) number of firings fills the loop.
    const double loop = b.seconds();
    const int firings = std::max(2, static_cast<int>(std::lround(e.rpm / 60 * 2 * loop / 2)) * 2);
    const double rate = firings / loop;
    const double period = 1 / rate;
    const double smallPattern[] = {1.0, 0.93, 0.97, 0.9};
    // The large engine's firings alternate strong and weak: a burble at the crank's rate, an octave
    // below its firing.
    const double largePattern[] = {1.0, 0.66, 1.0, 0.66};
    const double* pattern = e.large ? largePattern : smallPattern;
    const double bodyHz = e.large ? 105 : 165, midHz = e.large ? 280 : 420, raspHz = e.large ? 880 : 1250;
    const double rasp = e.onLoad ? 0.38 : 0.08;
    for (int k = 0; k < firings; ++k) {
        const double at = k * period + period * 0.04 * rng.Signed();
        const double amp = pattern[k % 4] * (1 + 0.12 * rng.Signed()) * (e.onLoad ? 1.0 : 0.7);
        Ring(b, at, bodyHz * (1 + 0.03 * rng.Signed()), 0.5 * amp, 55);
        Ring(b, at, midHz, 0.28 * amp, 120);
        Ring(b, at, raspHz * (1 + 0.05 * rng.Signed()), rasp * amp, 260);
        if (e.onLoad)
            Play(b, Noise{at, period * 0.35, 0.22 * amp, Env{0.0005, period * 0.1, 0.5, period * 0.2}, 2600},
                 rng);
    }
    // The firing's own tone, and the crank turn below it in the large engine.
    LoopTone(b, rate, e.onLoad ? 0.16 : 0.12, Wave::Triangle);
    if (e.large) LoopTone(b, rate / 2, 0.14, Wave::Sine);
    // Throttle open: the intake's hiss; shut: a hollow hum.
    if (e.onLoad)
        Play(b, Noise{0, loop, 0.06, Env{0, 0, 1, 0}, 1800}, rng);
    else
        LoopTone(b, rate * 2, 0.05, Wave::Sine);
}

void EngineSmallLowOn(Buffer& b, Rng& rng) {
    EngineLoop(b, rng, {false, kLowRevs, true});
}
void EngineSmallLowOff(Buffer& b, Rng& rng) {
    EngineLoop(b, rng, {false, kLowRevs, false});
}
void EngineSmallHighOn(Buffer& b, Rng& rng) {
    EngineLoop(b, rng, {false, kHighRevs, true});
}
void EngineSmallHighOff(Buffer& b, Rng& rng) {
    EngineLoop(b, rng, {false, kHighRevs, false});
}
void EngineLargeLowOn(Buffer& b, Rng& rng) {
    EngineLoop(b, rng, {true, kLowRevs, true});
}
void EngineLargeLowOff(Buffer& b, Rng& rng) {
    EngineLoop(b, rng, {true, kLowRevs, false});
}
void EngineLargeHighOn(Buffer& b, Rng& rng) {
    EngineLoop(b, rng, {true, kHighRevs, true});
}
void EngineLargeHighOff(Buffer& b, Rng& rng) {
    EngineLoop(b, rng, {true, kHighRevs, false});
}

// The starter whirs and the compression thumps, then the engine catches, flares and falls back
// towards its idle, fading where the running loop takes over.
void EngineStart(Buffer& b, Rng& rng) {
    const double crank = 0.6;
    Play(b, Note{0, crank, 180, 240, Wave::Saw, 0.14, Env{0.03, 0.1, 0.8, 0.05}});
    for (double t = 0.02; t < crank; t += 0.1)
        Ring(b, t, 85, 0.5, 25);
    // Firings from 6 a second to a flare near 1,800 revs (60 a second), then down to idle (28).
    double t = crank;
    const double end = b.seconds() - 0.05;
    while (t < end) {
        const double into = (t - crank) / (end - crank);
        const double rate = into < 0.3 ? 6 + (60 - 6) * (into / 0.3) : 60 - (60 - 28) * ((into - 0.3) / 0.7);
        const double fade = into < 0.6 ? 1.0 : 1 - (into - 0.6) / 0.4;
        const double amp = fade * (1 + 0.1 * rng.Signed());
        Ring(b, t, 165, 0.5 * amp, 55);
        Ring(b, t, 420, 0.28 * amp, 120);
        Ring(b, t, 1250, 0.25 * amp, 260);
        t += 1 / rate;
    }
}

// A dull clunk through the body: the gearbox changing gear.
void GearShiftSound(Buffer& b, Rng& rng) {
    Ring(b, 0.0, 95, 0.7, 30);
    Play(b, Noise{0.01, 0.05, 0.25, Env{0.002, 0.02, 0.4, 0.03}, 900}, rng);
    Ring(b, 0.05, 1300, 0.15, 120);
}

// ==== Car and road ====

// Tick and tock, half the clip apart; the clip loops while the indicator is on.
void IndicatorSound(Buffer& b, Rng& rng) {
    Click(b, 0.0, 2100, 0.7, rng);
    Ring(b, 0.0, 900, 0.25, 160);
    Click(b, b.seconds() / 2, 1600, 0.6, rng);
    Ring(b, b.seconds() / 2, 700, 0.25, 160);
}

// Rubber howling on the tarmac: a wavering whistle with its overtone over a hiss; loops.
void TyreSqueal(Buffer& b, Rng& rng) {
    LoopTone(b, 1050, 0.34, Wave::Sine, 0.45, 7);
    LoopTone(b, 2110, 0.12, Wave::Triangle, 0.45, 7);
    LoopTone(b, 1590, 0.1, Wave::Sine, 0.7, 5);
    Play(b, Noise{0, b.seconds(), 0.22, Env{0, 0, 1, 0}, 3000, 0, true}, rng);
}

// A two-tone car horn; loops while the horn is held.
void Horn(Buffer& b, Rng&) {
    LoopTone(b, 415, 0.3, Wave::Square);
    LoopTone(b, 520, 0.26, Wave::Square);
}

// The tongue clicking into the buckle: a light click, then the latch.
void SeatBelt(Buffer& b, Rng& rng) {
    Ring(b, 0.0, 2300, 0.35, 180);
    Play(b, Noise{0.0, 0.008, 0.3, Hit(), 6000, 0, true}, rng);
    Ring(b, 0.085, 1650, 0.7, 140);
    Ring(b, 0.085, 3900, 0.3, 300);
    Ring(b, 0.085, 420, 0.35, 60);
    Play(b, Noise{0.085, 0.01, 0.4, Hit(), 7000, 0, true}, rng);
}

// A thud through the body with a crunch and a rattle: the car hitting something. The car plays it
// louder the harder the hit.
void Impact(Buffer& b, Rng& rng) {
    Ring(b, 0.0, 68, 1.0, 9);
    Ring(b, 0.0, 140, 0.45, 16);
    Play(b, Noise{0.0, 0.12, 0.55, Env{0.001, 0.04, 0.4, 0.1}, 2500, 0, false, 22}, rng);
    for (int i = 0; i < 5; ++i)
        Ring(b, 0.03 + 0.04 * i + 0.02 * rng.Uniform(), 700 + 900 * rng.Uniform(), 0.12, 45);
}

// ==== Weather ====

// Rain drumming on the roof: a soft hiss, quick bright drops and the dull taps of the roof panel; loops.
void RainSound(Buffer& b, Rng& rng) {
    Play(b, Noise{0, b.seconds(), 0.3, Env{0, 0, 1, 0}, 4500}, rng);
    const int drops = static_cast<int>(b.seconds() * 90);
    for (int i = 0; i < drops; ++i) {
        const double at = rng.Uniform() * b.seconds();
        Ring(b, at, 1800 + rng.Uniform() * 2800, 0.04 + rng.Uniform() * 0.08, 500 + rng.Uniform() * 400);
        if (rng.Below(3) == 0) Ring(b, at, 320 + rng.Uniform() * 220, 0.05 + rng.Uniform() * 0.06, 90);
    }
}

// A crack, then a long roll of low rumble that swells twice before it dies.
void Thunder(Buffer& b, Rng& rng) {
    const double length = b.seconds();
    Play(b, Noise{0.0, 0.12, 0.5, Env{0.002, 0.05, 0.5, 0.1}, 5000, 0, false, 10}, rng);
    Play(b, Noise{0.05, length - 0.6, 0.9, Env{0.25, 0.8, 0.6, 0.5}, 160, 0, false, 0.5}, rng);
    for (double at : {0.6, 1.7})
        Play(b, Noise{at, 1.0, 0.6, Env{0.2, 0.3, 0.5, 0.5}, 260, 120}, rng);
    Ring(b, 0.05, 38, 0.35, 1.4);
}

// ==== The table ====

struct Entry {
    const char* name;
    EffectRecipe recipe;
    bool loops;
};

constexpr Entry kEffects[] = {
    {"buttonClick", ButtonClick, false},
    {"warningSounds", WarningSounds, false},
    {"engineStart", EngineStart, false},
    {"indicatorSound", IndicatorSound, true},
    {"ruleViolationSound", RuleViolationSound, false},
    {"ruleFollowSound", RuleFollowSound, false},
    {"gearShiftSound", GearShiftSound, false},
    {"gameVictory", GameVictory, false},
    {"rainSound", RainSound, true},
    {"levelFail", LevelFail, false},
    {"spinWheel", SpinWheel, false},
    {"bonusSound", BonusSound, false},
    {"failureSound", FailureSound, false},
    {"panelOpen", PanelOpen, false},
    {"loadingSound", LoadingSound, false},
    {"carUnlockSound", CarUnlockSound, false},
    {"engineSmallLowOn", EngineSmallLowOn, true},
    {"engineSmallLowOff", EngineSmallLowOff, true},
    {"engineSmallHighOn", EngineSmallHighOn, true},
    {"engineSmallHighOff", EngineSmallHighOff, true},
    {"engineLargeLowOn", EngineLargeLowOn, true},
    {"engineLargeLowOff", EngineLargeLowOff, true},
    {"engineLargeHighOn", EngineLargeHighOn, true},
    {"engineLargeHighOff", EngineLargeHighOff, true},
    {"tyreSqueal", TyreSqueal, true},
    {"horn", Horn, true},
    {"seatBelt", SeatBelt, false},
    {"impact", Impact, false},
    {"thunder", Thunder, false},
};

const Entry* Find(const std::string& name) {
    for (const Entry& e : kEffects)
        if (name == e.name) return &e;
    return nullptr;
}

} // namespace

EffectRecipe FindEffect(const std::string& name) {
    const Entry* e = Find(name);
    return e ? e->recipe : nullptr;
}

bool EffectLoops(const std::string& name) {
    const Entry* e = Find(name);
    return e && e->loops;
}

} // namespace synth
