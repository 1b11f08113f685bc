// How the lesson's 3D view is lit, as the window draws it on a private Xvfb: the sun's shadows by
// day, the headlights at night, a lightning flash in the rain, and rule feedback that tints only
// the screen's edges. Each is measured in the picture, where a player would see it; the PNGs stay
// in the build tree's test artefacts.
#include "backends/sdl_gl/DesktopFixture.h"
#include "content/support/GameStart.h"

#include "career/CarBehavior.h"
#include "career/GameManager.h"
#include "career/RuleFeedback.h"
#include "core/SaveData.h"
#include "sky/SkyController.h"
#include "world/WeatherManager.h"

#include "engine/Entity.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using engine::Color;
using engine::Vector3;

namespace {

class RenderLook : public testsupport::DesktopFixture {
protected:
    void SetUp() override {
        DesktopFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        testsupport::StartGame(*this);
        desktop().Detach(world()); // undrawn until the lesson
        Click("Canvas/privacyPanel/consentBox/acceptBtn");
        Tick(7);
        ASSERT_EQ(world().ActiveScene().name, "MainMenu");
    }

    // The lesson's scene, its car standing at the start, drawn from here on.
    CarBehavior* Lesson(int lesson) {
        SaveData& save = *SaveData::Instance;
        save.Mode1_UnlockedLevel.clear();
        for (int i = 0; i <= lesson; ++i)
            save.Mode1_UnlockedLevel.push_back(i);
        save.Level = lesson;
        world().LoadScene("CareerMode");
        Frames(2);
        desktop().Attach(world());
        Frames(30);
        GameManager* gm = GameManager::ins.Get();
        EXPECT_NE(gm, nullptr);
        return gm ? gm->currentCar.Get() : nullptr;
    }

    static float Luma(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

    // Mean brightness of a square of the picture round a screen point (origin bottom left).
    static float MeanAround(const sdl_gl::Pixels& p, float x, float y, int half) {
        double sum = 0;
        int n = 0;
        for (int dy = -half; dy <= half; dy += 2)
            for (int dx = -half; dx <= half; dx += 2) {
                const int px = std::clamp(static_cast<int>(x) + dx, 0, p.width - 1);
                const int py = std::clamp(static_cast<int>(y) + dy, 0, p.height - 1);
                sum += Luma(p.AtScreen(px, py));
                ++n;
            }
        return static_cast<float>(sum / n);
    }
    static float MeanOf(const sdl_gl::Pixels& p, const engine::Rect& r) {
        return MeanAround(p, r.center().x, r.center().y, static_cast<int>(std::min(r.width, r.height) / 2));
    }

    // Where a point of the world lands on the screen.
    static engine::Vector2 OnScreen(const Vector3& world) {
        const engine::Camera* cam = engine::Camera::main();
        const Vector3 s = cam ? cam->WorldToScreenPoint(world) : Vector3(-1);
        return {s.x, s.y};
    }
};

// The sun throws the car's shadow on the ground beside it: the ground a car's width off its side
// away from the sun is clearly darker than the same ground on the sunny side.
TEST_F(RenderLook, ByDayTheGroundOnACarsShadowSideIsDarker) {
    CarBehavior* car = Lesson(0);
    ASSERT_NE(car, nullptr);
    Click("HUD/startButton"); // the engine-start button stands over the car until pressed
    Frames(100);
    const engine::Light* sun = nullptr;
    for (engine::Light* l : world().FindObjectsOfType<engine::Light>())
        if (l->type == engine::LightType::Directional) sun = l;
    ASSERT_NE(sun, nullptr);
    sdl_gl::Pixels p = Shot("look_day_shadow");
    // Across the car, towards where its shadow falls and away from it.
    const engine::Transform& t = car->entity()->transform;
    Vector3 away = sun->transform().forward();
    away.y = 0;
    away = glm::normalize(away);
    Vector3 side = t.right();
    if (glm::dot(side, away) < 0) side = -side;
    // Just off the car's side, a little ahead of its middle, where the sun throws the body's shadow.
    const Vector3 centre = t.position() + Vector3(0, 0.02f, 0) + t.forward() * 0.6f;
    const engine::Vector2 shade = OnScreen(centre + side * 1.2f);
    const engine::Vector2 sunny = OnScreen(centre - side * 1.2f);
    ASSERT_TRUE(shade.x > 0 && shade.x < kWidth && sunny.x > 0 && sunny.x < kWidth);
    const float inShade = MeanAround(p, shade.x, shade.y, 6);
    const float inSun = MeanAround(p, sunny.x, sunny.y, 6);
    EXPECT_LT(inShade, inSun * 0.8f) << "shadow side " << inShade << ", sunny side " << inSun;
}

// At night the headlights light the road well ahead: the road 15 to 40 m in front of the car is
// clearly brighter with them on than off, and the car itself is never black.
TEST_F(RenderLook, AtNightTheHeadlightsLightTheRoadAhead) {
    CarBehavior* car = Lesson(8);
    ASSERT_NE(car, nullptr);
    ASSERT_NE(car->headLights.Get(), nullptr);
    const engine::Transform& t = car->entity()->transform;
    // The road is judged as the 3D view draws it: the HUD (the engine button stands in the middle
    // of the road until the engine runs) is put away for these pictures.
    Get("HUD")->SetActive(false);
    auto roadAhead = [&](const sdl_gl::Pixels& p) {
        float sum = 0;
        // Nearer than about 12 m the road lies behind the car's own roof from the follow camera.
        for (float d : {15.0f, 20.0f, 30.0f, 40.0f}) {
            const engine::Vector2 s = OnScreen(t.position() + t.forward() * d + Vector3(0, 0.05f, 0));
            sum += MeanAround(p, s.x, s.y, 4);
        }
        return sum / 4;
    };
    car->headLights->SetActive(false);
    const float unlit = roadAhead(Shot("look_night_lights_off"));
    car->headLights->SetActive(true);
    sdl_gl::Pixels lit = Shot("look_night_lights_on");
    const float shown = roadAhead(lit);
    // Well above: the start of a lesson may stand by a street lamp, which lights the nearest of
    // that road on its own.
    EXPECT_GT(shown, unlit * 1.5f) << "lit " << shown << ", unlit " << unlit;
    EXPECT_GT(shown - unlit, 0.08f);
    // The car itself stays in sight, lit by the sky and the lamps around it.
    const engine::Vector2 body = OnScreen(t.position() + Vector3(0, 0.9f, 0));
    EXPECT_GT(MeanAround(lit, body.x, body.y, 10), 0.06f) << "the car is visible";
}

// Lightning lights the whole scene for a moment: with the rain's sky flash wired, the frame of a
// flash is clearly brighter than the frames before and after it.
TEST_F(RenderLook, ALightningFrameIsBrighterThanTheFramesAroundIt) {
    ASSERT_NE(Lesson(9), nullptr);
    sky::SkyController* sky = sky::SkyController::Instance();
    ASSERT_NE(sky, nullptr);
    const engine::Rect view(200, 200, 880, 360); // the 3D view between the HUD's columns
    sdl_gl::Pixels before, flash;
    bool flashed = false;
    // Past any flash under way; the storm's sky flash, shown again, lights up half a second later.
    for (int i = 0; i < 120 && sky->flashIntensity > 0; ++i)
        Frames(1);
    WeatherManager* weather = world().FindObjectOfType<WeatherManager>();
    ASSERT_TRUE(weather && weather->SkyLightening);
    weather->SkyLightening->SetActive(false); // the weather shows it again on its next frame
    // Pictures are read back every few frames only (it is slow): "before" is at most 8 frames
    // before the flash.
    for (int i = 0; i < 3 * 60 && !flashed; ++i) {
        Frames(1);
        const bool flashing = sky->flashIntensity > 0.7f;
        if (!flashing && i % 8 != 0) continue;
        sdl_gl::Pixels now;
        ASSERT_TRUE(desktop().Capture(&now));
        (flashing ? flash : before) = now;
        flashed = flashing;
    }
    ASSERT_TRUE(flashed) << "no lightning in the storm";
    ASSERT_GT(before.width, 0);
    sdl_gl::Pixels after = Shot("look_rain_after_flash", 40);
    std::string ignored;
    sdl_gl::PngFile::Write(std::string(DRIVESCHOOL_TEST_ARTEFACTS) + "/look_rain_flash.png", flash, &ignored);
    sdl_gl::PngFile::Write(std::string(DRIVESCHOOL_TEST_ARTEFACTS) + "/look_rain_before_flash.png", before,
                           &ignored);
    const float b = MeanOf(before, view), f = MeanOf(flash, view), a = MeanOf(after, view);
    EXPECT_GT(f, b + 0.08f) << "before " << b << ", flash " << f;
    EXPECT_GT(f, a + 0.08f) << "after " << a << ", flash " << f;
}

// A broken rule tints only a thin edge of the screen: the middle of the view is as it was, the
// edge turns red.
TEST_F(RenderLook, RuleFeedbackTintsTheEdgesAndLeavesTheCentreClear) {
    ASSERT_NE(Lesson(0), nullptr);
    const engine::Rect centre(440, 260, 400, 200);
    sdl_gl::Pixels plain = Shot("look_feedback_before");
    RuleFeedback::Flash(false, true);
    sdl_gl::Pixels tinted = Shot("look_feedback_red", 1);
    double diff = 0;
    int n = 0;
    for (int y = int(centre.y); y < int(centre.yMax()); y += 4)
        for (int x = int(centre.x); x < int(centre.xMax()); x += 4, ++n) {
            const Color a = plain.AtScreen(x, y), b = tinted.AtScreen(x, y);
            diff += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        }
    EXPECT_LT(diff / n, 0.03) << "the centre is untinted";
    // The edge: red at the very rim of the left and right sides, half way up.
    for (int x : {2, kWidth - 3}) {
        const Color edge = tinted.AtScreen(x, kHeight / 2);
        EXPECT_GT(edge.r, edge.g + 0.3f) << "x " << x << " " << testing::PrintToString(edge);
    }
}

} // namespace
