// WindowPlacement: the window's size and full-screen choice, kept in the preferences from one play
// to the next. The command line's --size and --fullscreen win over what was kept.
#pragma once

namespace app {

struct AppOptions;

struct WindowPlacement {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool kept = false; // read from the preferences (the desktop may have shrunk since)
};

// The preference keys.
inline constexpr const char* kPrefWindowWidth = "WindowWidth";
inline constexpr const char* kPrefWindowHeight = "WindowHeight";
inline constexpr const char* kPrefWindowFullscreen = "WindowFullscreen";

// Whether this run keeps the window's placement: a player's run does, a screenshot, a gallery of them
// or a benchmark (whose pictures and figures must not depend on the last play) does not.
bool KeepsWindowPlacement(const AppOptions& options);
// Where the window opens: the command line's size and choice, else the kept ones (a kept size
// outside what --size accepts is ignored), else 1280 x 720 in a window. --size alone opens a window
// of that size, whatever was kept.
WindowPlacement ChooseWindowPlacement(const AppOptions& options);
// Keeps the placement for the next start (saved with the preferences).
void RememberWindowPlacement(const WindowPlacement& placement);

} // namespace app
