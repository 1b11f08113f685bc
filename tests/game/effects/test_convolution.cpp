// Compute convolution effects: pass-through until loaded, the passes each effect runs, the thread-group
// counts, the parameters, and temporaries that keep their first size.
#include "effects/BilateralBlur.h"
#include "effects/ConvolutionKernel.h"
#include "effects/ConvolutionPrograms.h"
#include "effects/EdgeDetection.h"
#include "effects/GaussianBlur.h"

#include "engine/Assets.h"
#include "engine/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/ComputeShader.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

using engine::ComputeShader;
using engine::RenderTexture;

namespace {

// The four programs with CPU pass-through stand-ins, as the game registers them at start.
void RegisterPrograms() {
    ConvolutionPrograms::Register();
}

// A small picture with a pixel buffer and a recognisable pixel.
std::unique_ptr<RenderTexture> Picture(int w, int h) {
    auto t = std::make_unique<RenderTexture>(w, h);
    t->AllocatePixels();
    // The mark sits in the last column of row 0, so an 8x4 picture has it at (7, 0) and a 40x20
    // one at (39, 0).
    t->SetPixel(w - 1, 0, engine::Color::Red());
    return t;
}

class ConvolutionTest : public testsupport::SceneFixture {
protected:
    void SetUp() override { RegisterPrograms(); }
    // Registered programs are global, so they are removed here and registered again by the next
    // SetUp.
    void TearDown() override { engine::Assets::Clear(); }

    template <class Effect>
    Effect* Add() {
        Effect* effect = nullptr;
        // The entity has no camera, so frames do not render through the effect and the tests call
        // OnRenderImage themselves.
        Build([&](engine::World& w) { effect = w.CreateEntity("Effect")->AddComponent<Effect>(); });
        return effect;
    }

    // One pass as "kernel: read -> write", naming textures by role.
    std::vector<std::string> Passes(const ComputeShader& program, const ConvolutionKernel& effect,
                                    const RenderTexture& source) {
        auto role = [&](uint64_t id) -> std::string {
            if (id == source.id()) return "source";
            // A temporary does not exist until the effect first renders, so each is tested before
            // its id is read. A texture that matches no role becomes "?", which makes the
            // comparison with the expected passes fail.
            if (effect.tmp_alpha && id == effect.tmp_alpha->id()) return "alpha";
            if (effect.tmp_beta && id == effect.tmp_beta->id()) return "beta";
            return "?";
        };
        std::vector<std::string> out;
        // The dispatch list is shared by all effects and starts afresh with a frame. Callers run
        // Frames(1) before rendering, or passes from an earlier render would be listed too.
        for (const auto& d : ComputeShader::stats().dispatches)
            out.push_back(program.KernelName(d.kernel) + ": " + role(d.TextureId("read")) + " -> " +
                          role(d.TextureId("write")));
        return out;
    }
};

} // namespace

TEST_F(ConvolutionTest, BeforeTheFirstFrameThePictureShowsUnchanged) {
    auto* effect = Add<EdgeDetection>();
    auto src = Picture(8, 4);
    RenderTexture dst(8, 4);
    effect->OnRenderImage(*src, dst);
    EXPECT_FALSE(effect->set);
    // No frame has run since the effect was added, so it has not loaded its program and the
    // picture is only copied.
    EXPECT_EQ(ComputeShader::stats().dispatchCount, 0);
    ASSERT_TRUE(dst.HasPixels());
    EXPECT_EQ(dst.GetPixel(7, 0), engine::Color::Red());
    EXPECT_FALSE(effect->tmp_alpha) << "nothing is allocated for a pass-through";
}

TEST_F(ConvolutionTest, AMissingProgramKeepsThePassThrough) {
    // Undoes the registration made by SetUp, so the effect finds no program when its first frame
    // runs.
    engine::Assets::Clear();
    auto* effect = Add<GaussianBlur>();
    Frames(1);
    EXPECT_FALSE(effect->set);
    EXPECT_TRUE(Logged("no compute program registered at 'ConvolutionKernels/GaussianBlur'"));
    auto src = Picture(8, 4);
    RenderTexture dst(8, 4);
    effect->OnRenderImage(*src, dst);
    EXPECT_EQ(dst.GetPixel(7, 0), engine::Color::Red());
}

TEST_F(ConvolutionTest, EachEffectRunsItsProgramsPassesAndParameters) {
    auto src = Picture(40, 20);
    RenderTexture dst(40, 20);

    auto* base = Add<ConvolutionKernel>();
    Frames(1);
    base->radius = 3;
    base->OnRenderImage(*src, dst);
    EXPECT_EQ(base->convolution->name, "ConvolutionKernels/Identity");
    EXPECT_EQ(Passes(*base->convolution, *base, *src),
              (std::vector<std::string>{"FirstPass: source -> alpha", "SecondPass: alpha -> beta"}));
    EXPECT_EQ(base->convolution->GetInt("radius"), 3);
    EXPECT_EQ(base->convolution->GetInt("width"), 40);
    EXPECT_EQ(base->convolution->GetInt("height"), 20);
    EXPECT_TRUE(base->tmp_alpha->enableRandomWrite);
    // The last blit must carry the second temporary to the destination, because both passes write
    // only to temporaries.
    const engine::BlitRecord& last = engine::Graphics::stats().blits.back();
    EXPECT_EQ(last.source, base->tmp_beta->id());
    EXPECT_EQ(last.destination, dst.id());
    EXPECT_EQ(dst.GetPixel(39, 0), engine::Color::Red()) << "the stand-ins pass the picture through";

    auto* bilateral = Add<BilateralBlur>();
    bilateral->spatialWeight = 2.5f;
    bilateral->tonalWeight = 0.25f;
    bilateral->perChannelTonalWeight = false;
    Frames(1);
    bilateral->OnRenderImage(*src, dst);
    EXPECT_EQ(bilateral->convolution->name, "ConvolutionKernels/BilateralBlur");
    EXPECT_EQ(Passes(*bilateral->convolution, *bilateral, *src),
              (std::vector<std::string>{"FirstPass: source -> alpha", "SecondPass: alpha -> beta"}));
    EXPECT_FLOAT_EQ(bilateral->convolution->GetFloat("spatialWeight"), 2.5f);
    EXPECT_FLOAT_EQ(bilateral->convolution->GetFloat("tonalWeight"), 0.25f);
    EXPECT_FALSE(bilateral->convolution->GetBool("perChannelTonalWeight"));
    // The test never sets this radius, so 5 is the effect's own default reaching the program.
    EXPECT_EQ(bilateral->convolution->GetInt("radius"), 5);

    auto* edges = Add<EdgeDetection>();
    edges->edgeMultiplier = 3;
    edges->perChannelEdgeDetection = false;
    Frames(1);
    for (bool overlay : {false, true}) {
        // Starts a new dispatch list for each setting. Without it the second round would also list
        // the three passes of the first.
        Frames(1);
        edges->overlayAgainstOriginalImage = overlay;
        edges->OnRenderImage(*src, dst);
        // Both gradients read the source, and Combined then reads alpha while writing to beta,
        // which already holds the vertical gradient. Combined therefore has to come after both.
        // The optional overlay also ends in beta, so the result is in the same texture either way.
        std::vector<std::string> expected{"HorizontalGradient: source -> alpha",
                                          "VerticalGradient: source -> beta", "Combined: alpha -> beta"};
        if (overlay) expected.push_back("Overlay: source -> beta");
        EXPECT_EQ(Passes(*edges->convolution, *edges, *src), expected) << overlay;
    }
    EXPECT_FLOAT_EQ(edges->convolution->GetFloat("edgeMultiplier"), 3);
    EXPECT_FALSE(edges->convolution->GetBool("perChannelEdgeDetection"));
}

TEST_F(ConvolutionTest, ThreadGroupsCoverThePictureWithOneExtraColumnAndRow) {
    struct Case {
        int width, height, groupsX, groupsY;
    };
    auto* effect = Add<GaussianBlur>();
    Frames(1);
    // The expected count is size / 32 + 1 in whole numbers: 1920 gives 60 + 1 = 61 and 1080 gives
    // 33 + 1 = 34. An exact multiple still gets the extra group, so 64 gives 3, while 63 gives 2
    // and 1 gives 1.
    for (Case c : {Case{1920, 1080, 61, 34}, Case{64, 32, 3, 2}, Case{63, 31, 2, 1}, Case{1, 1, 1, 1}}) {
        Frames(1);
        // Temporaries keep their first size, and the second pass takes its group count from the
        // one it reads. Unless they are dropped, that pass would still report the previous case's
        // counts.
        effect->tmp_alpha.Release();
        effect->tmp_beta.Release();
        // These textures get no pixel buffer, because only the dispatch sizes are checked.
        RenderTexture src(c.width, c.height), dst(c.width, c.height);
        effect->OnRenderImage(src, dst);
        for (const auto& d : ComputeShader::stats().dispatches) {
            EXPECT_EQ(d.threadGroupsX, c.groupsX) << c.width << "x" << c.height;
            EXPECT_EQ(d.threadGroupsY, c.groupsY) << c.width << "x" << c.height;
            EXPECT_EQ(d.threadGroupsZ, 1);
        }
        // Also makes sure the loop above had passes to check, since it would succeed on an empty
        // list.
        EXPECT_EQ(ComputeShader::stats().dispatchCount, 2);
    }
}

TEST_F(ConvolutionTest, OnACameraTheTemporariesKeepTheirFirstSize) {
    engine::Device::SetScreenSize(1920, 1080);
    GaussianBlur* effect = nullptr;
    Build([&](engine::World& w) {
        auto* cam = w.CreateEntity("MainCamera");
        // With a camera on the same entity, the frame itself renders through the effect, at screen
        // size, so no test code calls OnRenderImage.
        cam->AddComponent<engine::Camera>();
        effect = cam->AddComponent<GaussianBlur>();
    });
    Frames(1);
    ASSERT_EQ(ComputeShader::stats().dispatchCount, 2);
    EXPECT_EQ(ComputeShader::stats().dispatches[0].threadGroupsX, 61);
    EXPECT_EQ(ComputeShader::stats().dispatches[0].threadGroupsY, 34);

    // The smaller screen changes only the picture coming in. The first pass reads it and runs 640
    // / 32 + 1 = 21 groups across, while the second reads the 1920-wide temporary and still runs
    // 61.
    engine::Device::SetScreenSize(640, 360);
    Frames(1);
    ASSERT_EQ(ComputeShader::stats().dispatchCount, 2);
    EXPECT_EQ(effect->tmp_alpha->width(), 1920);
    EXPECT_EQ(effect->tmp_beta->height(), 1080);
    EXPECT_EQ(effect->convolution->GetInt("width"), 1920);
    EXPECT_EQ(effect->convolution->GetInt("height"), 1080);
    EXPECT_EQ(ComputeShader::stats().dispatches[0].threadGroupsX, 21)
        << "the first pass reads the new picture";
    EXPECT_EQ(ComputeShader::stats().dispatches[1].threadGroupsX, 61)
        << "the second reads the first temporary";
}

namespace {

TEST(ConvolutionProgramsTest, RegistersEveryKernelAndKeepsAProgramContentAlreadyHas) {
    // This test has no fixture, so it clears the global assets itself, here and at the end.
    engine::Assets::Clear();
    // Registered before the game's own programs, so getting this same object back shows that
    // Register leaves an occupied path alone.
    auto own = ComputeShader::Register("ConvolutionKernels/GaussianBlur");
    own->source = "// content's own program";
    ConvolutionPrograms::Register();
    EXPECT_EQ(engine::Assets::Load<ComputeShader>("ConvolutionKernels/GaussianBlur"), own);
    // GaussianBlur is left out because the test's own program holds that path and has none of the
    // standard kernels added here.
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"ConvolutionKernels/Identity", {"FirstPass", "SecondPass"}},
        {"ConvolutionKernels/BilateralBlur", {"FirstPass", "SecondPass"}},
        {"ConvolutionKernels/EdgeDetection",
         {"HorizontalGradient", "VerticalGradient", "Combined", "Overlay"}},
    };
    for (const auto& [path, kernels] : expected) {
        auto program = engine::Assets::Load<ComputeShader>(path);
        ASSERT_TRUE(program) << path;
        // Equal counts together with every listed name being present mean that the program has
        // exactly these kernels.
        EXPECT_EQ(program->KernelCount(), static_cast<int>(kernels.size())) << path;
        for (const std::string& k : kernels)
            EXPECT_TRUE(program->HasKernel(k)) << path << " " << k;
    }
    engine::Assets::Clear();
}

} // namespace
