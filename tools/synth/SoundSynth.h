// SoundSynth: makes the game's sound clips from scratch (tones, noise, envelopes, chords and
// arpeggios, knocks and rings), so the game ships with sound and no recordings. The same clip path and length
// always give the same samples.
#pragma once

#include <string>
#include <vector>

namespace synth {

class SoundSynth {
public:
    // The clip's samples in [-1, 1], exactly round(seconds * rate) of them. "Music/..." clips are
    // tunes made to loop without a seam; effects are chosen by the last part of the path
    // ("Sounds/buttonClick" -> a click); a name without a recipe gets a short tone.
    static std::vector<float> Render(const std::string& clipPath, double seconds, int rate);

    static bool IsMusic(const std::string& clipPath);
    // True when the name has a recipe of its own.
    static bool HasRecipe(const std::string& clipPath);
    // Music and the looping effects (engine, tyres, horn, rain, indicator) are made to repeat
    // without a seam.
    static bool Loops(const std::string& clipPath);
};

} // namespace synth
