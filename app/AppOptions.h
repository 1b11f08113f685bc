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
    // A replay file (replay_<kind>_<level>.json of a data folder) played instead of a script, from
    // the start files it keeps, in a data folder of its own.
    std::string replay;
    // --- the window ---
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
    bool sizeGiven = false; // headless runs take it as the device's screen size
    std::string screenshot; // save a PNG after `after` seconds of game time, then quit
    double after = 0;
    bool afterGiven = false;
    // A script played in the window whose `screenshot NAME` lines save DIR/NAME.png; the run ends
    // with the script.
    std::string shotsDir;
    int benchFrames = 0;        // print frame-time percentiles of this many frames, then quit
    bool benchBaseline = false; // the benchmark's window only clears and presents: the floor to compare with
    float renderScale = 0;      // the 3D picture's size to the window's; 0: the window decides
};

// False with a reason for an unknown flag, a missing value or a value out of range.
bool ParseOptions(int argc, char** argv, AppOptions* out, std::string* error);
const char* Usage();

} // namespace app
