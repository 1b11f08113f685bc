// The window as a desktop's other windows behave, through the real executable on a private Xvfb with
// a window manager (openbox: full screen is the window manager's to grant): a resize lays the screen
// out anew, F11 and Alt+Enter toggle full screen, the size and the choice are kept for the next start
// when the window is closed, and a lesson holds (time and sound) while another window has the focus
// and goes on when it comes back.
#include "app/RunningGame.h"
#include "app/XPointer.h"
#include "backends/XvfbServer.h"

#include "engine/Math.h"
#include "sdl_gl/PngFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using testing::HasSubstr;

namespace {

constexpr int kScreenW = 1280, kScreenH = 720;

class WindowBehaviour : public testing::Test {
protected:
    static void SetUpTestSuite() {
        xvfb_ = std::make_unique<testsupport::XvfbServer>();
        if (!xvfb_->Start(kScreenW, kScreenH, &why_)) {
            xvfb_.reset();
            return;
        }
        wm_ = fork();
        if (wm_ == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    static void TearDownTestSuite() {
        testsupport::EndChild(wm_);
        wm_ = -1;
        xvfb_.reset();
    }
    void SetUp() override {
        if (!xvfb_) GTEST_SKIP() << "no X server for window tests: " << why_;
        setenv("DISPLAY", xvfb_->display().c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::filesystem::create_directories(DRIVESCHOOL_TEST_ARTEFACTS);
        char tmpl[] = "/tmp/driveschool-window-XXXXXX";
        data_ = mkdtemp(tmpl);
        std::string why;
        ASSERT_TRUE(x_.Open(xvfb_->display(), &why)) << why;
        for (int i = 0; i < 200 && !x_.WindowManagerRunning(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(x_.WindowManagerRunning())
            << "no window manager: openbox (scripts/deps.sh test installs it)";
    }
    void TearDown() override {
        std::error_code ec;
        if (!data_.empty()) std::filesystem::remove_all(data_, ec);
    }

    // The screen once `shows` holds of it, within 20 s (a busy machine draws slowly), else as it is
    // then; kept as a picture under `name`.
    sdl_gl::Pixels ScreenOnce(const std::string& name,
                              const std::function<bool(const sdl_gl::Pixels&)>& shows) {
        sdl_gl::Pixels p;
        for (int i = 0; i < 200; ++i) {
            EXPECT_TRUE(x_.Grab(&p));
            if (shows(p)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        std::string ignored;
        sdl_gl::PngFile::Write(std::string(DRIVESCHOOL_TEST_ARTEFACTS) + "/" + name + ".png", p, &ignored);
        return p;
    }
    // The game's window once it has this size, within 20 s.
    testsupport::XPointer::Box WindowOnce(int width, int height) {
        testsupport::XPointer::Box box;
        for (int i = 0; i < 200; ++i) {
            if (x_.GameWindow(&box) && box.width == width && box.height == height) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return box;
    }

    std::string data_;
    testsupport::XPointer x_;

private:
    static inline std::unique_ptr<testsupport::XvfbServer> xvfb_;
    static inline pid_t wm_ = -1;
    static inline std::string why_;
};

bool Orange(const engine::Color& c) {
    return c.r > 0.8f && c.g > 0.45f && c.g < 0.8f && c.b < 0.3f;
}

// A first start's consent panel laid out for a window of this size at this place: its amber Accept
// button (220 x 70 on the 1280 x 720 layout, 150 right of the middle, its centre 560 from the top)
// just where the layout puts it scaled to the window, no amber anywhere else in it (a picture left
// from another size would show some), and the dimmed backdrop in the corner.
bool ConsentLaidOut(const sdl_gl::Pixels& p, const testsupport::XPointer::Box& w) {
    const float s = static_cast<float>(w.width) / 1280.0f;
    struct Span {
        float x0, y0, x1, y1;
    };
    const Span buttons[] = {{680, 525, 900, 595}};
    auto inside = [&](int x, int y, float margin) {
        for (const Span& b : buttons)
            if (x >= b.x0 * s - margin && x < b.x1 * s + margin && y >= b.y0 * s - margin &&
                y < b.y1 * s + margin)
                return true;
        return false;
    };
    int in = 0, out = 0;
    for (int y = 0; y < w.height; ++y)
        for (int x = 0; x < w.width; ++x) {
            if (w.x + x >= p.width || w.y + y >= p.height || !Orange(p.At(w.x + x, w.y + y))) continue;
            if (inside(x, y, -3))
                ++in;
            else if (!inside(x, y, 3))
                ++out;
        }
    const float area = 220 * 70 * s * s;
    const engine::Color corner = p.At(w.x + static_cast<int>(20 * s), w.y + static_cast<int>(20 * s));
    return in > 0.5f * area && out < 0.01f * area && corner.r < 0.2f && corner.b > corner.r;
}

std::string Describe(const testsupport::XPointer::Box& b) {
    return "window " + std::to_string(b.width) + "x" + std::to_string(b.height) + " at " +
           std::to_string(b.x) + "," + std::to_string(b.y);
}

TEST_F(WindowBehaviour, ResizesTogglesFullScreenAndKeepsBothForTheNextStart) {
    {
        RunningGame game;
        ASSERT_TRUE(game.Start({"--data-dir", data_, "--size", "640x360"}, ""));
        ASSERT_TRUE(game.WaitFor("Window 640x360", 60)) << game.Output();
        testsupport::XPointer::Box box = WindowOnce(640, 360);
        ASSERT_EQ(box.width, 640) << game.Output();
        EXPECT_TRUE(ConsentLaidOut(
            ScreenOnce("window_640x360", [&](auto& p) { return ConsentLaidOut(p, box); }), box))
            << Describe(box);

        // A drag of the window's edge: the screen is laid out for the new size.
        ASSERT_TRUE(x_.ResizeGame(960, 540));
        ASSERT_TRUE(game.WaitFor("Window resized to 960x540", 30)) << game.Output();
        box = WindowOnce(960, 540);
        EXPECT_TRUE(ConsentLaidOut(
            ScreenOnce("window_resized_960x540", [&](auto& p) { return ConsentLaidOut(p, box); }), box))
            << Describe(box);

        // F11: the whole screen, laid out for it; Alt+Enter: back to the window's own size.
        x_.Key("F11");
        ASSERT_TRUE(game.WaitFor("Full screen on: 1280x720", 30)) << game.Output();
        box = WindowOnce(kScreenW, kScreenH);
        EXPECT_EQ(box.x, 0);
        EXPECT_EQ(box.y, 0);
        EXPECT_EQ(box.width, kScreenW);
        EXPECT_TRUE(ConsentLaidOut(
            ScreenOnce("window_full_screen", [&](auto& p) { return ConsentLaidOut(p, box); }), box))
            << Describe(box);
        x_.Key("Return", "Alt_L");
        ASSERT_TRUE(game.WaitFor("Full screen off: 960x540", 30)) << game.Output();
        box = WindowOnce(960, 540);
        EXPECT_EQ(box.height, 540);
        // The Enter of Alt+Enter is not the game's: the consent panel's OK was not pressed.
        EXPECT_TRUE(ConsentLaidOut(
            ScreenOnce("window_back_from_full_screen", [&](auto& p) { return ConsentLaidOut(p, box); }), box))
            << Describe(box);

        x_.Key("F11");
        ASSERT_TRUE(game.WaitFor("Full screen on: 1280x720", 30)) << game.Output();
        // The title bar's close button: the game saves and ends.
        ASSERT_TRUE(x_.CloseGame());
        EXPECT_EQ(game.Wait(60), 0) << game.Output();
        EXPECT_THAT(game.Output(), HasSubstr("Saved on closing the window (960x540, full screen)"));
        EXPECT_THAT(game.Output(), testing::Not(HasSubstr("error:")));
    }
    std::ifstream prefs(data_ + "/prefs.json");
    std::stringstream text;
    text << prefs.rdbuf();
    EXPECT_THAT(text.str(), testing::ContainsRegex(R"("WindowWidth": *960)"));
    EXPECT_THAT(text.str(), testing::ContainsRegex(R"("WindowFullscreen": *1)"));

    // The next start opens as the last one closed: full screen, and a window of 960 x 540 out of it.
    RunningGame again;
    ASSERT_TRUE(again.Start({"--data-dir", data_}, ""));
    ASSERT_TRUE(again.WaitFor("Window 1280x720 full screen", 60)) << again.Output();
    EXPECT_EQ(WindowOnce(kScreenW, kScreenH).width, kScreenW);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    x_.Key("Return", "Alt_L");
    ASSERT_TRUE(again.WaitFor("Full screen off: 960x540", 30)) << again.Output();
    EXPECT_EQ(WindowOnce(960, 540).width, 960);
    ASSERT_TRUE(x_.CloseGame());
    EXPECT_EQ(again.Wait(60), 0) << again.Output();
    EXPECT_THAT(again.Output(), HasSubstr("Saved on closing the window (960x540)"));
}

// The game times of the pause and resume lines so far, in order.
std::vector<double> Times(const std::string& out, const char* what) {
    std::vector<double> times;
    const std::regex re(std::string(what) + R"( ([0-9.]+) s of game time)");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), re); it != std::sregex_iterator(); ++it)
        times.push_back(std::stod((*it)[1]));
    return times;
}

TEST_F(WindowBehaviour, LosingTheFocusHoldsTheLessonAndItsSoundAndComingBackGoesOn) {
    RunningGame game;
    // A screenshot far beyond the test keeps the window running until it is closed; the autopilot
    // drives the first lesson meanwhile.
    ASSERT_TRUE(game.Start({"--data-dir", data_, "--size", "1280x720", "--script", "-", "--screenshot",
                            std::string(DRIVESCHOOL_TEST_ARTEFACTS) + "/never_taken.png", "--after", "86400"},
                           "frames 1\n"
                           "click Canvas/privacyPanel/consentBox/acceptBtn\n"
                           "until scene MainMenu 10\n"
                           "click Canvas/otherBtns/startBtn\n"
                           "until scene LevelMenu 10\n"
                           "wait 3\n"
                           "click AdScreens/FullScreenAd/CloseAd\n"
                           "click Canvas/modeSelectionPanel/careerModeBtn\n"
                           "click Canvas/careerModeLevels/careerScroll/content/0\n"
                           "until scene Garage 10\n"
                           "click GarageUI/uiPanel/playBtn\n"
                           "until scene CutScenes 10\n"
                           "until Canvas/objtivePanel/objtiveBtn 10\n"
                           // The garage's interstitial covers the objectives until it may be closed.
                           "wait 3\n"
                           "click AdScreens/FullScreenAd/CloseAd\n"
                           "click Canvas/objtivePanel/objtiveBtn\n"
                           "until scene CareerMode 60\n"
                           "click HUD/startButton\n"
                           "wait 1.6\n"
                           "click HUD/seatBeltBtn\n"
                           "autopilot on\n"
                           "scene\n"));
    ASSERT_TRUE(game.WaitFor(R"({"scene":"CareerMode")", 120)) << game.Output();
    ASSERT_TRUE(x_.WaitForWindow(30)) << game.Output();
    ASSERT_TRUE(x_.FocusGame());
    std::this_thread::sleep_for(std::chrono::milliseconds(2000)); // the lesson runs a while

    // Another window comes to the front: the game says so over a dimmed, frozen picture.
    ASSERT_TRUE(x_.FocusElsewhere());
    ASSERT_TRUE(game.WaitFor("the game is paused at", 30)) << game.Output();
    EXPECT_THAT(game.Output(), HasSubstr("and its sound is off"));
    // The notice's white title across the middle of the screen.
    auto notice = [](const sdl_gl::Pixels& p) {
        int white = 0;
        for (int x = 200; x < 1080; ++x)
            for (int y = 310; y < 350; ++y)
                white += p.At(x, y).r > 0.9f && p.At(x, y).g > 0.9f && p.At(x, y).b > 0.9f;
        return white > 800;
    };
    const sdl_gl::Pixels first = ScreenOnce("focus_lost_notice", notice);
    EXPECT_TRUE(notice(first)) << "the notice shows";
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    sdl_gl::Pixels later;
    ASSERT_TRUE(x_.Grab(&later));
    int changed = 0;
    for (size_t i = 0; i < first.rgba.size(); i += 4)
        changed += std::abs(first.rgba[i] - later.rgba[i]) > 8;
    EXPECT_LT(changed, 50) << "nothing moves while the window is in the background";

    // Back in front: the game goes on from the moment it stopped, and its clock runs again.
    ASSERT_TRUE(x_.FocusGame());
    ASSERT_TRUE(game.WaitFor("the game goes on from", 30)) << game.Output();
    const sdl_gl::Pixels back =
        ScreenOnce("focus_regained", [&](const sdl_gl::Pixels& p) { return !notice(p); });
    // The lesson moves again: wait until the picture changes from the first one without the notice
    // (a slow build on a busy machine may take a while to draw), then let it run a little.
    ScreenOnce("focus_regained_moving", [&](const sdl_gl::Pixels& p) {
        int moved = 0;
        for (size_t i = 0; i < p.rgba.size() && i < back.rgba.size(); i += 4)
            moved += std::abs(p.rgba[i] - back.rgba[i]) > 8;
        return moved > 2000;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    ASSERT_TRUE(x_.FocusElsewhere());
    for (int i = 0; i < 300 && Times(game.Output(), "paused at").size() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::string out = game.Output();
    const std::vector<double> paused = Times(out, "paused at"), resumed = Times(out, "goes on from");
    ASSERT_EQ(paused.size(), 2u) << out;
    ASSERT_GE(resumed.size(), 1u) << out;
    EXPECT_DOUBLE_EQ(resumed[0], paused[0]) << "the lesson's clock stood still while it was paused";
    EXPECT_GT(paused[1], resumed[0] + 0.2) << "and ran again once the window was back";
    EXPECT_GT(paused[0], 0.5) << "the lesson had run before";

    ASSERT_TRUE(x_.CloseGame());
    EXPECT_EQ(game.Wait(60), 0) << game.Output();
    EXPECT_THAT(game.Output(), testing::Not(HasSubstr("error:")));
}

} // namespace
