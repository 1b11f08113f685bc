// TextFormats: how the driving screens write coins, level times and speeds.
#include "career/TextFormats.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

std::string TextFormats::Coins(int value) {
    const int64_t v = value;
    std::string digits = std::to_string(std::llabs(v));
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return v < 0 ? "-" + out : out;
}

std::string TextFormats::LevelTime(float seconds) {
    if (!(seconds > 0)) // negative or not a number: a clock that has not run
        seconds = 0;
    // Whole milliseconds first, so that 42.4999 read from a float sum shows as 42.50.
    const int64_t ms = std::llround(static_cast<double>(seconds) * 1000.0);
    const int64_t minutes = (ms / 60000) % 60;
    const int64_t secs = (ms / 1000) % 60;
    const int64_t hundredths = (ms % 1000) / 10;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(minutes),
                  static_cast<long long>(secs), static_cast<long long>(hundredths));
    return buf;
}

std::string TextFormats::Speed(float value) {
    if (!std::isfinite(value)) return "0";
    return std::to_string(std::llround(static_cast<double>(value)));
}
