// The game's window through the real executable on a private Xvfb: screenshots of the start scene
// and of a scene a script leads to, checked by pixel, the benchmark mode's report, and a real pointer
// pressing the window.
#include "app/RunGame.h"
#include "app/RunningGame.h"
#include "app/XPointer.h"
#include "backends/XvfbServer.h"

#include "sdl_gl/PngFile.h"

#include "engine/ui/Palette.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <regex>
#include <thread>

using testing::HasSubstr;

namespace {

class Window : public testing::Test {
protected:
    static void SetUpTestSuite() {
        xvfb_ = std::make_unique<testsupport::XvfbServer>();
        if (!xvfb_->Start(1280, 720, &why_)) xvfb_.reset();
    }
    static void TearDownTestSuite() { xvfb_.reset(); }
    void SetUp() override {
        if (!xvfb_) GTEST_SKIP() << "no X server for window tests: " << why_;
        setenv("DISPLAY", xvfb_->display().c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::filesystem::create_directories(DRIVESCHOOL_TEST_ARTEFACTS);
        char tmpl[] = "/tmp/driveschool-window-XXXXXX";
        data_ = mkdtemp(tmpl);
    }
    void TearDown() override {
        std::error_code ec;
        if (!data_.empty()) std::filesystem::remove_all(data_, ec);
    }
    std::string data_;
    static const std::string& display() { return xvfb_->display(); }

private:
    static inline std::unique_ptr<testsupport::XvfbServer> xvfb_;
    static inline std::string why_;
};

TEST_F(Window, ScreenshotOfTheFirstStartShowsTheConsentPanelWhereTheLayoutPutsIt) {
    const std::string png = std::string(DRIVESCHOOL_TEST_ARTEFACTS) + "/start_scene_640x360.png";
    std::filesystem::remove(png);
    Result r = RunGame({"--data-dir", data_, "--size", "640x360", "--screenshot", png, "--after", "0.5"});
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_THAT(r.out, HasSubstr("screenshot: " + png + " (640x360, after 30 frames)"));
    sdl_gl::Pixels p;
    std::string why;
    ASSERT_TRUE(sdl_gl::PngFile::Read(png, &p, &why)) << why;
    ASSERT_EQ(p.width, 640);
    ASSERT_EQ(p.height, 360);
    // A first start: the consent box (860 x 440 reference units, 50 below the middle) is 430 x 220 on
    // a half-size screen, spanning x 105..535 and y 95..315 from the top, with its white text in the
    // upper half and the orange Accept button centred 75 right of the middle, 35 above its bottom.
    int white = 0;
    for (int y = 100; y < 200; ++y)
        for (int x = 110; x < 530; ++x)
            white += p.At(x, y).r > 0.8f && p.At(x, y).g > 0.8f && p.At(x, y).b > 0.8f;
    EXPECT_GT(white, 100) << "the consent text";
    const engine::Color accept = p.At(345, 292); // inside its edge, clear of the label
    EXPECT_GT(accept.r, 0.8f);
    EXPECT_LT(accept.b, 0.3f) << "the Accept button";
    const engine::Color corner = p.At(10, 10);
    EXPECT_LT(corner.r, 0.2f);
    EXPECT_GT(corner.b, corner.r) << "the backdrop, dimmed behind the consent panel";
}

TEST_F(Window, BenchmarkModePrintsFrameTimePercentilesAndMemory) {
    Result r = RunGame({"--data-dir", data_, "--size", "1280x720", "--bench-frames", "30"});
    ASSERT_EQ(r.code, 0) << r.out;
    std::smatch m;
    const std::string out = r.out;
    ASSERT_TRUE(
        std::regex_search(out, m,
                          std::regex(R"(bench: 1280x720, .+, frames 30: p50 ([0-9.]+) ms, p90 ([0-9.]+) ms, )"
                                     R"(p95 ([0-9.]+) ms, p99 ([0-9.]+) ms, max ([0-9.]+) ms)")))
        << out;
    double p50 = std::stod(m[1]), p90 = std::stod(m[2]), p95 = std::stod(m[3]), p99 = std::stod(m[4]),
           mx = std::stod(m[5]);
    EXPECT_GT(p50, 0);
    EXPECT_LE(p50, p90);
    EXPECT_LE(p90, p95);
    EXPECT_LE(p95, p99);
    EXPECT_LE(p99, mx);
    ASSERT_TRUE(std::regex_search(out, m, std::regex(R"(bench: resident memory ([0-9.]+) MB)"))) << out;
    EXPECT_GT(std::stod(m[1]), 1.0);
    // The processors' time of the measured frames, the software renderer's threads included.
    ASSERT_TRUE(std::regex_search(
        out, m, std::regex(R"(bench: processor time ([0-9.]+) ms a frame \(all threads\))")))
        << out;
    EXPECT_GT(std::stod(m[1]), 0.0);
}

// With --screenshot a script plays in the window's world first; the picture is taken --after
// seconds from its end.
TEST_F(Window, AScriptLeadsTheWindowToTheSceneTheScreenshotShows) {
    const std::string png = std::string(DRIVESCHOOL_TEST_ARTEFACTS) + "/scripted_garage.png";
    std::filesystem::remove(png);
    Result r = RunGame({"--data-dir", data_, "--script", "-", "--screenshot", png, "--after", "1"},
                       "frames 1\n"
                       "click Canvas/privacyPanel/consentBox/acceptBtn\n"
                       "until scene MainMenu 10\n"
                       "click Canvas/otherBtns/startBtn\n"
                       "until scene LevelMenu 10\n"
                       // Play's interstitial covers the level menu until its close button is pressed;
                       // once it can be closed, it passes the screen audit (only the window has it),
                       // and so does the level menu under it once it is closed.
                       "wait 3\n"
                       "show AdScreens/FullScreenAd/CloseAd\n"
                       "audit\n"
                       "click AdScreens/FullScreenAd/CloseAd\n"
                       "audit\n"
                       "click Canvas/modeSelectionPanel/careerModeBtn\n"
                       "click Canvas/careerModeLevels/careerScroll/content/0\n"
                       "until scene Garage 10\n"
                       "scene\n");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_THAT(r.out, testing::Not(HasSubstr("error:")));
    EXPECT_THAT(r.out, testing::Not(HasSubstr("\"fault\":")));
    EXPECT_THAT(
        r.out,
        HasSubstr(R"({"path":"AdScreens/FullScreenAd/CloseAd","activeSelf":true,"activeInHierarchy":true)"))
        << "the interstitial was on screen for its audit";
    EXPECT_THAT(r.out, HasSubstr("audit: ok\naudit: ok"));
    EXPECT_THAT(r.out, HasSubstr(R"({"scene":"Garage")"));
    EXPECT_THAT(r.out, HasSubstr("screenshot: " + png + " (1280x720, after 60 frames)"));
    sdl_gl::Pixels p;
    std::string why;
    ASSERT_TRUE(sdl_gl::PngFile::Read(png, &p, &why)) << why;
    // The garage's Play button (260 x 90, centred 170 from the right and 70 from the bottom) in
    // orange just inside its left edge, and the red car of a first start in the middle.
    const engine::Color play = p.At(992, 650);
    EXPECT_GT(play.r, 0.8f);
    EXPECT_LT(play.b, 0.3f) << "the Play button";
    int red = 0;
    for (int y = 240; y < 500; ++y)
        for (int x = 420; x < 860; ++x)
            red += p.At(x, y).r > 0.7f && p.At(x, y).g < 0.3f && p.At(x, y).b < 0.3f;
    EXPECT_GT(red, 2000) << "the car on its stage";
}

TEST_F(Window, AScriptThatEndsTheGameLeavesNoScreenshotAndSaysSo) {
    const std::string png = std::string(DRIVESCHOOL_TEST_ARTEFACTS) + "/never_written.png";
    std::filesystem::remove(png);
    Result r = RunGame({"--data-dir", data_, "--script", "-", "--screenshot", png}, "frames 1\nquit\n");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_THAT(r.out, HasSubstr("error: the script ended the game before the screenshot"));
    EXPECT_FALSE(std::filesystem::exists(png));
}

// The gallery's menus (scripts/gallery-scripts/menus.script) in one window run: every screenshot
// line of the script saves its picture, at the window's size, and each picture shows its screen (the
// settings and the daily reward differ from the main menu under them); the rewarded video's screen,
// which only the window has, passes the screen audit; a name that is no plain word is refused and
// saves nothing.
TEST_F(Window, TheGallerysMenusSaveAPictureOfEachScreenInOneRun) {
    const std::filesystem::path script =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "scripts" /
        "gallery-scripts" / "menus.script";
    const std::filesystem::path dir = std::filesystem::path(DRIVESCHOOL_TEST_ARTEFACTS) / "gallery";
    std::filesystem::remove_all(dir);
    Result r =
        RunGame({"--data-dir", data_, "--seed", "84", "--script", script.string(), "--shots", dir.string()});
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_THAT(r.out, testing::Not(HasSubstr("error:")));
    EXPECT_THAT(r.out, testing::Not(HasSubstr("\"fault\":")));
    std::ifstream in(script);
    int shots = 0, audits = 0;
    for (std::string line; std::getline(in, line);) {
        audits += line == "audit";
        if (line.rfind("screenshot ", 0) != 0) continue;
        ++shots;
        const std::string png = (dir / (line.substr(11) + ".png")).string();
        EXPECT_THAT(r.out, HasSubstr("screenshot: " + png + " (1280x720)"));
    }
    EXPECT_GT(shots, 20);
    size_t ok = 0;
    for (size_t at = 0; (at = r.out.find("audit: ok", at)) != std::string::npos; ++at)
        ++ok;
    EXPECT_EQ(ok, static_cast<size_t>(audits)) << "the rewarded video screen's audit";
    EXPECT_GE(audits, 1);
    auto read = [&](const char* name) {
        sdl_gl::Pixels p;
        std::string why;
        EXPECT_TRUE(sdl_gl::PngFile::Read((dir / name).string(), &p, &why)) << name << ": " << why;
        return p;
    };
    const sdl_gl::Pixels menu = read("main_menu.png"), settings = read("settings.png"),
                         daily = read("daily_reward.png");
    ASSERT_EQ(menu.width, 1280);
    auto differing = [&](const sdl_gl::Pixels& a, const sdl_gl::Pixels& b) {
        int n = 0;
        for (int y = 0; y < 720; y += 8)
            for (int x = 0; x < 1280; x += 8) {
                const engine::Color c = a.At(x, y), d = b.At(x, y);
                n += std::abs(c.r - d.r) + std::abs(c.g - d.g) + std::abs(c.b - d.b) > 0.2f;
            }
        return n;
    };
    EXPECT_GT(differing(menu, settings), 1000) << "the settings panel over the menu";
    EXPECT_GT(differing(menu, daily), 1000) << "the daily reward over the menu";

    Result bad = RunGame({"--data-dir", data_, "--script", "-", "--shots", dir.string()},
                         "frames 1\nscreenshot ../outside\nquit\n");
    EXPECT_THAT(bad.out, HasSubstr("error: line 2: a screenshot's name is letters, digits"));
    EXPECT_FALSE(std::filesystem::exists(dir.parent_path() / "outside.png"));
}

bool Near(const engine::Color& c, int r, int g, int b) {
    auto near = [](float v, int want) { return std::abs(v * 255.0f - static_cast<float>(want)) < 30; };
    return near(c.r, r) && near(c.g, g) && near(c.b, b);
}

// A real mouse click (the X server's own pointer, as a player's hand moves it) on the main menu's Play
// button while the quiz covers it presses nothing; the quiz's close button, which is on top, closes it;
// and then the same click on Play does play. The window is the whole 1280 x 720 screen.
TEST_F(Window, ARealPointerClickOnAButtonUnderAnOpenPanelPressesNothing) {
    testsupport::XPointer pointer;
    std::string why;
    ASSERT_TRUE(pointer.Open(display(), &why)) << why;
    RunningGame game;
    // A screenshot far beyond the test keeps the window running on whole frames until it is stopped.
    ASSERT_TRUE(game.Start({"--data-dir", data_, "--size", "1280x720", "--script", "-", "--screenshot",
                            std::string(DRIVESCHOOL_TEST_ARTEFACTS) + "/never_taken.png", "--after", "86400"},
                           "frames 1\n"
                           "click Canvas/privacyPanel/consentBox/acceptBtn\n"
                           "until scene MainMenu 10\n"
                           "click Canvas/otherBtns/miniGameBtn\n"
                           "scene\n"));
    ASSERT_TRUE(game.WaitFor(R"({"scene":"MainMenu")", 60)) << game.Output();
    ASSERT_TRUE(pointer.WaitForWindow(30)) << game.Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500)); // the window's first frames

    // Points of the reference layout, from the top-left: the middle of Play (320 x 110, 140 above the
    // bottom edge) and of the quiz's close button (160 x 60 at the top left), where a player presses
    // them; and spots of Play, of the close button and of the quiz's first answer card clear of their
    // labels and pictures, where their colour shows.
    const int playX = 640, playY = 580, closeX = 100, closeY = 50;
    const int playSpotX = 495, playSpotY = 540, closeSpotX = 28, closeSpotY = 28, cardX = 130, cardY = 350;
    // Their faces: an answer card is a secondary (blue) face, the close button a danger (red) one,
    // Play the primary (amber) one.
    const engine::Color kCard = engine::palette::kSecondaryFace, kClose = engine::palette::kDanger,
                        kPlay = engine::palette::kPrimary;
    auto shot = [&](const char* name) {
        sdl_gl::Pixels p;
        EXPECT_TRUE(pointer.Grab(&p));
        std::string ignored;
        sdl_gl::PngFile::Write(std::string(DRIVESCHOOL_TEST_ARTEFACTS) + "/" + name + ".png", p, &ignored);
        return p;
    };
    auto shows = [&](const sdl_gl::Pixels& p, int x, int y, const engine::Color& c) {
        return Near(p.At(x, y), static_cast<int>(c.r * 255), static_cast<int>(c.g * 255),
                    static_cast<int>(c.b * 255));
    };

    // The screen once `shows` holds of it, within 15 s (a busy machine draws slowly), or as it is then.
    auto once = [&](const char* name, const std::function<bool(const sdl_gl::Pixels&)>& shows) {
        sdl_gl::Pixels p;
        for (int i = 0; i < 150; ++i) {
            p = shot(name);
            if (shows(p)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return p;
    };
    auto quizOpen = [&](const sdl_gl::Pixels& p) {
        return shows(p, cardX, cardY, kCard) && shows(p, closeSpotX, closeSpotY, kClose) &&
               !shows(p, playSpotX, playSpotY, kPlay);
    };

    ASSERT_TRUE(quizOpen(once("pointer_quiz_open", quizOpen))) << "the quiz is open over the menu";

    pointer.Click(playX, playY);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_TRUE(quizOpen(shot("pointer_quiz_after_click_on_play"))) << "the click pressed nothing";

    // Events are handled in order: once the close button's click shows, the click on Play before it
    // was handled too, and the menu being there says it did not play.
    pointer.Click(closeX, closeY);
    sdl_gl::Pixels closed =
        once("pointer_quiz_closed", [&](const sdl_gl::Pixels& p) { return !shows(p, cardX, cardY, kCard); });
    EXPECT_FALSE(shows(closed, cardX, cardY, kCard)) << "the close button on top closed the quiz";
    EXPECT_TRUE(shows(closed, playSpotX, playSpotY, kPlay)) << "and the menu shows, Play unpressed";

    pointer.Click(playX, playY);
    sdl_gl::Pixels played = once("pointer_play_pressed", [&](const sdl_gl::Pixels& p) {
        return !shows(p, playSpotX, playSpotY, kPlay);
    });
    EXPECT_FALSE(shows(played, playSpotX, playSpotY, kPlay))
        << "the same click on Play, now in reach, left the menu";

    game.Stop();
    EXPECT_THAT(game.Output(), testing::Not(HasSubstr("error:")));
}

} // namespace
