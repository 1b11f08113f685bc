// The sound synthesiser: every clip the game lists has a recipe of its own, the same clip always
// comes out the same, and its music has bass, chords and melody, and drums.
#include "SoundSynth.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef DRIVESCHOOL_SOUNDS_JSON
#error "tools/synth sets where the sound list is"
#endif

namespace {

std::vector<std::string> ListedPaths() {
    std::ifstream in(DRIVESCHOOL_SOUNDS_JSON, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    std::vector<std::string> paths;
    if (doc.is_object() && doc.contains("clips"))
        for (const auto& c : doc["clips"])
            paths.push_back(c.value("path", std::string()));
    return paths;
}

// Energy of a band, by a one-pole band-pass made of two low-passes.
double BandRms(const std::vector<float>& s, int rate, double lowHz, double highHz) {
    auto coef = [&](double hz) { return 1 - std::exp(-2 * 3.14159265358979 * hz / rate); };
    const double a = coef(lowHz), b = coef(highHz);
    double lo = 0, hi = 0, sum = 0;
    for (float v : s) {
        lo += a * (v - lo);
        hi += b * (v - hi);
        sum += (hi - lo) * (hi - lo);
    }
    return std::sqrt(sum / static_cast<double>(s.size()));
}

TEST(SoundSynth, EveryListedClipHasARecipeAndComesOutTheSameEveryTime) {
    const std::vector<std::string> paths = ListedPaths();
    ASSERT_FALSE(paths.empty());
    for (const std::string& path : paths)
        EXPECT_TRUE(synth::SoundSynth::HasRecipe(path)) << path << " would be a plain tone";
    EXPECT_FALSE(synth::SoundSynth::HasRecipe("Sounds/noSuchThing"));

    for (const char* path : {"Sounds/engineLargeLowOn", "Sounds/thunder", "Sounds/buttonClick"}) {
        SCOPED_TRACE(path);
        const std::vector<float> a = synth::SoundSynth::Render(path, 1.2, 22050);
        EXPECT_EQ(a, synth::SoundSynth::Render(path, 1.2, 22050));
        EXPECT_EQ(a.size(), 26460u);
    }
    EXPECT_NE(synth::SoundSynth::Render("Sounds/engineSmallLowOn", 1.2, 22050),
              synth::SoundSynth::Render("Sounds/engineLargeLowOn", 1.2, 22050));
}

TEST(SoundSynth, ATrackHasBassChordsMelodyAndDrums) {
    const int rate = 22050;
    const std::vector<float> track = synth::SoundSynth::Render("Music/drive_rush_hour", 14, rate);
    const double bass = BandRms(track, rate, 40, 160), middle = BandRms(track, rate, 250, 1200),
                 top = BandRms(track, rate, 5000, 10000);
    EXPECT_GT(bass, 0.02);
    EXPECT_GT(middle, 0.02);
    EXPECT_GT(top, 0.005) << "hats and snares";
    // Every beat of the drums is a burst of highs: the high band's level swings from beat to beat.
    const int beat = static_cast<int>(rate * 14 / (8 * 4.0)); // 8 bars of 4/4 fill 14 s
    std::vector<float> onBeat, offBeat;
    for (size_t i = 0; i + static_cast<size_t>(beat) < track.size(); i += static_cast<size_t>(beat)) {
        onBeat.insert(onBeat.end(), track.begin() + static_cast<long>(i),
                      track.begin() + static_cast<long>(i + 400));
        offBeat.insert(offBeat.end(), track.begin() + static_cast<long>(i + beat / 4),
                       track.begin() + static_cast<long>(i + beat / 4 + 400));
    }
    EXPECT_GT(BandRms(onBeat, rate, 3000, 10000), 1.5 * BandRms(offBeat, rate, 3000, 10000));
}

} // namespace
