// WindowPlacement: reading and keeping the window's size and full-screen choice.
#include "WindowPlacement.h"

#include "AppOptions.h"

#include "engine/Preferences.h"

namespace app {
namespace {
// The bounds --size accepts.
constexpr int kMinSide = 16;
constexpr int kMaxSide = 16384;
} // namespace

bool KeepsWindowPlacement(const AppOptions& o) {
    return o.screenshot.empty() && o.shotsDir.empty() && o.benchFrames == 0 && !o.benchBaseline;
}

WindowPlacement ChooseWindowPlacement(const AppOptions& o) {
    WindowPlacement p;
    p.width = o.width;
    p.height = o.height;
    p.fullscreen = o.fullscreen;
    if (!KeepsWindowPlacement(o)) return p;
    using engine::PlayerPrefs;
    if (!o.sizeGiven && PlayerPrefs::HasKey(kPrefWindowWidth) && PlayerPrefs::HasKey(kPrefWindowHeight)) {
        const int w = PlayerPrefs::GetInt(kPrefWindowWidth), h = PlayerPrefs::GetInt(kPrefWindowHeight);
        if (w >= kMinSide && h >= kMinSide && w <= kMaxSide && h <= kMaxSide) {
            p.width = w;
            p.height = h;
            p.kept = true;
        }
    }
    // A size asked for on the command line is a window of that size unless --fullscreen says so.
    if (!o.fullscreen && !o.sizeGiven && PlayerPrefs::HasKey(kPrefWindowFullscreen))
        p.fullscreen = PlayerPrefs::GetInt(kPrefWindowFullscreen) != 0;
    return p;
}

void RememberWindowPlacement(const WindowPlacement& p) {
    engine::PlayerPrefs::SetInt(kPrefWindowWidth, p.width);
    engine::PlayerPrefs::SetInt(kPrefWindowHeight, p.height);
    engine::PlayerPrefs::SetInt(kPrefWindowFullscreen, p.fullscreen ? 1 : 0);
}

} // namespace app
