// Screen effects on the GPU: blits through "Hidden/BlackAndWhite" and "Hidden/Posterize", point-
// filtered blow-ups (pixelation), and the UI staying in colour over a greyed picture.
#include "DesktopFixture.h"

#include "sdl_gl/ScreenShaders.h"

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveType.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

#include <memory>

using namespace engine;
using testsupport::IsGrey;
using testsupport::Near;

namespace {

// A camera effect: the picture through a material (none: a copy), optionally shrunk first.
class BlitProbe : public Component {
public:
    // Tests replace it or change its values between shots, and the next picture shows the result.
    std::shared_ptr<Material> material;
    int lowHeight = 0; // > 0: pixelate to this many rows
    // Made on the first shrunk frame and reused from then on without a look at its size, so
    // lowHeight has to be set before that frame and left alone afterwards.
    std::unique_ptr<RenderTexture> low;

    // Takes the camera's picture from src and has to fill dst on both paths. Without shrinking it
    // is one blit through the material. With shrinking it is two plain blits, down and up again,
    // and the material is not used.
    void OnRenderImage(RenderTexture& src, RenderTexture& dst) override {
        if (lowHeight <= 0) {
            Graphics::Blit(src, dst, material.get());
            return;
        }
        if (!low) {
            // The width follows the shape of the source: 1280 * 18 / 720 = 32. Multiplying first
            // matters in whole numbers, because 18 / 720 on its own would be 0.
            low = std::make_unique<RenderTexture>(src.width() * lowHeight / src.height(), lowHeight);
            // Point filtering makes the second blit repeat each small pixel as a hard-edged block;
            // a smoothing filter would blur the blocks into each other.
            low->filterMode = FilterMode::Point;
        }
        Graphics::Blit(src, *low);
        Graphics::Blit(*low, dst);
    }
};

class ScreenEffects : public testsupport::DesktopFixture {
protected:
    BlitProbe* probe = nullptr;

    void SetUp() override {
        DesktopFixture::SetUp();
        // Materials find their shader by name, so the names have to be registered before a test
        // creates its first material. The base SetUp goes first.
        sdl_gl::ScreenShaders::Register();
    }

    // A lit red ball and a green box on blue, with a yellow HUD text.
    void BuildColourful() {
        Build([&](World& w) {
            Entity* cam = w.CreateEntity("Main Camera");
            cam->transform.localPosition = {0, 0, -5};
            auto* c = cam->AddComponent<Camera>();
            c->clearFlags = CameraClearFlags::SolidColor;
            c->backgroundColor = Color(0.1f, 0.2f, 0.8f, 1);
            // The probe sits on the camera's own entity, which ties it to that camera's picture
            // and to no other.
            probe = cam->AddComponent<BlitProbe>();
            w.CreateEntity("Sun")->AddComponent<Light>();
            Entity* ball = CreatePrimitive(w, PrimitiveType::Sphere, "Ball");
            ball->transform.localPosition = {-1.2f, 0, 0};
            ball->transform.localScale = {2, 2, 2};
            ball->GetComponent<MeshRenderer>()->sharedMaterial()->SetColor(Color(0.9f, 0.1f, 0.1f, 1));
            Entity* box = CreatePrimitive(w, PrimitiveType::Cube, "Box");
            box->transform.localPosition = {1.5f, 0, 0};
            box->GetComponent<MeshRenderer>()->sharedMaterial()->SetColor(Color(0.1f, 0.8f, 0.2f, 1));
            Entity* canvas = w.CreateEntity("Canvas");
            canvas->AddComponent<Canvas>();
            canvas->AddComponent<RectTransform>();
            Entity* label = w.CreateEntity("Speed", canvas);
            auto* rt = label->AddComponent<RectTransform>();
            // Pinned to the top-left corner, the label covers x 20 to 320 and y 620 to 700 of the
            // 720 rows. The tests below sample or skip the HUD by these numbers.
            rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
            rt->anchoredPosition = {20, -20};
            rt->sizeDelta = {300, 80};
            auto* t = label->AddComponent<Text>();
            t->text = "88";
            t->fontSize = 64;
            t->color = Color(1, 0.9f, 0.1f, 1);
        });
    }
};

TEST_F(ScreenEffects, BlackAndWhiteTurnsTheColouredSceneGreyButNotTheHud) {
    BuildColourful();
    // Taken while the probe has no material, this holds the original colours against which the
    // grey picture is compared pixel by pixel.
    sdl_gl::Pixels before = Shot("effect_none");
    probe->material = std::make_shared<Material>("Hidden/BlackAndWhite");
    ASSERT_TRUE(probe->material->shader) << "found by name in the shader registry";
    EXPECT_EQ(probe->material->GetInt("_ComputeLuminance"), 1);
    sdl_gl::Pixels after = Shot("effect_black_and_white");

    int coloured = 0;
    // Rows 200 to 519 cross the middle of the scene and stay below the HUD, which starts at 620
    // and keeps its colour.
    for (int y = 200; y < 520; y += 8)
        for (int x = 0; x < kWidth; x += 8) {
            Color a = before.AtScreen(x, y), b = after.AtScreen(x, y);
            coloured += !IsGrey(a, 0.1f);
            ASSERT_TRUE(IsGrey(b)) << x << "," << y << " " << testing::PrintToString(b);
            // Perceived brightness of what was there.
            EXPECT_NEAR(b.r, 0.299f * a.r + 0.587f * a.g + 0.114f * a.b, 0.02f) << x << "," << y;
        }
    // The grid has 40 x 160 = 6400 points. Without this check a scene that was grey from the start
    // would pass the loop above.
    EXPECT_GT(coloured, 1000) << "the scene was colourful before";
    const Rect hud = RectTransform::ScreenRectOf(Get("Canvas/Speed"), {kWidth, kHeight});
    int yellow = 0;
    for (int y = int(hud.y); y < int(hud.yMax()); ++y)
        for (int x = int(hud.x); x < int(hud.xMax()); ++x)
            yellow += Near(after.AtScreen(x, y), Color(1, 0.9f, 0.1f), 0.15f);
    EXPECT_GT(yellow, 300) << "the HUD is drawn over the effect, in colour";

    // At 0 the shader takes the plain average of the channels in place of the weighted one. For
    // the ball's own (0.9, 0.1, 0.1) that is 0.37 and not 0.34. The sample 150 pixels left of the
    // centre falls on the ball.
    probe->material->SetInt("_ComputeLuminance", 0);
    Color avg = Shot("effect_black_and_white_average").AtScreen(kWidth / 2 - 150, kHeight / 2);
    Color src = before.AtScreen(kWidth / 2 - 150, kHeight / 2);
    EXPECT_NEAR(avg.r, (src.r + src.g + src.b) / 3, 0.02f);
}

TEST_F(ScreenEffects, EffectOfAPartWindowCameraChangesOnlyItsRectangle) {
    BuildColourful();
    BlitProbe* inset = nullptr;
    Build([&](World& w) {
        Entity* e = w.CreateEntity("InsetCamera");
        e->transform.localPosition = {0, 0, -5};
        auto* c = e->AddComponent<Camera>();
        c->depth = 1;
        c->rect = Rect(0.5f, 0.5f, 0.5f, 0.5f); // the top right quarter
        c->clearFlags = CameraClearFlags::SolidColor;
        c->backgroundColor = Color(1, 0.5f, 0, 1);
        inset = e->AddComponent<BlitProbe>();
        // The main camera's probe keeps no material, so any grey in the picture has to come from
        // this one.
        inset->material = std::make_shared<Material>("Hidden/BlackAndWhite");
    });
    sdl_gl::Pixels p = Shot("effect_part_window");
    // Inside the quarter: grey, the orange background at its perceived brightness.
    for (int y = kHeight / 2 + 4; y < kHeight; y += 12)
        for (int x = kWidth / 2 + 4; x < kWidth; x += 12)
            ASSERT_TRUE(IsGrey(p.AtScreen(x, y)))
                << x << "," << y << " " << testing::PrintToString(p.AtScreen(x, y));
    // The orange (1, 0.5, 0) has no blue, so its brightness is 0.299 + 0.587 * 0.5, about 0.59.
    EXPECT_NEAR(p.AtScreen(kWidth - 8, kHeight - 8).r, 0.299f + 0.587f * 0.5f, 0.03f);
    // Outside it the main camera's picture is still there, in colour: the blue background in the
    // corners, the red ball and green box in the lower half.
    EXPECT_TRUE(Near(p.AtScreen(8, 8), Color(0.1f, 0.2f, 0.8f))) << testing::PrintToString(p.AtScreen(8, 8));
    EXPECT_TRUE(Near(p.AtScreen(kWidth - 8, 8), Color(0.1f, 0.2f, 0.8f)));
    // Just left of the rectangle either the blue background or a shape may show. Grey that spilled
    // over the edge is what this would catch.
    EXPECT_TRUE(Near(p.AtScreen(kWidth / 2 - 8, kHeight / 2 + 40), Color(0.1f, 0.2f, 0.8f), 0.1f) ||
                !IsGrey(p.AtScreen(kWidth / 2 - 8, kHeight / 2 + 40)));
    int coloured = 0;
    for (int y = 0; y < kHeight / 2 - 4; y += 8)
        for (int x = 0; x < kWidth; x += 8)
            coloured += !IsGrey(p.AtScreen(x, y), 0.1f);
    // The loop takes 45 rows of 160 points, 7200 in all. The blue background counts as coloured
    // too.
    EXPECT_GT(coloured, 3000) << "the lower half is not greyed";

    // At half the 3D size the rectangle is kept all the same.
    desktop().renderer().SetRenderScale(0.5f);
    // The 3D picture now has half the width and height, so the camera's rectangle has to shrink
    // with it for the same window corners to stay grey or coloured.
    sdl_gl::Pixels half = Shot("effect_part_window_half");
    EXPECT_TRUE(IsGrey(half.AtScreen(kWidth - 8, kHeight - 8)));
    EXPECT_TRUE(Near(half.AtScreen(8, 8), Color(0.1f, 0.2f, 0.8f)));
    EXPECT_TRUE(Near(half.AtScreen(kWidth - 8, 8), Color(0.1f, 0.2f, 0.8f)));
}

TEST_F(ScreenEffects, PosterizeKeepsTheNumberOfLevels) {
    BuildColourful();
    probe->material = std::make_shared<Material>("Hidden/Posterize");
    // Two levels leave each channel only its ends, 0 and 1. A value in between would mean a
    // further level or a smoothed step.
    probe->material->SetInt("_NumberOfBins", 2);
    sdl_gl::Pixels p = Shot("effect_posterize");
    for (int y = 0; y < kHeight; y += 16)
        for (int x = 0; x < kWidth; x += 16) {
            Color c = p.AtScreen(x, y);
            // The text is drawn after the effect and its soft edges hold values in between. The
            // label ends at x = 320 and starts at y = 620, so skipping x below 340 and y above 600
            // leaves a margin.
            if (y > kHeight - 120 && x < 340) continue; // the HUD
            for (float v : {c.r, c.g, c.b})
                ASSERT_TRUE(v < 0.01f || v > 0.99f) << x << "," << y << " " << testing::PrintToString(c);
        }
}

TEST_F(ScreenEffects, PointFilteredBlowUpShowsBigPixels) {
    BuildColourful();
    probe->lowHeight = 18; // 32 x 18 pixels: blocks of 40 x 40 on the screen
    sdl_gl::Pixels p = Shot("effect_pixelate");
    int blocksWithEdges = 0;
    for (int by = 0; by < 18; ++by)
        for (int bx = 0; bx < 32; ++bx) {
            // Blocks from row 15 start at y = 600 and those before column 9 end at x = 360, which
            // takes in the whole label.
            if (by >= 15 && bx < 9) continue; // the HUD over the picture
            // One corner pixel stands for the block, and the samples inside it have to match it
            // almost exactly.
            Color first = p.AtScreen(bx * 40, by * 40);
            for (int y = by * 40; y < by * 40 + 40; y += 7)
                for (int x = bx * 40; x < bx * 40 + 40; x += 7)
                    ASSERT_TRUE(Near(p.AtScreen(x, y), first, 0.005f)) << "block " << bx << "," << by;
            blocksWithEdges += !Near(first, p.AtScreen(bx * 40 + 40, by * 40), 0.05f);
        }
    // A picture of a single colour would also consist of even blocks, so some neighbours have to
    // differ.
    EXPECT_GT(blocksWithEdges, 5) << "neighbouring blocks differ around the shapes";
}

TEST_F(ScreenEffects, HalfSizeThreeDPictureUnderFullSizeHudAndEffects) {
    BuildColourful();
    Build([&](World& w) {
        // A rear-view strip drawn after the greyed main picture: both must survive the blow-up.
        Entity* mirror = w.CreateEntity("RearView");
        mirror->transform.localPosition = {0, 0, 5};
        mirror->transform.localRotation = QuaternionFromEuler({0, 180, 0});
        auto* rear = mirror->AddComponent<Camera>();
        rear->depth = 1;
        rear->rect = Rect(0.35f, 0.8f, 0.3f, 0.18f);
        rear->clearFlags = CameraClearFlags::SolidColor;
        rear->backgroundColor = Color(1, 0.5f, 0, 1);
    });
    // Both shots show the same unmoving scene without an effect, so the render scale is the only
    // difference between them.
    sdl_gl::Pixels full = Shot("scaled_full");
    desktop().renderer().SetRenderScale(0.5f);
    sdl_gl::Pixels half = Shot("scaled_half");
    // The same picture, a little softer.
    for (Vector2 at : {Vector2(200, 200), Vector2(440, 360), Vector2(840, 360), Vector2(1100, 600)})
        EXPECT_TRUE(Near(half.AtScreen(int(at.x), int(at.y)), full.AtScreen(int(at.x), int(at.y)), 0.06f))
            << at.x << "," << at.y;
    // 0.4 across and 0.97 up lies within the strip, which spans 0.35 to 0.65 and 0.80 to 0.98, and
    // away from the shapes it shows.
    EXPECT_TRUE(Near(half.AtScreen(int(kWidth * 0.4f), int(kHeight * 0.97f)), Color(1, 0.5f, 0)));
    // The HUD keeps its own sharp pixels: exactly the same as at full size.
    for (int y = kHeight - 100; y < kHeight - 20; ++y)
        for (int x = 20; x < 200; ++x) {
            // Only solid ink is compared. At the edges of the digits the text blends with the 3D
            // picture underneath, which does change with the scale.
            if (full.AtScreen(x, y).r > 0.95f && full.AtScreen(x, y).b < 0.2f) {
                ASSERT_EQ(half.AtScreen(x, y), full.AtScreen(x, y)) << x << "," << y;
            }
        }

    // The scale is still one half, so the effect now works on the reduced picture.
    probe->material = std::make_shared<Material>("Hidden/BlackAndWhite");
    sdl_gl::Pixels grey = Shot("scaled_half_black_and_white");
    EXPECT_TRUE(IsGrey(grey.AtScreen(440, 360)));
    EXPECT_GT(grey.AtScreen(440, 360).r, 0.15f) << "the ball, greyed";
    EXPECT_TRUE(Near(grey.AtScreen(int(kWidth * 0.4f), int(kHeight * 0.97f)), Color(1, 0.5f, 0)))
        << "the strip drawn after the effect stays in colour";
}

TEST_F(ScreenEffects, ShaderWithoutGpuProgramCopiesAndWarnsOnce) {
    BuildColourful();
    sdl_gl::Pixels before = Shot("effect_none_2");
    // With the name registered the material does find a shader, so what the renderer lacks is the
    // GPU program and not the name.
    Shader::Register("Hidden/SomethingElse");
    probe->material = std::make_shared<Material>("Hidden/SomethingElse");
    // Several frames are drawn, so a warning given on each of them would be counted more than once
    // below.
    sdl_gl::Pixels after = Shot("effect_unknown", 3);
    EXPECT_TRUE(
        Near(after.AtScreen(kWidth / 2 - 150, kHeight / 2), before.AtScreen(kWidth / 2 - 150, kHeight / 2)));
    int warnings = 0;
    for (auto& line : log().Lines())
        warnings += line.text.find("no GPU program for shader 'Hidden/SomethingElse'") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    // The registry is shared by the whole process, so the made-up name is taken out again for the
    // tests that follow.
    Shader::Unregister("Hidden/SomethingElse");
}

} // namespace
