// SaturatingAdd: coin and spin sums that stop at the int limits instead of wrapping round.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// A total edited up to the top of the range (the save file holds plain ints) stays at the top when
// it is paid more: it never turns into a large negative number.
constexpr int SaturatingAdd(int total, int amount) {
    const std::int64_t sum = static_cast<std::int64_t>(total) + amount;
    return static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
