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

    static constexpr uint64_t kDefaultSeed = 20261222;
};

} // namespace engine
