// Seeded random source (std::mt19937_64); reset to the default seed by ResetProcessState.
#include "engine/Random.h"

#include "engine/ProcessState.h"

#include <random>

namespace engine {
namespace {
struct State {
    uint64_t seed = Random::kDefaultSeed;
    std::mt19937_64 engine{Random::kDefaultSeed};
};
State& S() {
    static State s;
    return s;
}
const bool registered = RegisterProcessStateReset([] { Random::InitState(Random::kDefaultSeed); });
} // namespace

void Random::InitState(uint64_t seed) {
    (void)registered;
    S().seed = seed;
    S().engine.seed(seed);
}

uint64_t Random::Seed() {
    return S().seed;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Our own reduction rather than std::uniform_int_distribution, whose output differs between
    // standard libraries: a seed must give the same game everywhere.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t x;
    do {
        x = S().engine();
    } while (x >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(x % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

float Random::value() {
    // 24 random bits map exactly onto floats in [0, 1].
    uint64_t x = S().engine() >> 40;
    return static_cast<float>(x) / static_cast<float>((1u << 24) - 1);
}

} // namespace engine
