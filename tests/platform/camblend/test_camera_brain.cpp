// Camera brain: choosing the live virtual camera, blend duration and shape, disabling, notices.
#include "camblend/CameraBrain.h"
#include "camblend/VirtualCamera.h"

#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;
using camblend::BlendStyle;
using camblend::CameraBrain;
using camblend::VirtualCamera;

namespace {

// Drives a camera brain frame by frame through a small scene and checks which virtual camera it
// shows and how it gets there. The main camera carries the brain; virtual cameras `a` and `b`
// stand ten units apart on x with equal priority, and `b` starts inactive. Tests switch objects,
// priorities or flags, advance time and read the view from the brain's transform. Completed blends
// are collected in `finished`, which tells a blend that ran to its end from a cut or an
// interrupted one.
class CameraBrainTest : public testsupport::SceneFixture {
protected:
    CameraBrain* brain = nullptr;
    Camera* cam = nullptr;
    VirtualCamera* a = nullptr;
    VirtualCamera* b = nullptr;
    std::vector<VirtualCamera*> finished;

    void SetUp() override {
        Build([&](World& w) {
            Entity* main = w.CreateEntity("Main Camera");
            cam = main->AddComponent<Camera>();
            brain = main->AddComponent<CameraBrain>();
            // One second of linear blending gives easy numbers: 60 frames for 10 units of x, so
            // half the time lands near x = 5.
            brain->defaultBlend = {BlendStyle::Linear, 1.0f};
            brain->onBlendFinished.AddListener([this](VirtualCamera* c) { finished.push_back(c); });
            a = MakeCam(w, "carCam0", {0, 2, -5}, 10, 60);
            b = MakeCam(w, "carCam1", {10, 2, -5}, 10, 40);
            // With equal priorities, only being inactive keeps `b` out of the first choice.
            // Activating it later makes it the newer of the two, so it wins the tie.
            b->entity()->SetActive(false);
        });
        Frames(1);
    }
    static VirtualCamera* MakeCam(World& w, const char* name, Vector3 pos, int priority, float fov) {
        Entity* e = w.CreateEntity(name);
        e->transform.SetPosition(pos);
        auto* v = e->AddComponent<VirtualCamera>();
        v->priority = priority;
        v->lens.fieldOfView = fov;
        return v;
    }
    Vector3 Pos() const { return brain->transform().position(); }
    // The limit turns a blend that never ends into a wrong count instead of a hanging test.
    int FramesWhileBlending(int limit = 1000) {
        int n = 0;
        while (brain->IsBlending() && n < limit) {
            Frames(1);
            ++n;
        }
        return n;
    }
};

TEST_F(CameraBrainTest, FirstCameraIsCutToWithoutABlend) {
    // No camera was live before the frame run in SetUp, so there was no view to blend from and the
    // one-second default was not used.
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
    EXPECT_EQ(Pos(), Vector3(0, 2, -5));
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60);
}

TEST_F(CameraBrainTest, BlendReportsInProgressForItsDurationAndNotAfter) {
    struct Case {
        BlendStyle style;
        float time;
    };
    // At 60 frames a second the three cases last 60, 30 and 120 frames.
    for (Case c : {Case{BlendStyle::Linear, 1.0f}, Case{BlendStyle::EaseInOut, 0.5f},
                   Case{BlendStyle::HardOut, 2.0f}}) {
        SCOPED_TRACE(camblend::BlendStyleName(c.style));
        brain->defaultBlend = {c.style, c.time};
        finished.clear();
        VirtualCamera* from = brain->ActiveVirtualCamera();
        // Each round goes to the other camera: a to b, b to a, then a to b again.
        VirtualCamera* to = from == a ? b : a;
        to->entity()->SetActive(true);
        from->entity()->SetActive(false);
        Frames(1);
        ASSERT_TRUE(brain->IsBlending());
        const Vector3 start = from->transform().position();
        const Vector3 end = to->transform().position();
        float lastProgress = 0;
        int frames = 0;
        while (brain->IsBlending() && frames < 1000) {
            // Both end points stand still, so distance covered over full distance is the blend's
            // progress: x = 2.5 on the way from a to b gives 0.25.
            float progress = glm::length(Pos() - start) / glm::length(end - start);
            EXPECT_GE(progress, lastProgress);
            // Full progress may show only once IsBlending() is false, so arriving early fails
            // here.
            EXPECT_LT(progress, 1.0f);
            lastProgress = progress;
            Frames(1);
            ++frames;
        }
        // In progress on exactly the frames that make up its time, then settled on the new camera.
        EXPECT_EQ(frames, static_cast<int>(c.time * 60 + 0.5f));
        EXPECT_EQ(Pos(), end);
        EXPECT_FLOAT_EQ(cam->fieldOfView, to->lens.fieldOfView);
        ASSERT_EQ(finished.size(), 1u);
        EXPECT_EQ(finished[0], to);
        // Extra frames after the end show that the notice is sent once and not repeated.
        Frames(5);
        EXPECT_FALSE(brain->IsBlending());
        EXPECT_EQ(finished.size(), 1u);
    }
}

TEST_F(CameraBrainTest, HighestPriorityIsLiveAndTiesGoToTheLastActivated) {
    brain->defaultBlend.style = BlendStyle::Cut;
    b->entity()->SetActive(true);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), b) << "equal priority: the later activation wins";
    EXPECT_EQ(Pos(), Vector3(10, 2, -5));

    a->priority = 11;
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);

    // `a` still has the higher priority, 11 against 10, so only the disabling can hand the view to
    // `b`.
    a->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), b) << "a disabled virtual camera is never live";

    a->SetEnabled(true);
    // Back to a tie at 10, so that activation order alone decides.
    a->priority = 10;
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), a) << "re-enabling counts as a fresh activation";
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_TRUE(finished.empty());
}

TEST_F(CameraBrainTest, ChangeDuringABlendContinuesFromTheCurrentViewWithoutANotice) {
    b->entity()->SetActive(true);
    Tick(0.5);
    ASSERT_TRUE(brain->IsBlending());
    Vector3 midway = Pos();
    // One frame moves the view 10/60, about 0.17 units, so the margin of 0.2 allows for being a
    // frame away from the middle.
    EXPECT_NEAR(midway.x, 5.0f, 0.2f);

    b->entity()->SetActive(false); // back to a, from halfway
    Frames(1);
    EXPECT_TRUE(brain->IsBlending());
    // The first frame of a blend still shows its starting view. Here that is the interrupted
    // position, not the place of either camera.
    EXPECT_EQ(Pos(), midway);
    // The return takes the full 60 frames although only half the distance is left.
    EXPECT_EQ(FramesWhileBlending(), 60);
    EXPECT_EQ(Pos(), Vector3(0, 2, -5));
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0], a);
}

TEST_F(CameraBrainTest, DisabledBrainNeitherBlendsNorMovesTheCameraAndBlendsBackFromWhereItWasLeft) {
    b->priority = 20;
    b->entity()->SetActive(true);
    Tick(0.25);
    ASSERT_TRUE(brain->IsBlending());
    brain->SetEnabled(false);
    // No frame has run since the brain was disabled, so the blend ends with the call itself.
    EXPECT_FALSE(brain->IsBlending());

    // Someone else (an orbit camera) moves the view meanwhile.
    brain->transform().SetPosition({3, 8, 3});
    Tick(2.0);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(Pos(), Vector3(3, 8, 3));
    EXPECT_TRUE(finished.empty());

    b->entity()->SetActive(false);
    // With `b` inactive, `a` is the camera to show, and the blend starts from the position set
    // from outside.
    brain->SetEnabled(true);
    Frames(1);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_EQ(Pos(), Vector3(3, 8, 3));
    EXPECT_EQ(FramesWhileBlending(), 60);
    EXPECT_EQ(Pos(), Vector3(0, 2, -5));
}

TEST_F(CameraBrainTest, BlendStandsStillWhilePausedUnlessItIgnoresTimeScale) {
    b->entity()->SetActive(true);
    Frames(1);
    Time::SetTimeScale(0);
    Tick(1.0);
    EXPECT_TRUE(brain->IsBlending());
    // The blend had only begun when time stopped, so the view is still exactly at `a`.
    EXPECT_EQ(Pos(), Vector3(0, 2, -5));

    brain->ignoreTimeScale = true;
    // The time scale is still zero; the flag alone lets the one-second blend run out.
    Tick(1.0);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(Pos(), Vector3(10, 2, -5));
}

TEST_F(CameraBrainTest, CutStyleAndZeroTimeSwitchAtOnce) {
    // Each case has one reason to switch at once: the cut ignores its two seconds, and the easing
    // has no time to run in.
    for (auto blend : {camblend::BlendDefinition{BlendStyle::Cut, 2.0f},
                       camblend::BlendDefinition{BlendStyle::EaseInOut, 0.0f}}) {
        brain->defaultBlend = blend;
        bool toB = brain->ActiveVirtualCamera() == a;
        b->entity()->SetActive(toB);
        Frames(1);
        EXPECT_FALSE(brain->IsBlending());
        EXPECT_EQ(Pos(), toB ? Vector3(10, 2, -5) : Vector3(0, 2, -5));
    }
    EXPECT_TRUE(finished.empty());
}

} // namespace
