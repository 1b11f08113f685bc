// Desktop: SDL start-up, the GL context, hooking a world up, and the frame loop.
#include "sdl_gl/Desktop.h"

#include "PassTimes.h"

#include "sdl_gl/PngFile.h"

#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/RenderSystem.h"

#include <GL/glew.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <ostream>

namespace sdl_gl {
namespace {

// A measured frame longer than this drives the game as this long (a stall must not jump the game).
constexpr double kMaxFrameSeconds = 0.25;
// Frames run before the benchmark starts measuring (first uploads, text pictures, caches).
constexpr int kBenchWarmupFrames = 10;

// The window is stored as an untyped pointer; SDL calls get it back through this cast.
SDL_Window* Win(void* w) {
    return static_cast<SDL_Window*>(w);
}

// F11, or Enter (either one) with Alt and nothing else held: the full-screen toggle of desktop games.
bool IsFullscreenKey(const SDL_Keysym& k) {
    // Drops Caps Lock, Num Lock and the like from the state, so a lock that is on does not block
    // the shortcut.
    const Uint16 mods = k.mod & (KMOD_CTRL | KMOD_SHIFT | KMOD_ALT | KMOD_GUI);
    if (k.sym == SDLK_F11) return mods == 0;
    return (k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER) && mods != 0 && (mods & ~KMOD_ALT) == 0;
}

std::string SizeText(int w, int h) {
    return std::to_string(w) + "x" + std::to_string(h);
}

} // namespace

Desktop::Desktop() = default;

Desktop::~Desktop() {
    Close();
}

// A variable that is set but empty counts as missing. This looks only at the environment and does
// not try to connect.
bool Desktop::DisplayAvailable(std::string* why) {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    if ((x && *x) || (wl && *wl)) return true;
    if (why) *why = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return false;
}

// Brings things up in the order they depend on each other: SDL, window, GL context, GL functions,
// renderer, then sound. A failure once SDL has started goes through Close, which takes down
// whatever exists so far. Missing gamepads or sound only give a warning. Calling it with a window
// already open changes nothing and returns true.
bool Desktop::Open(const DesktopOptions& o, std::string* error) {
    if (window_) return true;
    // Touches stay touches and the mouse stays the mouse: no made-up events of the other kind.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Keeps SDL from asking an X11 window manager to switch compositing off for this window.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    // From here on Close has to call SDL_Quit, even when no window follows.
    sdlStarted_ = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        engine::Log::Warning(std::string("no gamepads: ") + SDL_GetError());

    // SDL reads the framebuffer attributes when it creates the window, so they are set before it.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0); // the scene draws offscreen with its own depth
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A size kept from a larger screen than this one is cut to what the desktop leaves free.
    int width = o.width, height = o.height;
    SDL_Rect usable;
    // Each side is cut by itself: 2560x1440 on a desktop with 1920x1040 free becomes 1920x1040,
    // which changes the proportions.
    if (o.fitDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        width = std::min(width, usable.w);
        height = std::min(height, usable.h);
    }
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               flags);
    if (!window_) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        Close();
        return false;
    }
    // Compute programs need 4.3; everything else runs on 3.3.
    for (auto [major, minor] : {std::pair{4, 3}, std::pair{3, 3}}) {
        // The version is read when a context is created, so it is set again for each try. If both
        // fail, the error below is the one from the 3.3 try.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
        context_ = SDL_GL_CreateContext(Win(window_));
        if (context_) break;
    }
    if (!context_) {
        if (error) *error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        Close();
        return false;
    }
    // Must come before glewInit: it makes GLEW load functions a core context does not announce in
    // the old extension string.
    glewExperimental = GL_TRUE;
    GLenum glew = glewInit();
    // GLEW reports a missing GLX display on EGL (Wayland) after loading every GL function.
    if (glew != GLEW_OK && glew != GLEW_ERROR_NO_GLX_DISPLAY) {
        if (error)
            *error =
                std::string("cannot load OpenGL: ") + reinterpret_cast<const char*>(glewGetErrorString(glew));
        Close();
        return false;
    }
    // glewInit can leave a GL error behind in a core context; emptying the queue keeps later
    // checks from taking it for their own.
    while (glGetError() != GL_NO_ERROR) {
    }
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
    renderer_ = std::make_shared<GlRenderBackend>();
    if (!renderer_->Init(error)) {
        Close();
        return false;
    }
    renderer_->SetKeepPicture(o.keepPicture);
    // A positive option wins. Otherwise a software renderer gets half scale and other drivers full
    // scale.
    renderer_->SetRenderScale(o.renderScale > 0               ? o.renderScale
                              : renderer_->softwareRenderer() ? 0.5f
                                                              : 1.0f);
    // Made even when sound is off, so Attach has a backend to hand over; only Open touches the
    // device.
    audio_ = std::make_shared<SdlAudioBackend>();
    if (o.sound) {
        std::string why;
        if (!audio_->Open(&why)) engine::Log::Warning("Playing without sound: " + why);
    }
    fullscreen_ = o.fullscreen;
    // The size to return to from full screen, kept even when the game starts that way.
    windowedW_ = width;
    windowedH_ = height;
    UpdateSize();
    engine::Log::Info(
        "Window " + std::to_string(drawableW_) + "x" + std::to_string(drawableH_) +
        (fullscreen_ ? " full screen" : "") + ", OpenGL " + renderer_->info().version + " (" +
        renderer_->info().renderer + ")" + (renderer_->info().compute ? "" : ", no compute programs") +
        (renderer_->renderScale() < 1
             ? ", 3D drawn at " +
                   std::to_string(static_cast<int>(std::lround(renderer_->renderScale() * 100))) + "%"
             : std::string()));
    return true;
}

// Takes things down in the reverse order of Open. Both backends are shared pointers, so another
// holder keeps them alive past the reset; call Detach on attached worlds first. Each handle is
// checked and cleared, so a second call, such as the destructor's, finds nothing left to do.
void Desktop::Close() {
    audio_.reset();
    renderer_.reset(); // GL objects go while the context is still there
    if (context_) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
        context_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(Win(window_));
        window_ = nullptr;
    }
    if (sdlStarted_) {
        SDL_Quit();
        sdlStarted_ = false;
    }
}

// Passes one size to everyone who needs it: input gets points and pixels to convert between them,
// the renderer and the engine get pixels only. Needs an open window and a renderer.
void Desktop::UpdateSize() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(Win(window_), &ww, &wh);
    SDL_GL_GetDrawableSize(Win(window_), &drawableW_, &drawableH_);
    input_.SetWindowSize(ww, wh, drawableW_, drawableH_);
    renderer_->SetDrawableSize(drawableW_, drawableH_);
    engine::Device::SetScreenSize(drawableW_, drawableH_);
}

// Call after a successful Open. The size goes out first, so the engine knows the real screen
// before the systems get their backends.
void Desktop::Attach(engine::World& world) {
    UpdateSize();
    world.GetOrAddSystem<engine::RenderSystem>().SetBackend(renderer_);
    world.GetOrAddSystem<engine::AudioSystem>().SetBackend(audio_);
    engine::Application::SetOpenUrlEnabled(true);
}

// Looks the systems up without adding them, so a world that lacks one is left as it is.
void Desktop::Detach(engine::World& world) {
    if (auto* r = world.FindSystem<engine::RenderSystem>()) r->SetBackend(nullptr);
    if (auto* a = world.FindSystem<engine::AudioSystem>()) a->SetBackend(nullptr);
}

// Does nothing without a window or when the mode is already the asked one. If SDL refuses,
// fullscreen_ keeps its old value and still matches the window.
void Desktop::SetFullscreen(bool on) {
    if (!window_ || on == fullscreen_) return;
    if (SDL_SetWindowFullscreen(Win(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        engine::Log::Warning(std::string("Cannot switch full screen ") + (on ? "on" : "off") + ": " +
                             SDL_GetError());
        return;
    }
    // Set before the resize events are read: PumpEvents saves the windowed size only while this is
    // false, so the full-screen size does not replace it.
    fullscreen_ = on;
    // Back in a window, it gets its own size again (without a window manager nobody else gives it).
    if (!on) SDL_SetWindowSize(Win(window_), windowedW_, windowedH_);
    // Done at once instead of waiting for the size event, so the next frame already has the right
    // size.
    UpdateSize();
    engine::Log::Info(std::string("Full screen ") + (on ? "on" : "off") + ": " +
                      SizeText(drawableW_, drawableH_));
}

// Acts only on a change, as SDL may report the same state again. Held input is let go before the
// callback runs, so the callback does not see keys stuck down.
void Desktop::SetFocused(engine::World& world, bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    if (!focused) input_.ReleaseAll(world);
    if (onFocusChanged) onFocusChanged(focused);
}

// Empties the whole SDL queue before a frame. Window events and the full-screen shortcut are dealt
// with here and do not reach the game; the rest goes to input_. False means the game has asked to
// quit.
bool Desktop::PumpEvents(engine::World& world) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED: {
                // Kept to compare: after SetFullscreen the size is already up to date, so its
                // event does not log the same change twice.
                const int oldW = drawableW_, oldH = drawableH_;
                UpdateSize();
                const bool full = (SDL_GetWindowFlags(Win(window_)) & SDL_WINDOW_FULLSCREEN) != 0;
                // Both the window's own flag and ours must say windowed. Going from 1280x720 to a
                // 1920x1080 full screen would otherwise store 1920x1080 as the size to return to.
                if (!full && !fullscreen_) SDL_GetWindowSize(Win(window_), &windowedW_, &windowedH_);
                if (drawableW_ != oldW || drawableH_ != oldH)
                    engine::Log::Info("Window resized to " + SizeText(drawableW_, drawableH_));
                break;
            }
            case SDL_WINDOWEVENT_FOCUS_LOST:
                SetFocused(world, false);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                SetFocused(world, true);
                break;
            default:
                break;
            }
            continue;
        }
        // The release is swallowed along with the press, and repeats are ignored, so holding the
        // key switches only once.
        if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && IsFullscreenKey(e.key.keysym)) {
            if (e.type == SDL_KEYDOWN && !e.key.repeat) SetFullscreen(!fullscreen_);
            continue;
        }
        input_.Handle(world, e);
    }
    return !engine::Application::QuitRequested();
}

void Desktop::Swap() {
    SDL_GL_SwapWindow(Win(window_));
}

// False when there is no renderer or it has no picture to give.
bool Desktop::Capture(Pixels* out) {
    return renderer_ && renderer_->ReadScreen(out);
}

// Each turn handles events, picks a time step, draws, swaps and then checks for a screenshot. The
// loop ends when the game quits, the benchmark has its frames or the screenshot is taken. Returns
// 1 only for a failed screenshot, otherwise 0.
int Desktop::Run(engine::World& world, const RunOptions& o, std::ostream& out) {
    using Clock = std::chrono::steady_clock;
    const bool bench = o.benchFrames > 0;
    const bool screenshot = !o.screenshotPath.empty();
    FrameTimes times;
    double gameSeconds = 0;
    int frames = 0;
    auto last = Clock::now();
    std::clock_t cpuStart = 0; // processor time of every thread, the driver's included
    int rc = 0;
    while (PumpEvents(world)) {
        auto now = Clock::now();
        double measured = std::chrono::duration<double>(now - last).count();
        last = now;
        // The processor clock starts together with the first measured frame, so the totals below
        // leave the warm-up out.
        if (bench && frames == kBenchWarmupFrames) {
            cpuStart = std::clock();
            PassTimes::Get().Reset();
        }
        // The time read here belongs to the frame before, hence > and not >=. With 100 frames
        // asked, the times of frames 10 to 109 are added and the loop stops before drawing frame
        // 110.
        if (bench && frames > kBenchWarmupFrames) times.Add(measured * 1000.0);
        if (bench && static_cast<int>(times.count()) >= o.benchFrames) break;
        // A fixed step replaces the clock altogether. Otherwise a stall of 2 s moves the game on
        // by 0.25 s.
        double dt = o.fixedStep > 0 ? o.fixedStep : std::min(measured, kMaxFrameSeconds);
        // Almost no time has passed before the first frame, so it gets a normal step instead of
        // one near zero.
        if (frames == 0 && o.fixedStep <= 0) dt = 1.0 / 60.0;
        // Clears and swaps without running the world, which shows what a frame costs with no game
        // in it.
        if (o.baseline) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, drawableW_, drawableH_);
            glClearColor(0.2f, 0.3f, 0.4f, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        } else {
            world.Frame(dt);
        }
        Swap();
        PassTimes::Get().Mark("swap");
        PassTimes::Get().EndFrame();
        gameSeconds += dt;
        ++frames;
        // The small margin absorbs rounding: ten steps of 0.1 add up to just under 1, and should
        // still count as 1 s.
        if (screenshot && gameSeconds + 1e-9 >= o.screenshotAfter) {
            Pixels p;
            std::string why;
            if (!Capture(&p) || !PngFile::Write(o.screenshotPath, p, &why)) {
                // A failed Capture gives no reason, so an empty text here means there was no
                // picture.
                out << "error: screenshot failed: " << (why.empty() ? "nothing was drawn" : why) << '\n';
                rc = 1;
            } else {
                out << "screenshot: " << o.screenshotPath << " (" << p.width << "x" << p.height << ", after "
                    << frames << " frames)\n";
            }
            break;
        }
    }
    // Also reached when the player quits early; the figures then cover the frames measured so far.
    if (bench) {
        out << "bench: " << drawableW_ << "x" << drawableH_ << ", " << renderer_->info().renderer << ", "
            << times.Summary() << '\n';
        const GlRenderBackend::Stats st = renderer_->stats();
        out << "bench: last frame " << st.meshDraws << " objects in " << st.meshCalls << " draw calls, "
            << st.culled << " culled, " << st.particles << " particles, " << st.uiQuads << " UI quads\n";
        // What the frames cost the processors, whatever else ran beside them: a steadier figure
        // than the times on a busy machine, and with a software renderer the work of the drawing.
        char line[64];
        // Clock ticks to milliseconds, then shared over the measured frames: 500 ms over 100
        // frames prints 5.00.
        const double cpuMs = static_cast<double>(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC;
        // With no measured frames it prints 0.00 instead of dividing by zero.
        std::snprintf(line, sizeof line, "%.2f",
                      times.count() ? cpuMs / static_cast<double>(times.count()) : 0.0);
        out << "bench: processor time " << line << " ms a frame (all threads)\n";
        std::snprintf(line, sizeof line, "%.1f", ResidentMegabytes());
        out << "bench: resident memory " << line << " MB\n";
    }
    return rc;
}

} // namespace sdl_gl
