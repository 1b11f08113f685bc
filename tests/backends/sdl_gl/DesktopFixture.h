// DesktopFixture: a scene fixture whose world draws through a real window on a private Xvfb, with
// helpers to capture the picture, keep it as a PNG artefact and look at its pixels.
#pragma once

#include "backends/XvfbServer.h"
#include "support/SceneFixture.h"

#include "sdl_gl/Desktop.h"
#include "sdl_gl/Pixels.h"
#include "sdl_gl/PngFile.h"

#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace testsupport {

class DesktopFixture : public SceneFixture {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    static void SetUpTestSuite() {
        // No sound card in CI: the dummy driver still runs the mixer's device thread.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        xvfb_ = std::make_unique<XvfbServer>();
        if (!xvfb_->Start(kWidth, kHeight, &skipReason_)) {
            xvfb_.reset();
            return;
        }
        desktop_ = std::make_unique<sdl_gl::Desktop>();
        sdl_gl::DesktopOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.vsync = false;
        o.renderScale = 1; // pixel checks at the window's own size; tests of other scales set theirs
        if (!desktop_->Open(o, &openError_)) desktop_.reset();
    }
    static void TearDownTestSuite() {
        desktop_.reset();
        xvfb_.reset();
    }

    void SetUp() override {
        if (!xvfb_) GTEST_SKIP() << "no X server for window tests: " << skipReason_;
        ASSERT_TRUE(desktop_) << "Xvfb runs but the window did not open: " << openError_;
        desktop_->Attach(world());
    }
    void TearDown() override {
        if (desktop_) {
            desktop_->Detach(world());
            desktop_->renderer().SetRenderScale(1);
        }
    }

    sdl_gl::Desktop& desktop() { return *desktop_; }

    // Runs frames and reads the picture back; keeps it as <artefacts>/<name>.png.
    sdl_gl::Pixels Shot(const std::string& name, int frames = 2) {
        Frames(frames);
        sdl_gl::Pixels p;
        EXPECT_TRUE(desktop_->Capture(&p)) << name;
        std::filesystem::create_directories(DRIVESCHOOL_TEST_ARTEFACTS);
        std::string why;
        EXPECT_TRUE(
            sdl_gl::PngFile::Write(std::string(DRIVESCHOOL_TEST_ARTEFACTS) + "/" + name + ".png", p, &why))
            << why;
        return p;
    }

    // The middle of an entity's rectangle on the screen (origin bottom left).
    static engine::Vector2 CentreOf(engine::Entity* e) {
        engine::Rect r = engine::RectTransform::ScreenRectOf(e, {float(kWidth), float(kHeight)});
        return r.center();
    }

private:
    static inline std::unique_ptr<XvfbServer> xvfb_;
    static inline std::unique_ptr<sdl_gl::Desktop> desktop_;
    static inline std::string skipReason_;
    static inline std::string openError_;
};

// Colour checks with a tolerance for the software rasteriser's rounding.
inline bool Near(const engine::Color& a, const engine::Color& b, float tol = 0.04f) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}
inline bool IsGrey(const engine::Color& c, float tol = 0.02f) {
    return std::abs(c.r - c.g) <= tol && std::abs(c.g - c.b) <= tol;
}

} // namespace testsupport
