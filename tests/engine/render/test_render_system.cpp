// The renderer's camera order and post-render chain, Graphics::Blit on the CPU model, cameras and
// render settings.
#include "engine/render/RenderSystem.h"

#include "engine/ProcessState.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "support/SceneFixture.h"

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Adds the material's "_Amount" to the red channel of every pixel.
void AddRed(const RenderTexture& src, RenderTexture& dst, const Material& m) {
    // Source pixels are read at the destination's own coordinates, with no scaling here. A 4x2
    // source written to a 2x1 destination therefore uses just the source's pixels (0,0) and (1,0).
    // Green, blue and alpha pass through as they were.
    for (int y = 0; y < dst.height(); ++y)
        for (int x = 0; x < dst.width(); ++x) {
            Color c = src.GetPixel(x, y);
            c.r += m.GetFloat("_Amount");
            dst.SetPixel(x, y, c);
        }
}

// One run of a probe's hook. It keeps picture ids and a copied red value, not references, so a
// test can still compare them after the frame has ended and the pictures have been lent out again.
struct HookCall {
    std::string who;
    uint64_t source;
    uint64_t destination;
    float sourceRed;
};

// Points at the running fixture's list and is null outside a RenderChain test. Components are made
// by the world and have no link to the fixture, so the probes reach the list through this global.
std::vector<HookCall>* gCalls = nullptr;

// A post effect that notes what it was handed and then adds its amount to red. The material is
// built on the first picture, not on creation, because AddProbe sets the amount after AddComponent
// has returned. Once the material exists, a changed amount no longer has an effect.
class ProbeEffect : public Component {
public:
    std::string label;
    float amount = 0;
    std::shared_ptr<Material> mat;

    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
        // Recorded before the blit, so sourceRed is the hook's input and not its result. In the
        // headless test this reads a pixel from a picture that has no buffer, so GetPixel has to
        // cope with that.
        if (gCalls) gCalls->push_back({label, source.id(), destination.id(), source.GetPixel(0, 0).r});
        if (!mat) {
            mat = std::make_shared<Material>("Test/AddRed");
            mat->SetFloat("_Amount", amount);
        }
        // The effect must write its destination on every run, even with an amount of 0, because
        // the next hook reads that picture as its source.
        Graphics::Blit(source, destination, mat);
    }
};

// Counts the work that reaches the backend. Blit and Present do nothing else, so its blits counter
// shows which blits were not carried out on the CPU. The counters run on over frames, unlike
// Graphics::stats().
class CountingBackend : public RenderBackend {
public:
    int draws = 0, blits = 0, presents = 0;
    void DrawScene(World& w, const Camera& c, RenderTexture& t) override {
        ++draws;
        // Forwarding keeps the base class's treatment of the target. The depth order test reads
        // the 0.1 clear colour back from a camera drawn through this backend.
        RenderBackend::DrawScene(w, c, t);
    }
    void Blit(const RenderTexture&, RenderTexture&, const Material*) override { ++blits; }
    void Present(const RenderTexture&) override { ++presents; }
};

// Sets up the red shader, the render system and the call list before the test body runs, so that a
// probe can make its material and record its calls from the first frame on.
class RenderChain : public testsupport::SceneFixture {
protected:
    RenderChain() {
        Shader::Register("Test/AddRed", &AddRed);
        // Later GetOrAddSystem calls in the tests get this same system back, which is how they
        // swap its backend or look at its screen.
        world().GetOrAddSystem<RenderSystem>();
        gCalls = &calls;
    }
    ~RenderChain() override {
        // Members are destroyed after this body but before the base fixture. With the pointer
        // cleared, a hook that ran during the base's teardown would find null instead of a dead
        // vector.
        gCalls = nullptr;
        Shader::Unregister("Test/AddRed");
    }

    // A camera drawing into a small picture with a CPU buffer, cleared to a red of 0.1.
    Camera* MakeCamera(World& w, const std::string& name, float depth = 0) {
        Camera* cam = w.CreateEntity(name)->AddComponent<Camera>();
        cam->depth = depth;
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color(0.1f, 0, 0, 1);
        cam->targetTexture = std::make_shared<RenderTexture>(4, 2);
        // The buffer is what lets the tests read colours back; a camera without one still runs its
        // hooks but leaves no pixels to check.
        cam->targetTexture->AllocatePixels();
        return cam;
    }
    ProbeEffect* AddProbe(Camera* cam, const std::string& label, float amount) {
        auto* p = cam->entity()->AddComponent<ProbeEffect>();
        p->label = label;
        p->amount = amount;
        return p;
    }

    // Grows over all frames of a test and is never emptied by the fixture. A test that plays
    // frames again has to clear it first or allow for the older records.
    std::vector<HookCall> calls;
};

} // namespace

TEST_F(RenderChain, HooksRunInComponentOrderEachFromThePreviousOutput) {
    Camera* cam = nullptr;
    ProbeEffect* second = nullptr;
    Build([&](World& w) {
        cam = MakeCamera(w, "Cam");
        AddProbe(cam, "first", 0.2f);
        second = AddProbe(cam, "second", 0.3f);
        AddProbe(cam, "third", 0.4f);
        // Switching the second probe off here and on again after the build makes its enabling the
        // latest of the three. A chain ordered by time of enabling would then run first, third,
        // second.
        second->SetEnabled(false);
    });
    second->SetEnabled(true); // enabled last, still second in the chain
    Frames(1);

    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].who, "first");
    EXPECT_EQ(calls[1].who, "second");
    EXPECT_EQ(calls[2].who, "third");
    // The amounts add up along the chain: the clear colour 0.1 plus 0.2 gives 0.3, plus 0.3 gives
    // 0.6, plus 0.4 gives the final 1.0. A hook fed from the wrong picture would break the sum.
    EXPECT_FLOAT_EQ(calls[0].sourceRed, 0.1f) << "the first hook sees the drawn scene";
    EXPECT_FLOAT_EQ(calls[1].sourceRed, 0.3f);
    EXPECT_FLOAT_EQ(calls[2].sourceRed, 0.6f);
    EXPECT_EQ(calls[1].source, calls[0].destination);
    EXPECT_EQ(calls[2].source, calls[1].destination);
    // With hooks present the scene is drawn into a separate picture, and the camera's target is
    // written just by the last hook.
    EXPECT_NE(calls[0].source, cam->targetTexture->id());
    EXPECT_EQ(calls[2].destination, cam->targetTexture->id());
    // The far corner of the 4x2 picture, which shows that the blits covered more than the pixel
    // the probes look at.
    EXPECT_FLOAT_EQ(cam->targetTexture->GetPixel(3, 1).r, 1.0f);
    EXPECT_EQ(Graphics::stats().blitCount, 3);
    EXPECT_EQ(Graphics::stats().cameraRenders, 1);
}

TEST_F(RenderChain, SwitchedOffHookIsLeftOutAndTemporariesAreReused) {
    Camera* cam = nullptr;
    ProbeEffect* last = nullptr;
    Build([&](World& w) {
        cam = MakeCamera(w, "Cam");
        AddProbe(cam, "first", 0.2f);
        AddProbe(cam, "second", 0.3f);
        last = AddProbe(cam, "third", 0.4f);
    });
    // Ten frames with three hooks make 30 blits, yet the picture count must stay at three and the
    // blit count must be that of the last frame.
    Frames(10);
    // The drawn picture and two in-between pictures, borrowed again every frame.
    EXPECT_EQ(RenderTexture::TemporaryCount(), 3);
    EXPECT_EQ(Graphics::stats().blitCount, 3) << "stats count one frame";

    last->SetEnabled(false);
    // Drops the 30 records of the ten frames, so the count of two below belongs to the next frame.
    calls.clear();
    Frames(1);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].destination, cam->targetTexture->id()) << "the last enabled hook writes the target";
    // Now 0.1 + 0.2 + 0.3, without the 0.4 of the disabled hook.
    EXPECT_FLOAT_EQ(cam->targetTexture->GetPixel(0, 0).r, 0.6f);
}

TEST_F(RenderChain, CamerasDrawInDepthOrderAndWithoutHooksStraightIntoTheirTarget) {
    auto backend = std::make_shared<CountingBackend>();
    world().GetOrAddSystem<RenderSystem>().SetBackend(backend);
    Camera *front = nullptr, *plain = nullptr;
    // Created in the order 5, -1, 0 so that creation order and depth order differ. The amounts of
    // 0 leave the colours alone, since this test is about order and counts.
    Build([&](World& w) {
        front = MakeCamera(w, "Front", 5);
        AddProbe(front, "front", 0);
        AddProbe(MakeCamera(w, "Back", -1), "back", 0);
        plain = MakeCamera(w, "Plain", 0);
    });
    Frames(1);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].who, "back");
    EXPECT_EQ(calls[1].who, "front");
    EXPECT_EQ(backend->draws, 3);
    // Three cameras, one present: presenting happens once a frame and not once a camera.
    EXPECT_EQ(backend->presents, 1);
    EXPECT_EQ(Graphics::stats().cameraRenders, 3);
    EXPECT_EQ(Graphics::stats().blitCount, 2) << "a camera without hooks needs no blit";
    EXPECT_FLOAT_EQ(plain->targetTexture->GetPixel(0, 0).r, 0.1f);

    front->SetEnabled(false);
    Frames(1);
    // The backend's counter is never reset, so this is the 3 draws of the first frame plus 2 from
    // the cameras still enabled.
    EXPECT_EQ(backend->draws, 5);
}

TEST_F(RenderChain, HeadlessCamerasKeepNoPixelBuffers) {
    Camera* cam = nullptr;
    Build([&](World& w) {
        // No target texture is set, so this camera draws to the render system's own screen
        // picture.
        cam = w.CreateEntity("Main")->AddComponent<Camera>();
        AddProbe(cam, "effect", 0.5f);
    });
    Frames(2);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FALSE(world().GetOrAddSystem<RenderSystem>().screen().HasPixels());
    // Two frames ran, but the stats hold the last one alone, with its single hook. The blit is
    // recorded even though there were no pixels to work on.
    EXPECT_EQ(Graphics::stats().blits.size(), 1u);
    EXPECT_FALSE(Graphics::stats().blits[0].onCpu);
    // The one temporary holds the drawn scene; the only hook writes straight to the screen. This
    // has to be checked before the next line, which asks for a temporary itself.
    EXPECT_EQ(RenderTexture::TemporaryCount(), 1);
    EXPECT_FALSE(RenderTexture::GetTemporary(8, 8)->HasPixels());
}

TEST_F(RenderChain, BlitRecordsAndRunsTheShadersCpuImplementation) {
    auto backend = std::make_shared<CountingBackend>();
    world().GetOrAddSystem<RenderSystem>().SetBackend(backend);
    Frames(1);
    // Just src gets a buffer, two lines down. The other three begin without one, to show when a
    // blit creates it and when it does not.
    RenderTexture src(4, 2), dst(2, 1), bare(2, 2), other(2, 2);
    src.AllocatePixels();
    src.Fill(Color(0.25f, 0.5f, 0.75f, 1));
    src.SetPixel(3, 1, Color::Green()); // under the centre of the right half's pixel
    auto mat = std::make_shared<Material>("Test/AddRed");
    mat->SetFloat("_Amount", 0.5f);

    Graphics::Blit(src, dst); // a plain copy, scaled down by nearest pixel
    EXPECT_TRUE(dst.IsCreated());
    ASSERT_TRUE(dst.HasPixels()) << "the destination takes a buffer from a source that has one";
    // Destination pixel (1,0) has its centre at 0.75 across and 0.5 up. In a 4x2 source that falls
    // on x = 3, y = 1, the green pixel. Pixel (0,0) falls on (1,1), which still has the fill
    // colour.
    EXPECT_EQ(dst.GetPixel(1, 0), Color::Green());
    EXPECT_EQ(dst.GetPixel(0, 0), Color(0.25f, 0.5f, 0.75f, 1));

    Graphics::Blit(src, dst, mat);
    // The source's red of 0.25 plus the amount of 0.5.
    EXPECT_FLOAT_EQ(dst.GetPixel(0, 0).r, 0.75f);

    Graphics::Blit(bare, other, mat); // no pixels: the backend's job
    // One and not three, because the first two blits ran on the CPU. Having a CPU shader is not
    // enough; the source needs pixels as well.
    EXPECT_EQ(backend->blits, 1);
    EXPECT_FALSE(other.HasPixels());

    // These blits were made between frames and count towards the frame that was played last. The
    // reference is read before the next Frames call starts a new count.
    const GraphicsStats& s = Graphics::stats();
    ASSERT_EQ(s.blitCount, 3);
    EXPECT_EQ(s.blits[0].source, src.id());
    EXPECT_EQ(s.blits[0].destination, dst.id());
    EXPECT_EQ(s.blits[0].shader, nullptr);
    EXPECT_TRUE(s.blits[0].onCpu);
    ASSERT_NE(s.blits[1].shader, nullptr);
    EXPECT_EQ(s.blits[1].shader->name, "Test/AddRed");
    EXPECT_FALSE(s.blits[2].onCpu);

    Frames(1);
    EXPECT_EQ(Graphics::stats().blitCount, 0) << "a new frame starts a new count";
    // The total runs on across frames, while the per-frame count has gone back to 0.
    EXPECT_EQ(Graphics::totalBlitCount(), 3);
}

TEST_F(RenderChain, MainCameraIsTheFirstEnabledOneTaggedMainCamera) {
    Camera *plain = nullptr, *first = nullptr, *second = nullptr;
    Build([&](World& w) {
        // Made first but not tagged, so it shows that the tag decides and not mere creation order.
        plain = w.CreateEntity("Plain")->AddComponent<Camera>();
        first = w.CreateEntity("First")->AddComponent<Camera>();
        first->entity()->tag = "MainCamera";
        second = w.CreateEntity("Second")->AddComponent<Camera>();
        second->entity()->tag = "MainCamera";
    });
    EXPECT_EQ(Camera::main(), first);
    // Two ways of dropping out are tried: an inactive entity here, a disabled component below.
    // Both make the search move on.
    first->entity()->SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    second->SetEnabled(false);
    // The untagged camera is still enabled and counted, but it does not stand in as the main
    // camera.
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCamerasCount(), 1);
    world().Destroy(plain->entity());
    // The count is read after a whole frame, so the test does not depend on the destruction taking
    // effect at once.
    Frames(1);
    EXPECT_EQ(Camera::allCamerasCount(), 0);
}

TEST_F(RenderChain, ViewportPointsAndRaysAgreeWithTheCameraPlacement) {
    Camera* cam = nullptr;
    Build([&](World& w) {
        cam = w.CreateEntity("Cam")->AddComponent<Camera>();
        cam->transform().SetPosition({1, 2, -10});
        cam->transform().SetEulerAngles({0, 90, 0}); // looking along +x
    });
    // The point lies 5 units along +x from the camera at x = 1, straight ahead. It lands in the
    // viewport's middle, at 0.5 and 0.5, and z carries the distance of 5 in world units.
    Vector3 ahead = cam->WorldToViewportPoint({6, 2, -10});
    EXPECT_NEAR(ahead.x, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.z, 5.0f, 1e-5f);
    EXPECT_GT(cam->WorldToViewportPoint({6, 3, -10}).y, 0.5f) << "up stays up";

    Ray centre = cam->ScreenPointToRay({cam->pixelWidth() / 2.0f, cam->pixelHeight() / 2.0f, 0});
    EXPECT_NEAR(centre.direction.x, 1.0f, 1e-5f);
    // Rays start on the near plane and not at the camera's position, hence the added near
    // distance.
    EXPECT_NEAR(centre.origin.x, 1.0f + cam->nearClipPlane, 1e-5f);

    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        // Points at 3, 19 and 1 units in front of the camera, each off its axis. They have to lie
        // in front, since a perspective projection cannot be turned back into a ray for a point
        // behind it.
        for (Vector3 p : {Vector3(4, 5, -12), Vector3(20, -3, 0), Vector3(2, 2, -10.5f)}) {
            Vector3 back = cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p));
            EXPECT_NEAR(glm::length(back - p), 0.0f, 1e-3f)
                << (ortho ? "orthographic " : "perspective ") << p.x;
            Vector3 screen = cam->WorldToScreenPoint(p);
            Ray r = cam->ScreenPointToRay(screen);
            Vector3 toP = glm::normalize(p - r.origin);
            // For unit vectors the dot product is the cosine of the angle between them, so 1 means
            // the ray points right at p. Measuring from the ray's own origin makes the check hold
            // for orthographic cameras too, whose rays start at different places.
            EXPECT_NEAR(glm::dot(toP, r.direction), 1.0f, 1e-4f) << "the ray through a point's pixel hits it";
        }
    }
}

TEST(RenderSettingsReset, ProcessStateResetRestoresTheDefaults) {
    // The default is taken from the current value instead of being written out, so it relies on
    // the settings being untouched when this test starts.
    const Color ambient = RenderSettings::ambientLight;
    RenderSettings::ambientLight = Color::Black();
    RenderSettings::skybox = std::make_shared<Material>("Skybox/Night");
    RenderSettings::fog = true;
    RenderSettings::fogDensity = 0.2f;
    ResetProcessState();
    EXPECT_EQ(RenderSettings::ambientLight, ambient);
    EXPECT_EQ(RenderSettings::skybox, nullptr);
    EXPECT_FALSE(RenderSettings::fog);
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity, 0.01f);
}
