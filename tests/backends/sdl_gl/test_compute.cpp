// Compute programs on the GPU: the built-in convolution programs, programs carrying their own GLSL,
// and the pass-through (with one warning) where compute cannot run.
#include "DesktopFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/ComputeShader.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveType.h"
#include "engine/render/RenderTexture.h"

#include <memory>
#include <string>
#include <vector>

using namespace engine;
using testsupport::Near;

namespace {

// The convolution effects' host side in small: passes over two read-write textures of its own.
class ConvolutionProbe : public Component {
public:
    // Set by the test before the first frame; its kernels must use the texture names "read" and
    // "write" that Pass binds.
    std::shared_ptr<ComputeShader> program;
    std::vector<std::string> passes; // kernels in order, each reading the previous one's output
    bool edges = false;              // the edge program's order instead (see OnRenderImage)
    int radius = 6;
    // Created together on the first picture and reused afterwards, so they keep the size of that
    // first picture.
    std::unique_ptr<RenderTexture> a, b;

    // Binds the two textures and dispatches in groups of 32 by 32 pixels. The + 1 makes up for the
    // integer division: 720 / 32 gives 22 groups, just 704 rows, so 23 are sent. For 1280 columns
    // it sends 41 groups, reaching 1312, so a kernel has to cope with positions outside the
    // picture.
    void Pass(const std::string& k, RenderTexture& read, RenderTexture& write) {
        int kernel = program->FindKernel(k);
        program->SetTexture(kernel, "read", &read);
        program->SetTexture(kernel, "write", &write);
        program->Dispatch(kernel, read.width() / 32 + 1, read.height() / 32 + 1, 1);
    }

    void OnRenderImage(RenderTexture& src, RenderTexture& dst) override {
        RenderTextureDescriptor d = src.descriptor();
        // Kernels store into these textures directly, which needs random write. That is why the
        // passes run on a and b, and the result is copied to dst at the end.
        d.enableRandomWrite = true;
        if (!a) a = std::make_unique<RenderTexture>(d), b = std::make_unique<RenderTexture>(d);
        program->SetInt("radius", radius);
        program->SetInt("width", a->width());
        program->SetInt("height", a->height());
        if (edges) {
            // Gradients across and along, then their strength (read: across, write: along).
            Pass("HorizontalGradient", src, *a);
            // Both gradients read the untouched source and must be done before Combined. That
            // kernel reads a and finds the other gradient already in b, which it then overwrites
            // with the result.
            Pass("VerticalGradient", src, *b);
            Pass("Combined", *a, *b);
            Graphics::Blit(*b, dst);
            return;
        }
        // The passes alternate between the two textures: src to a, a to b, b to a and so on, so a
        // pass never reads the texture it writes. Two passes leave the result in b. With no
        // passes, read stays at src and the picture is copied unchanged.
        RenderTexture* read = &src;
        RenderTexture* write = a.get();
        for (const std::string& k : passes) {
            Pass(k, *read, *write);
            // read has to take the texture just written before write moves on; the other way
            // round, both would point at the same texture.
            read = write;
            write = write == a.get() ? b.get() : a.get();
        }
        Graphics::Blit(*read, dst);
    }
};

class ComputeEffects : public testsupport::DesktopFixture {
protected:
    // Null until BuildEdge has run; tests use it afterwards to change the program or its order.
    ConvolutionProbe* probe = nullptr;

    // The desktop is shared by the whole suite, so a test that forbids compute would otherwise
    // switch it off for the tests after it.
    void TearDown() override {
        desktop().renderer().SetComputeAllowed(true);
        DesktopFixture::TearDown();
    }

    // White on the left half of the picture, black on the right: one sharp vertical edge at x = 640.
    void BuildEdge(const std::string& path, std::vector<std::string> kernels) {
        auto program = ComputeShader::Register(path);
        for (auto& k : kernels)
            program->AddKernel(k);
        Build([&](World& w) {
            Entity* cam = w.CreateEntity("Main Camera");
            auto* c = cam->AddComponent<Camera>();
            c->orthographic = true;
            c->orthographicSize = 1;
            c->clearFlags = CameraClearFlags::SolidColor;
            c->backgroundColor = Color::Black();
            cam->transform.localPosition = {0, 0, -5};
            probe = cam->AddComponent<ConvolutionProbe>();
            probe->program = program;
            probe->passes = kernels;
            Entity* half = CreatePrimitive(w, PrimitiveType::Quad, "Half");
            // The view is 2 units high and 32/9 wide. A quad 16/9 wide centred at -8/9 spans from
            // the left border to 0, which puts its right edge between pixels 639 and 640.
            half->transform.localPosition = {-1.0f * 16 / 9 / 2, 0, 0};
            half->transform.localScale = {16.0f / 9, 2, 1};
            auto m = std::make_shared<Material>("Unlit/Color");
            m->SetColor(Color::White());
            half->GetComponent<MeshRenderer>()->SetSharedMaterial(m);
        });
    }

    // Red alone is enough where the picture is black, white or grey. The sample is taken halfway
    // up the window.
    static float Row(const sdl_gl::Pixels& p, int x) { return p.AtScreen(x, kHeight / 2).r; }
};

TEST_F(ComputeEffects, GaussianBlurSoftensTheEdgeAndLeavesFlatAreas) {
    if (!desktop().renderer().info().compute) GTEST_SKIP() << "the driver has no compute programs";
    BuildEdge("ConvolutionKernels/GaussianBlur", {"FirstPass", "SecondPass"});
    sdl_gl::Pixels p = Shot("compute_gaussian");
    EXPECT_NEAR(Row(p, 100), 1.0f, 0.01f);
    EXPECT_NEAR(Row(p, 1180), 0.0f, 0.01f);
    // These are the third pixels on either side of the edge, well within the radius of 6. An
    // unblurred picture would give 1 and 0, which the bounds below exclude.
    float l = Row(p, 637), r = Row(p, 642);
    EXPECT_GT(l, 0.55f) << "just inside the white";
    EXPECT_LT(l, 0.95f);
    EXPECT_GT(r, 0.05f) << "white bled over the edge";
    EXPECT_LT(r, 0.45f);
    // Shows that the kernels really ran on the GPU instead of the picture being passed through.
    EXPECT_GT(desktop().renderer().stats().gpuDispatches, 0);
}

TEST_F(ComputeEffects, IdentityAndEdgeDetectionPrograms) {
    if (!desktop().renderer().info().compute) GTEST_SKIP() << "the driver has no compute programs";
    BuildEdge("ConvolutionKernels/Identity", {"FirstPass", "SecondPass"});
    sdl_gl::Pixels same = Shot("compute_identity");
    // Checking the two pixels that touch the edge would reveal a shift or smear of even one pixel.
    EXPECT_NEAR(Row(same, 639), 1.0f, 0.01f);
    EXPECT_NEAR(Row(same, 640), 0.0f, 0.01f);

    auto edges = ComputeShader::Register("ConvolutionKernels/EdgeDetection");
    for (const char* k : {"HorizontalGradient", "VerticalGradient", "Combined", "Overlay"})
        edges->AddKernel(k);
    edges->SetBool("perChannelEdgeDetection", false);
    edges->SetFloat("edgeMultiplier", 1);
    probe->program = edges;
    // From here the probe takes its fixed gradient order and ignores passes, which still holds the
    // identity kernels.
    probe->edges = true;
    sdl_gl::Pixels e = Shot("compute_edges");
    EXPECT_GT(Row(e, 640), 0.3f) << "a bright line along the edge";
    EXPECT_NEAR(Row(e, 100), 0.0f, 0.01f) << "dark where the picture is flat";
    EXPECT_NEAR(Row(e, 1180), 0.0f, 0.01f);
    // The edge is vertical and uniform, so its strength near the bottom must match that at
    // mid-height.
    EXPECT_NEAR(e.AtScreen(640, 100).r, Row(e, 640), 0.05f) << "the whole length of the edge";
}

TEST_F(ComputeEffects, ProgramTextRunsWithItsParameters) {
    if (!desktop().renderer().info().compute) GTEST_SKIP() << "the driver has no compute programs";
    BuildEdge("Test/Tint", {"Tint"});
    // The uniforms read and write are the names Pass binds. The size check drops invocations
    // beyond the picture, since the groups cover 1312 by 736. The store sits inside KERNEL_Tint,
    // so nothing is written unless that macro is defined for the kernel called Tint.
    probe->program->source = R"(
uniform sampler2D read;
layout(rgba16f) uniform image2D write;
uniform vec4 tint;
uniform float amount;
void main() {
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    if (any(greaterThanEqual(p, imageSize(write)))) return;
#ifdef KERNEL_Tint
    imageStore(write, p, mix(texelFetch(read, p, 0), tint, amount));
#endif
}
)";
    probe->program->SetVector("tint", {0, 0, 1, 1});
    // Half of the tint turns white (1, 1, 1) into (0.5, 0.5, 1) and black into (0, 0, 0.5).
    probe->program->SetFloat("amount", 0.5f);
    sdl_gl::Pixels p = Shot("compute_program_text");
    EXPECT_TRUE(Near(p.AtScreen(100, 360), Color(0.5f, 0.5f, 1)))
        << testing::PrintToString(p.AtScreen(100, 360));
    EXPECT_TRUE(Near(p.AtScreen(1100, 360), Color(0, 0, 0.5f)));
}

TEST_F(ComputeEffects, WithoutComputeThePicturePassesThroughWithOneWarning) {
    desktop().renderer().SetComputeAllowed(false);
    BuildEdge("ConvolutionKernels/GaussianBlur", {"FirstPass", "SecondPass"});
    // Three frames give the warning a chance to repeat, so the count below shows that it does not.
    sdl_gl::Pixels p = Shot("compute_unavailable", 3);
    EXPECT_NEAR(Row(p, 639), 1.0f, 0.01f) << "the edge stays sharp";
    EXPECT_NEAR(Row(p, 640), 0.0f, 0.01f);
    int warnings = 0;
    // The comparison adds 1 for a line holding the message and 0 otherwise.
    for (auto& line : log().Lines())
        warnings += line.text.find("Compute programs need OpenGL 4.3") != std::string::npos;
    EXPECT_EQ(warnings, 1) << "one warning for the whole run";
    EXPECT_GT(desktop().renderer().stats().passThroughs, 0);
}

TEST_F(ComputeEffects, ProgramThatDoesNotBuildPassesThroughWithAWarning) {
    if (!desktop().renderer().info().compute) GTEST_SKIP() << "the driver has no compute programs";
    BuildEdge("Test/Broken", {"Main"});
    probe->program->source = "this is not GLSL";
    sdl_gl::Pixels p = Shot("compute_broken", 3);
    // White and black right up to the edge mean the source picture arrived unprocessed, neither
    // blank nor half drawn.
    EXPECT_NEAR(Row(p, 639), 1.0f, 0.01f);
    EXPECT_NEAR(Row(p, 640), 0.0f, 0.01f);
    EXPECT_TRUE(Logged("ComputeShader 'Test/Broken' kernel 'Main' does not build"));
}

} // namespace
