// The game's one source of random draws, seeded so that a scripted run can be repeated (--seed).
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    static uint64_t Seed();
    // [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // [0, 1].
    static float value();

    // Draws for what is only heard or seen and never decides play (the music's order, a click's
    // pitch): a stream of their own, seeded with the game's, so that adding a music track or a
    // button sound leaves every prize, question and spawn of a seed as it was.
    static int CosmeticRange(int minInclusive, int maxExclusive);
    static float CosmeticRange(float minInclusive, float maxInclusive);

    static constexpr uint64_t kDefaultSeed = 20261222;
};

} // namespace engine
