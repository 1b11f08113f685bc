// Small parts: PNG files, frame-time percentiles, and the screen shaders' CPU versions and
// registration.
#include "support/SceneFixture.h"

#include "sdl_gl/FrameTimes.h"
#include "sdl_gl/PngFile.h"
#include "sdl_gl/ScreenShaders.h"

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace sdl_gl;

namespace {

// These checks need no window. Pictures go to a temporary directory and back through PngFile,
// FrameTimes is fed known values, and the screen shaders run through Graphics::Blit on textures
// whose pixels are held in memory. The shader tests share the global shader registry, so they
// unregister names around ScreenShaders::Register to keep one test's shaders from deciding
// another's result.
TEST(PngFile, WritesAndReadsBackTheSamePixelsWithNoTemporaryLeft) {
    Pixels p;
    p.width = 3;
    p.height = 2;
    p.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 40, 0, 0, 0, 0, 255, 255, 255, 255};
    char tmpl[] = "/tmp/driveschool-png-XXXXXX";
    // mkdtemp writes the chosen name over the X characters, so the template must be a writable
    // array.
    std::string dir = mkdtemp(tmpl);
    std::string why;
    ASSERT_TRUE(PngFile::Write(dir + "/a.png", p, &why)) << why;
    EXPECT_FALSE(std::filesystem::exists(dir + "/a.png.tmp"));
    Pixels back;
    ASSERT_TRUE(PngFile::Read(dir + "/a.png", &back, &why)) << why;
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.rgba, p.rgba);
    EXPECT_EQ(back.At(1, 0), engine::Color(0, 1, 0, 1));
    EXPECT_EQ(back.AtScreen(1, 1), engine::Color(0, 1, 0, 1)) << "row 0 is the top";

    EXPECT_FALSE(PngFile::Write(dir + "/missing/b.png", p, &why));
    EXPECT_THAT(why, testing::HasSubstr("missing/b.png"));
    EXPECT_FALSE(PngFile::Write(dir + "/c.png", Pixels{}, &why));
    std::filesystem::remove_all(dir);
}

TEST(FrameTimes, NearestRankPercentilesAndSummary) {
    FrameTimes t;
    EXPECT_EQ(t.Percentile(50), 0);
    // Values go in from highest to lowest, so percentiles cannot rely on arrival order. With 100
    // values, percentile 50 is the 50th smallest, and 0 gives the smallest.
    for (int i = 100; i >= 1; --i)
        t.Add(i);
    EXPECT_EQ(t.Percentile(50), 50);
    EXPECT_EQ(t.Percentile(99), 99);
    EXPECT_EQ(t.Percentile(100), 100);
    EXPECT_EQ(t.Percentile(0), 1);
    EXPECT_DOUBLE_EQ(t.Mean(), 50.5);
    EXPECT_THAT(t.Summary(),
                testing::StartsWith("frames 100: p50 50.00 ms, p90 90.00 ms, p95 95.00 ms, p99 99.00 ms"));
    EXPECT_GT(ResidentMegabytes(), 1.0);
}

class ScreenShaderCpu : public testsupport::SceneFixture {};

TEST_F(ScreenShaderCpu, InMemoryPicturesGetTheSameArithmeticAsTheGpu) {
    // Register leaves an existing shader of the same name alone, so leftovers must go first for
    // the built-in ones to be tested.
    engine::Shader::Unregister("Hidden/BlackAndWhite");
    engine::Shader::Unregister("Hidden/Posterize");
    ScreenShaders::Register();
    engine::RenderTexture src(2, 1), dst(2, 1);
    src.AllocatePixels();
    src.SetPixel(0, 0, {1, 0, 0, 1});
    src.SetPixel(1, 0, {0.2f, 0.55f, 0.9f, 0.5f});

    engine::Material bw("Hidden/BlackAndWhite");
    EXPECT_EQ(bw.GetInt("_ComputeLuminance"), 1) << "perceived brightness unless told";
    engine::Graphics::Blit(src, dst, &bw);
    // Pure red leaves just the red weight of the luminance, 0.299, in each colour channel.
    EXPECT_NEAR(dst.GetPixel(0, 0).r, 0.299f, 1e-5f);
    EXPECT_NEAR(dst.GetPixel(0, 0).b, 0.299f, 1e-5f);
    EXPECT_EQ(dst.GetPixel(1, 0).a, 0.5f);
    bw.SetInt("_ComputeLuminance", 0);
    engine::Graphics::Blit(src, dst, &bw);
    // With the setting at 0 the result is the plain mean, 1.65 / 3 = 0.55.
    EXPECT_NEAR(dst.GetPixel(1, 0).g, (0.2f + 0.55f + 0.9f) / 3, 1e-5f);

    engine::Material post("Hidden/Posterize");
    EXPECT_EQ(post.GetInt("_NumberOfBins"), 10);
    post.SetInt("_NumberOfBins", 3); // levels 0, 0.5, 1
    engine::Graphics::Blit(src, dst, &post);
    // 0.2, 0.55 and 0.9 land on 0, 0.5 and 1, while alpha stays at 0.5.
    EXPECT_EQ(dst.GetPixel(1, 0), engine::Color(0, 0.5f, 1, 0.5f));
}

TEST_F(ScreenShaderCpu, ContentsOwnShaderOfTheSameNameIsKept) {
    auto own = engine::Shader::Register("Hidden/Posterize");
    ScreenShaders::Register();
    EXPECT_EQ(engine::Shader::Find("Hidden/Posterize"), own);
    engine::Shader::Unregister("Hidden/Posterize");
}

} // namespace
