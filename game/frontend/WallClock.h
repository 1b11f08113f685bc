// WallClock: the device's local date and time as the front end reads it, and the one text form in
// which a date and time is stored in the progress record.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

// Everything that waits in wall-clock time (the 24-hour free spin) asks Now() here, never the system
// clock directly, so tests and scripted runs can put their own "now" in.
//
// Stored text: "MM/dd/yyyy HH:mm:ss" in local time, whole seconds, digits only (no month names, no
// AM/PM), so it reads back the same whatever the device's language. FromText accepts exactly that
// form and nothing else.
class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint Now();
    // Replaces the clock; nullptr puts the system clock back. The process-state reset does that too.
    static void SetNow(std::function<TimePoint()> source);

    static constexpr const char* kTextPattern = "MM/dd/yyyy HH:mm:ss";
    // Local date and time of t, seconds truncated.
    static std::string ToText(TimePoint t);
    // The time a ToText string names; nothing when the text is not in that exact form or names no
    // real date.
    static std::optional<TimePoint> FromText(const std::string& text);
};
