// The game's window through the real executable on a private Xvfb: screenshots of the start scene
// and of a scene a script leads to, checked by pixel, and the benchmark mode's report.
#include "app/RunGame.h"
#include "backends/XvfbServer.h"

#include "sdl_gl/PngFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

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
                       // Play's interstitial covers the level menu until its close button is pressed.
                       "wait 3\n"
                       "click AdScreens/FullScreenAd/CloseAd\n"
                       "click Canvas/modeSelectionPanel/careerModeBtn\n"
                       "click Canvas/careerModeLevels/careerScroll/content/0\n"
                       "until scene Garage 10\n"
                       "scene\n");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_THAT(r.out, testing::Not(HasSubstr("error:")));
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

} // namespace
