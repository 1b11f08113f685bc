// SoundSynth: picks a clip's recipe by its path and finishes the samples (level, edges).
#include "SoundSynth.h"

#include "Effects.h"
#include "Music.h"
#include "SynthKit.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

// "a/b/rainSound" gives "rainSound", and a path without a slash is returned whole.
std::string LastPart(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

bool SoundSynth::IsMusic(const std::string& clipPath) {
    // Matches only at the very start, so a "Music/" folder deeper in the path does not count.
    return clipPath.rfind("Music/", 0) == 0;
}

bool SoundSynth::HasRecipe(const std::string& clipPath) {
    const std::string name = LastPart(clipPath);
    return IsMusic(clipPath) ? FindTrack(name) != nullptr : FindEffect(name) != nullptr;
}

bool SoundSynth::Loops(const std::string& clipPath) {
    return IsMusic(clipPath) || EffectLoops(LastPart(clipPath));
}

std::vector<float> SoundSynth::Render(const std::string& clipPath, double seconds, int rate) {
    const auto samples = static_cast<size_t>(std::max(0LL, std::llround(seconds * rate)));
    const std::string name = LastPart(clipPath);
    const bool music = IsMusic(clipPath);
    const bool loops = Loops(clipPath);
    Buffer b(samples, rate, loops);
    Rng rng(Hash(clipPath));
    if (music) {
        if (TrackRecipe track = FindTrack(name))
            track(b);
        else
            AnyTrack(b, name);
    } else if (EffectRecipe effect = FindEffect(name)) {
        effect(b, rng);
    } else {
        // No recipe: a short tone whose pitch follows the name.
        const double length = std::min(0.4, b.seconds() * 0.8);
        Play(b, Note{0, length, 300.0 + static_cast<double>(Hash(clipPath) % 600), 0, Wave::Triangle, 0.5,
                     Env{0.01, 0.05, 0.7, 0.05}});
    }
    // Every clip is written near full scale; how loud each one plays is the game's mix table.
    Normalise(b.s, 0.89f);
    if (!loops) Fade(b.s, rate);
    return std::move(b.s);
}

} // namespace synth
