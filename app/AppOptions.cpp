// The game's command line: every flag with its value checked, nothing started on a bad one.
#include "AppOptions.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

namespace app {

const char* Usage() {
    return "usage: driveschool [--headless] [--data-dir DIR] [--script FILE|-] [--fps N]\n"
           "                   [--device-memory MB] [--offline] [--seed N]\n"
           "                   [--remote-config FILE]\n";
}

namespace {
bool ToNumber(const std::string& s, double* out) {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (s.empty() || *end != '\0' || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}
} // namespace

bool ParseOptions(int argc, char** argv, AppOptions* o, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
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
            if (!value(&o->dataDir))
                return false;
            if (o->dataDir.empty()) {
                *error = "--data-dir needs a folder";
                return false;
            }
        } else if (a == "--script") {
            if (!value(&o->script))
                return false;
        } else if (a == "--remote-config") {
            if (!value(&o->remoteConfig))
                return false;
        } else if (a == "--fps") {
            if (!value(&v))
                return false;
            if (!ToNumber(v, &num) || num < 1 || num > 1000) {
                *error = "--fps needs a number from 1 to 1000, not '" + v + "'";
                return false;
            }
            o->fps = num;
        } else if (a == "--device-memory") {
            if (!value(&v))
                return false;
            if (!ToNumber(v, &num) || num < 1 || num > 1e7 || num != std::floor(num)) {
                *error = "--device-memory needs a whole number of MB, not '" + v + "'";
                return false;
            }
            o->deviceMemory = static_cast<int>(num);
        } else if (a == "--seed") {
            if (!value(&v))
                return false;
            if (!ToNumber(v, &num) || num < 0 || num != std::floor(num) || num > 9.007e15) {
                *error = "--seed needs a non-negative whole number, not '" + v + "'";
                return false;
            }
            o->seed = static_cast<uint64_t>(num);
        } else {
            *error = "unknown option '" + std::string(a) + "'";
            return false;
        }
    }
    return true;
}

} // namespace app
