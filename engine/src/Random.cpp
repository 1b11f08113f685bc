// Seeded random source (std::mt19937_64); reset to the default seed by ResetProcessState.
#include "engine/Random.h"

#include "engine/ProcessState.h"

#include <random>

namespace engine {
namespace {
// The cosmetic stream's seed differs from the game's so the two never draw the same numbers.
constexpr uint64_t kCosmeticSalt = 0x9E3779B97F4A7C15ull;

struct State {
    uint64_t seed = Random::kDefaultSeed;
    std::mt19937_64 engine{Random::kDefaultSeed};
    std::mt19937_64 cosmetic{Random::kDefaultSeed ^ kCosmeticSalt};
};
State& S() {
    static State s;
    return s;
}
const bool kRandomRegistered = RegisterProcessStateReset([] { Random::InitState(Random::kDefaultSeed); });
} // namespace

void Random::InitState(uint64_t seed) {
    (void)kRandomRegistered;
    S().seed = seed;
    S().engine.seed(seed);
    S().cosmetic.seed(seed ^ kCosmeticSalt);
}

uint64_t Random::Seed() {
    return S().seed;
}

namespace {

// Our own reduction rather than std::uniform_int_distribution, whose output differs between
// standard libraries: a seed must give the same game everywhere.
int IntIn(std::mt19937_64& engine, int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t x;
    do {
        x = engine();
    } while (x >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(x % span));
}

// 24 random bits map exactly onto floats in [0, 1].
float Unit(std::mt19937_64& engine) {
    uint64_t x = engine() >> 40;
    return static_cast<float>(x) / static_cast<float>((1u << 24) - 1);
}

} // namespace

int Random::Range(int minInclusive, int maxExclusive) {
    return IntIn(S().engine, minInclusive, maxExclusive);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

float Random::value() {
    return Unit(S().engine);
}

int Random::CosmeticRange(int minInclusive, int maxExclusive) {
    return IntIn(S().cosmetic, minInclusive, maxExclusive);
}

float Random::CosmeticRange(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Unit(S().cosmetic);
}

} // namespace engine
