// The game's command line.
#pragma once

#include <cstdint>
#include <string>

namespace app {

struct AppOptions {
    bool headless = false;
    bool help = false;
    std::string dataDir;
    std::string script; // "-" reads standard input; empty runs the demo script
    double fps = 60;
    int deviceMemory = 0; // MB; 0 keeps the machine's own figure
    bool offline = false;
    uint64_t seed = 20261222;
    std::string remoteConfig; // a remote-configuration file instead of the data folder's
};

// False with a reason for an unknown flag, a missing value or a value out of range.
bool ParseOptions(int argc, char** argv, AppOptions* out, std::string* error);
const char* Usage();

} // namespace app
