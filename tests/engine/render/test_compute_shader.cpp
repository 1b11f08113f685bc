// Compute programs: loading by path, kernels by name, parameters, bindings, dispatch records and routing.
#include "engine/render/ComputeShader.h"

#include "engine/Assets.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "support/SceneFixture.h"

#include <memory>

using namespace engine;

namespace {

// These tests share static state in ComputeShader: registered programs, the current frame's
// dispatch records and a running total. The exact counts expected below hold only if no earlier
// dispatch is still counted when a test begins.
class ComputeShaderTest : public testsupport::SceneFixture {
protected:
    void TearDown() override { Assets::Clear(); }
};

// A drawing backend that also runs compute programs, as the desktop one does.
class ComputeRecordingBackend : public RenderBackend, public ComputeBackend {
public:
    // Looks the kernel and its "read" texture up while the call is running, because a binding is
    // gone once the program's Dispatch has returned. A test must bind its texture under that same
    // name for lastRead to be set.
    void Dispatch(ComputeShader& program, const ComputeDispatchRecord& d) override {
        ++dispatches;
        lastKernel = program.KernelName(d.kernel);
        lastRead = program.GetTexture(d.kernel, "read");
    }
    int dispatches = 0;
    std::string lastKernel;
    RenderTexture* lastRead = nullptr;
};

} // namespace

TEST_F(ComputeShaderTest, ProgramsLoadByPathAndKernelsResolveByName) {
    auto program = ComputeShader::Register("ConvolutionKernels/Test");
    // Indices follow the order of declaration from 0, so a repeated name must give back 0 and not
    // take index 2.
    EXPECT_EQ(program->AddKernel("FirstPass"), 0);
    EXPECT_EQ(program->AddKernel("SecondPass"), 1);
    EXPECT_EQ(program->AddKernel("FirstPass"), 0) << "redeclaring keeps the index";

    // Compares pointers, so loading must hand out the registered object itself and not an equal
    // copy.
    EXPECT_EQ(ComputeShader::Load("ConvolutionKernels/Test"), program);
    EXPECT_EQ(program->name, "ConvolutionKernels/Test");
    EXPECT_EQ(program->FindKernel("SecondPass"), 1);
    EXPECT_EQ(program->KernelName(1), "SecondPass");

    EXPECT_EQ(ComputeShader::Load("ConvolutionKernels/Missing"), nullptr);
    EXPECT_TRUE(Logged("no compute program registered at 'ConvolutionKernels/Missing'"));
    // A failed lookup gives -1, an index that Dispatch rejects, so passing it on unchecked runs
    // nothing.
    EXPECT_EQ(program->FindKernel("Overlay"), -1);
    EXPECT_TRUE(Logged("no kernel named 'Overlay'"));
    EXPECT_EQ(program->KernelName(7), "");
}

TEST_F(ComputeShaderTest, ParametersKeepTheirTypeAndLastValue) {
    ComputeShader program("p");
    program.SetInt("radius", 5);
    program.SetInt("radius", 7);
    program.SetFloat("tonalWeight", 0.5f);
    program.SetBool("perChannelTonalWeight", true);
    program.SetVector("tint", Vector4(1, 2, 3, 4));

    EXPECT_EQ(program.GetInt("radius"), 7);
    EXPECT_FLOAT_EQ(program.GetFloat("tonalWeight"), 0.5f);
    EXPECT_TRUE(program.GetBool("perChannelTonalWeight"));
    EXPECT_EQ(program.GetVector("tint"), Vector4(1, 2, 3, 4));
    // "radius" holds the integer 7, yet reading it as a float gives 0 and not 7.0: values are not
    // converted between types.
    EXPECT_EQ(program.GetFloat("radius"), 0.0f) << "read as another type: zero";
    EXPECT_FALSE(program.HasParameter("width"));
    // A missing integer also reads as 0, so the value alone cannot tell "never set" from a stored
    // zero.
    EXPECT_EQ(program.GetInt("width"), 0);
}

TEST_F(ComputeShaderTest, DispatchRecordsGroupsAndBindingsThenDropsTheBindings) {
    ComputeShader program("p");
    int k = program.AddKernel("FirstPass");
    RenderTexture a(64, 32), b(64, 32);
    program.SetTexture(k, "read", &a);
    program.SetTexture(k, "write", &b);
    EXPECT_TRUE(b.IsCreated()) << "binding creates the texture";

    program.Dispatch(k, 3, 2, 1);
    ASSERT_EQ(ComputeShader::stats().dispatchCount, 1);
    // This reference points into the current frame's records, so it must be used before Frames(1)
    // starts them again.
    const ComputeDispatchRecord& r = ComputeShader::stats().dispatches[0];
    EXPECT_EQ(r.program, program.id());
    EXPECT_EQ(r.kernel, k);
    EXPECT_EQ(r.threadGroupsX, 3);
    EXPECT_EQ(r.threadGroupsY, 2);
    EXPECT_EQ(r.threadGroupsZ, 1);
    // The record keeps texture ids of its own, which is why they can still be read after the
    // dispatch has dropped the bindings. An unbound name gives id 0.
    EXPECT_EQ(r.TextureId("read"), a.id());
    EXPECT_EQ(r.TextureId("write"), b.id());
    EXPECT_EQ(r.TextureId("other"), 0u);
    EXPECT_EQ(program.GetTexture(k, "read"), nullptr) << "a binding lasts one dispatch";

    // Records start again each frame; the total keeps counting.
    Frames(1);
    EXPECT_EQ(ComputeShader::stats().dispatchCount, 0);
    EXPECT_EQ(ComputeShader::totalDispatchCount(), 1);
}

TEST_F(ComputeShaderTest, BadDispatchesRunNothing) {
    ComputeShader program("p");
    int k = program.AddKernel("FirstPass");
    struct Case {
        int kernel, x, y, z;
    };
    // The only kernel has index 0, so -1 and 1 fall on either side of the valid range. The other
    // three cases use the valid kernel and put a zero or negative group count on one axis at a
    // time.
    for (Case c :
         {Case{-1, 1, 1, 1}, Case{1, 1, 1, 1}, Case{k, 0, 1, 1}, Case{k, 1, -2, 1}, Case{k, 1, 1, 0}}) {
        program.Dispatch(c.kernel, c.x, c.y, c.z);
        EXPECT_EQ(ComputeShader::stats().dispatchCount, 0)
            << c.kernel << " " << c.x << "x" << c.y << "x" << c.z;
    }
    // One error for each of the five cases: a rejected dispatch is reported, not silently skipped.
    EXPECT_EQ(log().Count(LogLevel::Error), 5);
}

TEST_F(ComputeShaderTest, CpuPathRunsTheKernelsStandIn) {
    ComputeShader program("p");
    int copy = program.AddKernel("Copy", ComputeShader::PassThrough());
    int none = program.AddKernel("NoStandIn");
    RenderTexture src(4, 2), dst(4, 2);
    src.AllocatePixels();
    src.SetPixel(3, 1, Color::Red());

    program.SetTexture(none, "read", &src);
    program.SetTexture(none, "write", &dst);
    program.Dispatch(none, 1, 1, 1);
    EXPECT_FALSE(dst.HasPixels()) << "without a stand-in the CPU path only records";

    program.SetTexture(copy, "read", &src);
    program.SetTexture(copy, "write", &dst);
    program.Dispatch(copy, 1, 1, 1);
    ASSERT_TRUE(dst.HasPixels());
    EXPECT_EQ(dst.GetPixel(3, 1), Color::Red());
    EXPECT_EQ(dst.GetPixel(0, 0), Color::Clear());
    EXPECT_EQ(ComputeShader::stats().dispatchCount, 2);
}

TEST_F(ComputeShaderTest, ADrawingBackendThatRunsProgramsGetsTheDispatch) {
    auto backend = std::make_shared<ComputeRecordingBackend>();
    world().GetOrAddSystem<RenderSystem>().SetBackend(backend);
    // Declared before the program because the kernel's lambda holds a reference to it and must not
    // outlive it.
    bool cpuRan = false;
    ComputeShader program("p");
    int k =
        program.AddKernel("FirstPass", [&](ComputeShader&, const ComputeDispatchRecord&) { cpuRan = true; });
    RenderTexture src(8, 8);
    program.SetTexture(k, "read", &src);
    program.Dispatch(k, 1, 1, 1);

    EXPECT_EQ(backend->dispatches, 1);
    EXPECT_EQ(backend->lastKernel, "FirstPass");
    EXPECT_EQ(backend->lastRead, &src) << "bindings hold during the backend's dispatch";
    EXPECT_FALSE(cpuRan) << "the backend runs the program, not the CPU stand-in";
    EXPECT_EQ(ComputeShader::stats().dispatchCount, 1) << "recorded all the same";

    // The program and kernel stay the same and only the backend changes, so the routing is decided
    // at each dispatch and not when the kernel is added.
    world().GetOrAddSystem<RenderSystem>().SetBackend(nullptr);
    program.Dispatch(k, 1, 1, 1);
    EXPECT_TRUE(cpuRan) << "back on the null backend, the CPU path runs";
}
