// Desktop: the game's window — SDL2 window and events, an OpenGL context with the GL drawing
// backend, the sound device, and the real-time frame loop with its screenshot and benchmark modes.
#pragma once

#include "sdl_gl/FrameTimes.h"
#include "sdl_gl/GlRenderBackend.h"
#include "sdl_gl/InputBridge.h"
#include "sdl_gl/Pixels.h"
#include "sdl_gl/SdlAudioBackend.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

namespace engine {
class World;
}

namespace sdl_gl {

struct DesktopOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false; // the desktop's own resolution
    bool fitDisplay = false; // cut the size to what the desktop leaves free (a size kept from before)
    bool hidden = false;     // a window that is never shown (tests draw offscreen all the same)
    bool vsync = true;
    bool sound = true;
    // The 3D picture's size as a fraction of the window's (see GlRenderBackend::SetRenderScale);
    // 0 picks 0.5 on a software renderer and 1 on a graphics card.
    float renderScale = 0;
    // Keep every finished picture for Capture (tests, screenshots); plain play does without.
    bool keepPicture = true;
    std::string title = "Driving School";
};

struct RunOptions {
    // Save the picture to this PNG once `screenshotAfter` seconds of game time have run, then stop.
    std::string screenshotPath;
    double screenshotAfter = 0;
    // Run this many frames as fast as they go, print their frame-time percentiles, then stop.
    int benchFrames = 0;
    // With benchFrames: no game, the window is only cleared and presented each frame (what every
    // frame costs at least on this display and driver, to compare the game's frames with).
    bool baseline = false;
    // Frames of this many seconds instead of measured ones (screenshots: the same picture every run).
    double fixedStep = 0;
};

class Desktop {
public:
    Desktop();
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Whether there is a display to open a window on; false with the reason.
    static bool DisplayAvailable(std::string* why);

    // Opens the window, the GL context (4.3 core where the driver has it, else 3.3 core) and the
    // sound device (a missing one only warns). False with a reason.
    bool Open(const DesktopOptions& options, std::string* error);
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    // Hooks the world up: screen size, drawing, sound, OpenURL launching. Detach before the world
    // or the desktop goes.
    void Attach(engine::World& world);
    void Detach(engine::World& world);

    // Handles the pending window events; false once the game should stop (window closed, Quit).
    // F11 and Alt+Enter toggle full screen (the game never sees those keys); a resize lays the
    // screen out anew; losing and regaining the keyboard focus calls onFocusChanged.
    bool PumpEvents(engine::World& world);

    // Full screen at the desktop's resolution, or back to the window's own size.
    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    // The window's size in points when it is not full screen: what a next start should open at.
    int windowedWidth() const { return windowedW_; }
    int windowedHeight() const { return windowedH_; }
    bool focused() const { return focused_; }
    // Told when the window loses (false) and regains (true) the keyboard focus, after the held
    // keys and fingers were let go.
    std::function<void(bool focused)> onFocusChanged;
    // Shows the frame just drawn.
    void Swap();

    // The frame loop until the window closes or the game quits (or a screenshot or benchmark run
    // ends). Returns the exit code: 0, or 1 when a screenshot could not be written.
    int Run(engine::World& world, const RunOptions& options, std::ostream& out);

    // The last drawn picture.
    bool Capture(Pixels* out);

    GlRenderBackend& renderer() { return *renderer_; }
    SdlAudioBackend& audio() { return *audio_; }
    InputBridge& input() { return input_; }
    int drawableWidth() const { return drawableW_; }
    int drawableHeight() const { return drawableH_; }

private:
    void UpdateSize();
    void SetFocused(engine::World& world, bool focused);

    void* window_ = nullptr;  // SDL_Window
    void* context_ = nullptr; // SDL_GLContext
    std::shared_ptr<GlRenderBackend> renderer_;
    std::shared_ptr<SdlAudioBackend> audio_;
    InputBridge input_;
    int drawableW_ = 0;
    int drawableH_ = 0;
    int windowedW_ = 0;
    int windowedH_ = 0;
    bool fullscreen_ = false;
    bool focused_ = true;
    bool sdlStarted_ = false;
};

} // namespace sdl_gl
