// WallClock: the injectable local clock and the fixed date-and-time text form.
#include "frontend/WallClock.h"

#include "engine/ProcessState.h"

#include <cstdio>
#include <ctime>

namespace {

// The holder is a function-local static, so it is built on first use and works even when another
// file's static initialiser asks for it first.
std::function<WallClock::TimePoint()>& Source() {
    static std::function<WallClock::TimePoint()> source;
    return source;
}

[[maybe_unused]] const bool kWallClockRegistered =
    engine::RegisterProcessStateReset([] { Source() = nullptr; });

// About 200 years either side of 1970, leaving room to add the waiting periods.
constexpr std::time_t kFurthestSeconds = std::time_t{200} * 366 * 24 * 3600;

} // namespace

WallClock::TimePoint WallClock::Now() {
    // An empty function tests false, so with no replacement set the system clock answers.
    return Source() ? Source()() : std::chrono::system_clock::now();
}

void WallClock::SetNow(std::function<TimePoint()> source) {
    Source() = std::move(source);
}

std::string WallClock::ToText(TimePoint t) {
    // Flooring first fixes the rounding: the text never names a second later than t, also for
    // times before 1970.
    const std::time_t seconds =
        std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(t));
    std::tm local{};
    localtime_r(&seconds, &local);
    char buf[96]; // room for any int the fields could hold
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", local.tm_mon + 1, local.tm_mday,
                  local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    return buf;
}

std::optional<WallClock::TimePoint> WallClock::FromText(const std::string& text) {
    // Exactly 19 characters: two-digit fields, a four-digit year, fixed separators.
    static constexpr char kShape[] = "00/00/0000 00:00:00";
    if (text.size() != sizeof kShape - 1) return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == '0' ? !digit : text[i] != kShape[i]) return std::nullopt;
    }
    auto field = [&](size_t at, size_t len) {
        int v = 0;
        for (size_t i = at; i < at + len; ++i)
            v = v * 10 + (text[i] - '0');
        return v;
    };
    std::tm local{};
    local.tm_mon = field(0, 2) - 1;
    local.tm_mday = field(3, 2);
    local.tm_year = field(6, 4) - 1900;
    local.tm_hour = field(11, 2);
    local.tm_min = field(14, 2);
    local.tm_sec = field(17, 2);
    local.tm_isdst = -1;
    const std::tm asked = local;
    const std::time_t seconds = std::mktime(&local);
    if (seconds == static_cast<std::time_t>(-1)) return std::nullopt;
    // The clock counts in units far finer than seconds and holds only a few centuries around 1970;
    // a date beyond them (year 9999, year 1) is as unreadable as a malformed one.
    if (seconds < -kFurthestSeconds || seconds > kFurthestSeconds) return std::nullopt;
    // mktime rolls impossible dates over (02/31 becomes 03/03); such a text names no real date.
    if (local.tm_mon != asked.tm_mon || local.tm_mday != asked.tm_mday || local.tm_year != asked.tm_year)
        return std::nullopt;
    return std::chrono::system_clock::from_time_t(seconds);
}
