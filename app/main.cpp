// The game's entry point: the command line, then the desktop window (when a display exists) or the
// headless runner playing a script. Built twice: with the window (`driveschool-window`) and without
// it (`driveschool`, which starts the window program in its place when a window is wanted), so that
// a headless run never loads the window's libraries.
#include "AdScreens.h"
#include "AppOptions.h"
#include "FocusPause.h"
#include "HeadlessCommands.h"
#include "ReplayPlayer.h"
#include "WindowPlacement.h"

#include "content/Scenes.h"
#include "core/QX_SaveLoad.h"
#include "core/SaveData.h"
#include "debrief/Replay.h"
#include "effects/ConvolutionPrograms.h"
#include "effects/ScreenEffectShaders.h"
#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/StandardSystems.h"
#include "engine/World.h"
#include "engine/headless/Runner.h"
#include "remoteconfig/RemoteConfig.h"
#include "sdl_gl/ScreenShaders.h"
#if DRIVESCHOOL_WINDOW
#include "sdl_gl/Desktop.h"
#include "sdl_gl/PngFile.h"
#endif

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

namespace {

// Plays a script on the headless runner's manual clock. Before a window's loop it runs undrawn and
// silent (no backends yet), so a script reaches the same state as with --headless, only with the
// window's screen size. False when the script or the game quit.
bool PlayScript(engine::World& world, const std::string& scriptText, double fps,
                const std::function<void(engine::headless::CommandTable&)>& more = {}) {
    engine::headless::CommandTable table;
    app::RegisterAllCommands(table);
    if (more) more(table);
    engine::headless::Runner runner(world, table, std::cout, fps);
    std::istringstream in(scriptText);
    std::vector<std::string> parseErrors;
    auto lines = engine::headless::ParseScript(in, &parseErrors);
    for (auto& e : parseErrors) {
        std::cout << "error: " << e << '\n';
        ++runner.errorCount;
    }
    runner.Run(lines);
    return !runner.quitRequested && !engine::Application::QuitRequested();
}

#if DRIVESCHOOL_WINDOW
// `screenshot NAME` of a --shots run: the screen as it is, drawn in one frame and saved as
// DIR/NAME.png. The script plays undrawn between pictures, so a gallery costs only its pictures.
void AddScreenshotCommand(engine::headless::CommandTable& table, sdl_gl::Desktop& desktop,
                          const std::string& dir) {
    table.Add(
        {"screenshot", "screenshot NAME", 1, 1,
         [&desktop, dir](engine::headless::Runner& r, const std::vector<std::string>& a, std::string* e) {
             const std::string& name = a[0];
             const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
                 return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
             });
             if (!plain) {
                 *e = "a screenshot's name is letters, digits, '_' and '-', not '" + name + "'";
                 return false;
             }
             desktop.Attach(r.world());
             r.Frames(1);
             sdl_gl::Pixels p;
             std::string why;
             const std::string path = (std::filesystem::path(dir) / (name + ".png")).string();
             const bool saved = desktop.Capture(&p) && sdl_gl::PngFile::Write(path, p, &why);
             desktop.Detach(r.world());
             if (!saved) {
                 *e = "screenshot " + name + " failed: " + (why.empty() ? "nothing was drawn" : why);
                 return false;
             }
             r.out() << "screenshot: " << path << " (" << p.width << "x" << p.height << ")\n" << std::flush;
             return true;
         }});
}

// The debrief's "Watch replay": a window of its own plays the file, and the game goes on beside it.
// Forked twice, as the browser launcher is, so the replay's window is never left as our zombie.
void LaunchReplayWindow(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        engine::Log::Error("Replay: cannot find this program: " + ec.message());
        return;
    }
    std::string program = self.string(), flag = "--replay", file = path;
    char* argv[] = {program.data(), flag.data(), file.data(), nullptr};
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        engine::Log::Error(std::string("Replay: cannot start its window: ") + std::strerror(errno));
        return;
    }
    if (child == 0) {
        if (::fork() == 0) {
            ::setsid();
            ::execv(argv[0], argv);
            ::_exit(127);
        }
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

// The window's run: the scenes in real time until the window closes or the game quits. A script
// plays first; the screenshot's --after and the benchmark's frames then count from its end. A
// --shots run ends with its script.
int RunWindow(sdl_gl::Desktop& desktop, const app::AppOptions& opt, const std::string& scriptText) {
    engine::World world;
    engine::AddStandardSystems(world);
    content::RegisterScenes(world);
    engine::Device::SetScreenSize(desktop.drawableWidth(), desktop.drawableHeight());
    if (opt.benchBaseline) {
        // The floor the game's frames are measured against: the same window, nothing drawn.
        sdl_gl::RunOptions run;
        run.benchFrames = opt.benchFrames;
        run.baseline = true;
        return desktop.Run(world, run, std::cout);
    }
    if (opt.benchFrames == 0) debrief::Replay::StartRecording(app::ReplayStart(opt, opt.shotsDir.empty()));
    world.LoadSceneImmediate(0);
    app::AdScreens::Create(world);
    // The window can show a replay: the debrief offers its attempt's.
    debrief::Replay::SetWatchHandler(LaunchReplayWindow);
    if (!opt.shotsDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(opt.shotsDir, ec);
        if (ec) {
            std::cout << "error: cannot make the folder " << opt.shotsDir << ": " << ec.message() << '\n';
            return 1;
        }
        PlayScript(world, scriptText, opt.fps, [&](engine::headless::CommandTable& table) {
            AddScreenshotCommand(table, desktop, opt.shotsDir);
        });
        engine::PlayerPrefs::Save();
        return 0;
    }
    engine::Ref<app::FocusPause> focusPause = app::FocusPause::Create(world);
    if (!opt.script.empty() && !PlayScript(world, scriptText, opt.fps)) {
        engine::PlayerPrefs::Save();
        if (opt.screenshot.empty() && opt.benchFrames == 0) return 0;
        std::cout << "error: the script ended the game before the "
                  << (opt.benchFrames ? "benchmark" : "screenshot") << '\n';
        return 1;
    }
    desktop.Attach(world);
    // A benchmark measures frames whatever the focus; everything else waits while the player is away.
    if (opt.benchFrames == 0)
        desktop.onFocusChanged = [focusPause](bool focused) {
            if (app::FocusPause* p = focusPause.Get()) focused ? p->FocusGained() : p->FocusLost();
        };
    sdl_gl::RunOptions run;
    run.screenshotPath = opt.screenshot;
    run.screenshotAfter = opt.after;
    run.benchFrames = opt.benchFrames;
    // A screenshot steps the game by whole frames of --fps, so the same flags give the same picture.
    if (!opt.screenshot.empty()) run.fixedStep = 1.0 / opt.fps;
    int rc = desktop.Run(world, run, std::cout);
    desktop.onFocusChanged = nullptr;
    desktop.Detach(world);
    // Closing the window keeps where the game was: the progress (once there is one: a first start
    // before its consent has none) and the window's size and full-screen choice for the next start.
    if (app::KeepsWindowPlacement(opt)) {
        if (SaveData::Instance) QX_SaveLoad::SaveProgress();
        app::WindowPlacement placement;
        placement.width = desktop.windowedWidth();
        placement.height = desktop.windowedHeight();
        placement.fullscreen = desktop.fullscreen();
        app::RememberWindowPlacement(placement);
        engine::Log::Info("Saved on closing the window (" + std::to_string(placement.width) + "x" +
                          std::to_string(placement.height) + (placement.fullscreen ? ", full screen)" : ")"));
    }
    engine::PlayerPrefs::Save();
    return rc;
}

// Ends a watched replay once its attempt's result frame has been drawn.
class ReplayEnd : public engine::WorldSystem {
public:
    explicit ReplayEnd(engine::World& world) : world_(world) {}
    int64_t endFrame = 0;
    void Render() override {
        if (world_.clock().frameCount >= endFrame) engine::Application::Quit();
    }

private:
    engine::World& world_;
};

// `--replay FILE` in the window: the run up to the attempt plays undrawn, as fast as it goes, and the
// attempt itself is drawn at its recorded pace, to its result (or until the window is closed).
int WatchReplay(sdl_gl::Desktop& desktop, const app::AppOptions& opt) {
    auto session = app::ReplaySession::Open(opt, std::cout);
    if (!session) return 1;
    engine::World world;
    session->Build(world);
    while (world.clock().frameCount < session->startFrame() && session->Step(world)) {
    }
    world.GetOrAddSystem<ReplayEnd>().endFrame = session->endFrame();
    desktop.Attach(world);
    desktop.Run(world, sdl_gl::RunOptions{}, std::cout);
    desktop.Detach(world);
    return session->Finish(world);
}
#else
// As the window's backend tells it, without loading the backend for it: most headless machines
// have no display, and then the window program would only say so.
bool DisplaySet(std::string* why) {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    if ((x && *x) || (wl && *wl)) return true;
    *why = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return false;
}

// The window program next to this one, started in this process's place with the same arguments.
// Returns only when it could not be started, with the reason.
std::string StartWindowProgram(char** argv) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "cannot find this program's folder: " + ec.message();
    const std::string window = (self.parent_path() / "driveschool-window").string();
    std::fflush(nullptr);
    execv(window.c_str(), argv);
    return "cannot start " + window + ": " + std::strerror(errno);
}
#endif

} // namespace

int main(int argc, char** argv) {
    // Beyond a file-size limit (ulimit -f) a write then fails with EFBIG, which the save code reports
    // and survives, instead of the signal killing the game mid-session.
    std::signal(SIGXFSZ, SIG_IGN);
    app::AppOptions opt;
    std::string error;
    if (!app::ParseOptions(argc, argv, &opt, &error)) {
        std::fprintf(stderr, "error: %s\n%s", error.c_str(), app::Usage());
        return 2;
    }
    if (opt.help) {
        std::fputs(app::Usage(), stdout);
        return 0;
    }
    // A script is the headless runner's unless a screenshot or a benchmark asks for the window: then
    // it plays in the window's world first. Without one the game opens its window when it can.
    const bool windowRun = !opt.screenshot.empty() || !opt.shotsDir.empty() || opt.benchFrames > 0;
    const bool wantWindow = !opt.headless && (opt.script.empty() || windowRun);
#if !DRIVESCHOOL_WINDOW
    // Before anything is read (a script on standard input included): the window program starts
    // from the beginning.
    std::string noWindow;
    if (wantWindow && DisplaySet(&noWindow)) noWindow = StartWindowProgram(argv);
#endif

    // Read the script before anything starts, so a bad path changes nothing.
    std::string scriptText;
    if (opt.script == "-") {
        std::stringstream ss;
        ss << std::cin.rdbuf();
        scriptText = ss.str();
    } else if (!opt.script.empty()) {
        // A folder opens as a stream that reads nothing, which would run as an empty script.
        std::error_code ec;
        if (std::filesystem::is_directory(opt.script, ec)) {
            std::fprintf(stderr, "error: cannot read script '%s': it is a folder\n", opt.script.c_str());
            return 2;
        }
        std::ifstream in(opt.script, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "error: cannot read script '%s'\n", opt.script.c_str());
            return 2;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        scriptText = ss.str();
    } else {
        scriptText = content::DemoScript();
    }
    // Editors on some systems start a UTF-8 file with a byte-order mark; it is no part of the first line.
    if (scriptText.rfind("\xEF\xBB\xBF", 0) == 0) scriptText.erase(0, 3);

    engine::Log::SetConsole(stdout);
    debrief::Replay::SetBuildIdSource(app::ReplayBuildId);
    // The screen shaders and compute programs the effects load by name: the game's CPU versions for
    // headless runs (the convolutions pass the picture through there); the window's backend runs
    // GPU programs under the same names. The backend's registration keeps the game's.
    ScreenEffectShaders::Register();
    ConvolutionPrograms::Register();
    sdl_gl::ScreenShaders::Register();

    // A replay plays in a data folder of its own, from what it recorded: headless, or watched in the
    // window below.
    if (!opt.replay.empty() && (opt.headless || !wantWindow)) return app::PlayReplay(opt, std::cout);

    if (!opt.dataDir.empty()) engine::Application::SetPersistentDataPath(opt.dataDir);
    if (!engine::Application::PrepareDataFolder(&error))
        engine::Log::Error("Data folder unusable, progress will not be saved: " + error);
    else if (int removed = engine::Application::RemoveLeftovers(); removed > 0)
        engine::Log::Info("Removed " + std::to_string(removed) +
                          " file(s) left in the data folder by an interrupted run");
    if (opt.deviceMemory > 0) engine::Device::OverrideSystemMemory(opt.deviceMemory);
    engine::Device::SetInternetReachable(!opt.offline);
    engine::Random::InitState(opt.seed);
    if (!opt.remoteConfig.empty()) remoteconfig::RemoteConfig::SetSourceFile(opt.remoteConfig);

    if (wantWindow) {
#if DRIVESCHOOL_WINDOW
        sdl_gl::Desktop desktop;
        sdl_gl::DesktopOptions window;
        const app::WindowPlacement placement = app::ChooseWindowPlacement(opt);
        window.width = placement.width;
        window.height = placement.height;
        window.fullscreen = placement.fullscreen;
        window.fitDisplay = placement.kept;
        window.vsync = opt.benchFrames == 0; // the benchmark measures frames, not the display's rate
        // Pictures for tests and the store are drawn at full size unless asked otherwise.
        const bool pictures = !opt.screenshot.empty() || !opt.shotsDir.empty();
        window.renderScale = opt.renderScale > 0 ? opt.renderScale : pictures ? 1.0f : 0.0f;
        window.keepPicture = pictures;
        std::string why;
        if (sdl_gl::Desktop::DisplayAvailable(&why) && desktop.Open(window, &why))
            return opt.replay.empty() ? RunWindow(desktop, opt, scriptText) : WatchReplay(desktop, opt);
#else
        const std::string& why = noWindow;
#endif
        if (windowRun) {
            std::fprintf(stderr, "error: no window for --screenshot, --shots or --bench-frames: %s\n",
                         why.c_str());
            return 1;
        }
        if (!opt.replay.empty()) {
            std::printf("No window: %s; playing the replay headless instead.\n", why.c_str());
            return app::PlayReplay(opt, std::cout);
        }
        std::printf("No window: %s; running the headless demo script instead.\n", why.c_str());
    }
    if (opt.sizeGiven) engine::Device::SetScreenSize(opt.width, opt.height);

    int rc = 0;
    {
        engine::World world;
        engine::AddStandardSystems(world);
        content::RegisterScenes(world);
        debrief::Replay::StartRecording(app::ReplayStart(opt, false));
        world.LoadSceneImmediate(0);

        PlayScript(world, scriptText, opt.fps);
        engine::PlayerPrefs::Save();
    }
    std::cout.flush();
    return rc;
}
