// Screen effects: Pixelate's three-frame start and its low-resolution size, Posterize's first frame
// and its levels, BlackAndWhite's two greys, and an effect that works only while switched on.
#include "effects/BlackAndWhite.h"
#include "effects/Pixelate.h"
#include "effects/Posterize.h"
#include "effects/ScreenEffectShaders.h"

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <memory>

using engine::Color;
using engine::RenderTexture;

namespace {

// A picture with a CPU buffer where every pixel differs from its neighbours.
std::unique_ptr<RenderTexture> Checker(int w, int h) {
    auto t = std::make_unique<RenderTexture>(w, h);
    t->AllocatePixels();
    // Red climbs with x, green with y, and blue flips with the parity of x + y, so a step sideways
    // or down always changes at least two channels.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->SetPixel(x, y,
                        Color(static_cast<float>(x) / static_cast<float>(w),
                              static_cast<float>(y) / static_cast<float>(h), (x + y) % 2 ? 1.0f : 0.0f, 1));
    return t;
}

// Compares floats exactly, with no tolerance, because it is used to recognise a plain copy.
// Pictures of different size count as different before any pixel is read.
bool SamePixels(const RenderTexture& a, const RenderTexture& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Color p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a) return false;
        }
    return true;
}

class ScreenEffects : public testsupport::SceneFixture {
protected:
    // The shaders are registered by name through static calls, so each test adds them before its
    // scene is built and TearDown takes the names out again.
    void SetUp() override { ScreenEffectShaders::Register(); }
    void TearDown() override {
        engine::Shader::Unregister(Posterize::kShaderName);
        engine::Shader::Unregister(BlackAndWhite::kShaderName);
    }

    // A main camera drawing into a 16:9 target; the effect on the camera's entity.
    template <class Effect>
    Effect* OnMainCamera(int width = 512, int height = 288) {
        // Filled in by the callback, so this relies on Build running it before returning. The
        // entity holds the component; the caller gets a plain pointer to use while the scene
        // lives.
        Effect* effect = nullptr;
        Build([&](engine::World& w) {
            engine::Entity* e = w.CreateEntity("Main Camera");
            e->tag = "MainCamera";
            camera = e->AddComponent<engine::Camera>();
            camera->targetTexture = std::make_shared<RenderTexture>(width, height);
            effect = e->AddComponent<Effect>();
        });
        return effect;
    }

    // Null until OnMainCamera has run, so a test must call that first. Not owned here.
    engine::Camera* camera = nullptr;
};

TEST_F(ScreenEffects, PixelateShowsTwoFramesUnchangedThenPixelatesAt256By144) {
    auto* effect = OnMainCamera<Pixelate>();
    auto src = Checker(512, 288);
    RenderTexture dst(512, 288);
    for (int frame = 1; frame <= 2; ++frame) {
        SCOPED_TRACE(frame);
        // Blacked out before each pass, so the copy from frame 1 cannot stand in for a missing one
        // in frame 2.
        dst.Fill(Color::Black());
        effect->OnRenderImage(*src, dst);
        EXPECT_TRUE(SamePixels(*src, dst));
    }
    ASSERT_NE(effect->screen, nullptr);
    // The width follows from the height and the 16:9 shape: 144 * 512 / 288 = 256.
    EXPECT_EQ(effect->screen->width(), 256);
    EXPECT_EQ(effect->screen->height(), 144);
    EXPECT_EQ(effect->screen->filterMode, engine::FilterMode::Point);

    effect->OnRenderImage(*src, dst);
    EXPECT_FALSE(SamePixels(*src, dst));
    // Each low-resolution pixel covers a 2 x 2 block with hard edges.
    EXPECT_EQ(dst.GetPixel(0, 0).b, dst.GetPixel(1, 1).b);
    // Pixels (10, 20) and (11, 21) both halve to small pixel (5, 10), while (12, 20) halves to (6,
    // 10). In the source their reds are 10/512, 11/512 and 12/512, so the match comes from the
    // pixelation.
    EXPECT_EQ(dst.GetPixel(10, 20).r, dst.GetPixel(11, 21).r);
    EXPECT_NE(dst.GetPixel(10, 20).r, dst.GetPixel(12, 20).r);
}

TEST_F(ScreenEffects, PixelateRebuildsItsTextureWhenTheHeightChanges) {
    auto* effect = OnMainCamera<Pixelate>();
    auto src = Checker(64, 36);
    RenderTexture dst(64, 36);
    // Two passes use up the unchanged frames, after which the small texture exists and OnValidate
    // has something to rebuild.
    effect->OnRenderImage(*src, dst);
    effect->OnRenderImage(*src, dst);
    // A height of 0 is raised to 1. The width would then be 1 * 16 / 9 = 1.78 and is expected as
    // 1, so it is cut off, not rounded. Height 72 gives exactly 128.
    effect->height = 0;
    effect->OnValidate();
    EXPECT_EQ(effect->height, 1);
    EXPECT_EQ(effect->cachedHeight, 1);
    EXPECT_EQ(effect->screen->height(), 1);
    EXPECT_EQ(effect->screen->width(), 1);
    effect->height = 72;
    effect->OnValidate();
    EXPECT_EQ(effect->screen->width(), 128);
    EXPECT_EQ(effect->screen->height(), 72);
}

TEST_F(ScreenEffects, PixelateRunsFrameByFrameOnTheCamerasChain) {
    OnMainCamera<Pixelate>(32, 18);
    camera->targetTexture->AllocatePixels();
    Frames(1);
    // The count covers one frame, not a running total: a single copy in each of the first two
    // frames reads 1 both times.
    EXPECT_EQ(engine::Graphics::stats().blitCount, 1) << "first frame: a plain copy";
    Frames(1);
    EXPECT_EQ(engine::Graphics::stats().blitCount, 1) << "second frame: a plain copy";
    Frames(1);
    EXPECT_EQ(engine::Graphics::stats().blitCount, 2) << "then down to the small texture and up again";
}

TEST_F(ScreenEffects, PosterizeShowsItsFirstFrameUnchangedThenBinsEachChannel) {
    auto* effect = OnMainCamera<Posterize>();
    effect->numberOfBins = 3;
    auto src = Checker(8, 4);
    RenderTexture dst(8, 4);
    effect->OnRenderImage(*src, dst);
    EXPECT_TRUE(SamePixels(*src, dst));
    ASSERT_NE(effect->posterizeMaterial, nullptr);
    EXPECT_EQ(effect->posterizeMaterial->shaderName(), "Hidden/Posterize");

    effect->OnRenderImage(*src, dst);
    EXPECT_EQ(effect->posterizeMaterial->GetInt("_NumberOfBins"), 3);
    // With 3 bins the levels are 0, 0.5 and 1. Reds in row 0 are x / 8, so x = 0 to 2 land on 0, x
    // = 3 to 5 on 0.5, and x = 6 and 7 on 1.
    for (int x = 0; x < 8; ++x) {
        const float r = dst.GetPixel(x, 0).r;
        EXPECT_TRUE(r == 0.0f || r == 0.5f || r == 1.0f) << r;
        EXPECT_FLOAT_EQ(r, ScreenEffectShaders::PosterizeChannel(static_cast<float>(x) / 8.0f, 3));
    }
}

TEST_F(ScreenEffects, PosterizeLevelsAreEvenlySpacedAndKeepTheEnds) {
    struct Case {
        float value;
        int bins;
        float level;
    };
    // The expected levels fit floor(value * bins), capped at bins - 1, then divided by bins - 1:
    // 0.34 * 3 = 1.02 gives 1 / 2, while 0.33 * 3 = 0.99 gives 0. The cap keeps 1.0 and 1.5 at
    // level 1, and a single bin, where the divisor would be 0, must yield 0.
    const Case cases[] = {{0.0f, 10, 0.0f}, {1.0f, 10, 1.0f}, {0.34f, 3, 0.5f}, {0.33f, 3, 0.0f},
                          {0.99f, 2, 1.0f}, {0.49f, 2, 0.0f}, {0.7f, 1, 0.0f},  {1.5f, 4, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_FLOAT_EQ(ScreenEffectShaders::PosterizeChannel(c.value, c.bins), c.level);
    }
}

TEST_F(ScreenEffects, BlackAndWhiteWritesTheModesGrey) {
    auto* effect = OnMainCamera<BlackAndWhite>();
    // One frame runs first, so that the material checked and read below has been created.
    Frames(1);
    ASSERT_NE(effect->blackAndWhiteMaterial, nullptr);
    EXPECT_EQ(effect->blackAndWhiteMaterial->shaderName(), "Hidden/BlackAndWhite");
    RenderTexture src(1, 1);
    src.AllocatePixels();
    // Chosen so the two modes disagree: the weighted grey is 0.2691 + 0.1761 = 0.4452, the plain
    // average 1.2 / 3 = 0.4. Blue is 0, so its weight drops out of the expected sum, and the alpha
    // of 0.5 shows that alpha passes through.
    src.SetPixel(0, 0, Color(0.9f, 0.3f, 0.0f, 0.5f));
    RenderTexture dst(1, 1);
    struct Case {
        BlackAndWhite::Mode mode;
        int flag;
        float grey;
    };
    const Case cases[] = {{BlackAndWhite::Mode::PerceivedBrightness, 1, 0.299f * 0.9f + 0.587f * 0.3f},
                          {BlackAndWhite::Mode::AverageValue, 0, 0.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        effect->conversionMode = c.mode;
        effect->OnRenderImage(src, dst);
        EXPECT_EQ(effect->blackAndWhiteMaterial->GetInt("_ComputeLuminance"), c.flag);
        const Color out = dst.GetPixel(0, 0);
        EXPECT_NEAR(out.r, c.grey, 1e-5f);
        EXPECT_EQ(out.r, out.g);
        EXPECT_EQ(out.g, out.b);
        EXPECT_FLOAT_EQ(out.a, 0.5f);
    }
}

TEST_F(ScreenEffects, BlackAndWhiteWorksOnlyWhileSwitchedOn) {
    auto* effect = OnMainCamera<BlackAndWhite>(4, 2);
    camera->backgroundColor = Color(0.9f, 0.3f, 0.0f, 1);
    // The cleared background is the picture the effect receives, so its colour can be read back
    // from the target at any pixel.
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->targetTexture->AllocatePixels();
    effect->SetEnabled(false);
    Frames(1);
    EXPECT_FLOAT_EQ(camera->targetTexture->GetPixel(0, 0).r, 0.9f);
    effect->SetEnabled(true); // as the parking level does on a failure
    Frames(1);
    const Color out = camera->targetTexture->GetPixel(0, 0);
    // The mode is left at its default here, and 0.4452 instead of the average 0.4 shows that the
    // default is perceived brightness.
    EXPECT_NEAR(out.r, 0.299f * 0.9f + 0.587f * 0.3f, 1e-5f);
    EXPECT_EQ(out.r, out.b);
}

} // namespace
