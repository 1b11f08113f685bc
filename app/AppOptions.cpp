// The game's command line: every flag with its value checked, nothing started on a bad one.
#include "AppOptions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace app {

// Turns the command line into an AppOptions, or into false and a one-line reason. ParseOptions
// first walks the arguments from left to right, checking and storing each value by itself. Rules
// that join several flags come after that loop, so the flags can be given in any order. Fields
// stored before a failure stay changed, so the options are only meaningful when the result is
// true.
const char* Usage() {
    return "usage: driveschool [--headless] [--data-dir DIR] [--script FILE|-] [--fps N]\n"
           "                   [--device-memory MB] [--offline] [--seed N]\n"
           "                   [--remote-config FILE] [--replay FILE]\n"
           "                   [--fullscreen] [--size WxH] [--screenshot FILE [--after SECONDS]]\n"
           "                   [--shots DIR] [--bench-frames N [--bench-baseline]] [--render-scale F]\n";
}

namespace {
// The whole string has to be a number. Parsing "60x" stops at the x and is refused; an empty
// string stops at its terminator and needs its own test. The finite test turns away "inf", "nan"
// and overflows such as "1e999". Exponents are accepted, so "1e3" is 1000. On failure *out is left
// alone.
bool ToNumber(const std::string& s, double* out) {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (s.empty() || *end != '\0' || !std::isfinite(v)) return false;
    *out = v;
    return true;
}
} // namespace

// Expects *o to hold its defaults, since only the flags present overwrite fields. A repeated flag
// takes its last value, and --help does not stop the remaining arguments from being checked.
bool ParseOptions(int argc, char** argv, AppOptions* o, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read it as a flag. It
        // is taken whatever it looks like, which lets "--fps -5" reach the range check and get
        // that message.
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) {
                *error = "option '" + std::string(a) + "' needs a value";
                return false;
            }
            *out = argv[++i];
            return true;
        };
        std::string v;
        double num = 0;
        if (a == "--headless") {
            o->headless = true;
        } else if (a == "--help" || a == "-h") {
            o->help = true;
        } else if (a == "--offline") {
            o->offline = true;
        } else if (a == "--data-dir") {
            if (!value(&o->dataDir)) return false;
            if (o->dataDir.empty()) {
                *error = "--data-dir needs a folder";
                return false;
            }
        } else if (a == "--script") {
            if (!value(&o->script)) return false;
        } else if (a == "--remote-config") {
            if (!value(&o->remoteConfig)) return false;
        } else if (a == "--fps") {
            if (!value(&v)) return false;
            if (!ToNumber(v, &num) || num < 1 || num > 1000) {
                *error = "--fps needs a number from 1 to 1000, not '" + v + "'";
                return false;
            }
            o->fps = num;
        } else if (a == "--device-memory") {
            if (!value(&v)) return false;
            // Comparing with the floor refuses fractions, and the upper limit keeps the cast to
            // int in range. Zero is refused because it is the default that means no override.
            if (!ToNumber(v, &num) || num < 1 || num > 1e7 || num != std::floor(num)) {
                *error = "--device-memory needs a whole number of MB, not '" + v + "'";
                return false;
            }
            o->deviceMemory = static_cast<int>(num);
        } else if (a == "--seed") {
            if (!value(&v)) return false;
            // The limit lies just under 2^53, up to which a double holds every whole number
            // exactly, so the seed typed is the seed stored.
            if (!ToNumber(v, &num) || num < 0 || num != std::floor(num) || num > 9.007e15) {
                *error = "--seed needs a non-negative whole number, not '" + v + "'";
                return false;
            }
            o->seed = static_cast<uint64_t>(num);
        } else if (a == "--fullscreen") {
            o->fullscreen = true;
        } else if (a == "--size") {
            if (!value(&v)) return false;
            int w = 0, h = 0;
            char tail = 0;
            // The trailing %c catches leftovers: "1280x720" converts two items, "1280x720p" three
            // and "1280" one, and only two is accepted.
            if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 16 || h < 16 || w > 16384 ||
                h > 16384) {
                *error = "--size needs WIDTHxHEIGHT from 16x16 to 16384x16384, not '" + v + "'";
                return false;
            }
            o->width = w;
            o->height = h;
            o->sizeGiven = true;
        } else if (a == "--screenshot") {
            if (!value(&o->screenshot)) return false;
            // An empty name means "not given" to the checks after the loop, so it cannot be let
            // through as a value.
            if (o->screenshot.empty()) {
                *error = "--screenshot needs a file name";
                return false;
            }
        } else if (a == "--replay") {
            if (!value(&o->replay)) return false;
            if (o->replay.empty()) {
                *error = "--replay needs a replay file";
                return false;
            }
        } else if (a == "--shots") {
            if (!value(&o->shotsDir)) return false;
            if (o->shotsDir.empty()) {
                *error = "--shots needs a folder";
                return false;
            }
        } else if (a == "--after") {
            if (!value(&v)) return false;
            if (!ToNumber(v, &num) || num < 0 || num > 86400) {
                *error = "--after needs seconds from 0 to 86400, not '" + v + "'";
                return false;
            }
            o->after = num;
            // Recorded separately because 0 is both the default and a valid delay.
            o->afterGiven = true;
        } else if (a == "--render-scale") {
            if (!value(&v)) return false;
            // With 0 out of range, a stored 0 keeps meaning that the flag was not given, which the
            // headless check below relies on.
            if (!ToNumber(v, &num) || num < 0.25 || num > 1) {
                *error = "--render-scale needs a number from 0.25 to 1, not '" + v + "'";
                return false;
            }
            o->renderScale = static_cast<float>(num);
        } else if (a == "--bench-frames") {
            if (!value(&v)) return false;
            if (!ToNumber(v, &num) || num < 1 || num > 1e6 || num != std::floor(num)) {
                *error = "--bench-frames needs a whole number from 1 to 1000000, not '" + v + "'";
                return false;
            }
            o->benchFrames = static_cast<int>(num);
        } else if (a == "--bench-baseline") {
            o->benchBaseline = true;
        } else {
            *error = "unknown option '" + std::string(a) + "'";
            return false;
        }
    }
    // Flags that only mean something together, or only with the window.
    if (o->afterGiven && o->screenshot.empty()) {
        *error = "--after goes with --screenshot";
        return false;
    }
    // --size is left out of this list because a headless run uses it as the device's screen size.
    if (o->headless && (!o->screenshot.empty() || !o->shotsDir.empty() || o->benchFrames > 0 ||
                        o->fullscreen || o->renderScale > 0)) {
        *error = "--screenshot, --shots, --bench-frames, --fullscreen and --render-scale need the window, "
                 "not --headless";
        return false;
    }
    if (!o->replay.empty() &&
        (!o->script.empty() || !o->screenshot.empty() || !o->shotsDir.empty() || o->benchFrames > 0)) {
        *error = "--replay plays a recorded attempt alone: not with --script, --screenshot, --shots or "
                 "--bench-frames";
        return false;
    }
    if (!o->shotsDir.empty() && o->script.empty()) {
        *error = "--shots needs a --script whose screenshot lines it saves";
        return false;
    }
    if (o->benchBaseline && o->benchFrames == 0) {
        *error = "--bench-baseline goes with --bench-frames";
        return false;
    }
    // Each test adds 0 or 1, so the sum counts the modes asked for; --screenshot with --shots
    // makes 2 and is refused.
    if ((!o->screenshot.empty()) + (!o->shotsDir.empty()) + (o->benchFrames > 0) > 1) {
        *error = "--screenshot, --shots and --bench-frames cannot run together";
        return false;
    }
    return true;
}

} // namespace app
