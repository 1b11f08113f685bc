// The drag-orbit camera and the drag-controlled third-person camera height.
#include "garage/CameraControlScript.h"
#include "garage/DragMouseOrbit.h"

#include "engine/Input.h"
#include "engine/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/FixtureLayout.h"
#include "support/SceneFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Drives two drag-controlled cameras with simulated touches and frames, then compares their state
// with numbers worked out by hand. The orbit tests build one DragMouseOrbit without a target, so
// each test decides whether the camera has something to circle; a touch is queued first and takes
// effect when the following frames run. The height tests stretch a drag area over the canvas and
// watch two numbers: value, the height asked for, and tpsHeight, which eases towards it. The angle
// clamp is checked by itself, without a scene.
class OrbitTest : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        Build([&](engine::World& w) {
            target = w.CreateEntity("Target");
            target->transform.localPosition = {5, 1, 0};
            auto* cam = w.CreateEntity("OrbitCam");
            // The start the tests read back later: 20 becomes rotationXAxis and 90 becomes
            // rotationYAxis.
            cam->transform.SetEulerAngles({20, 90, 0});
            orbit = cam->AddComponent<DragMouseOrbit>();
            orbit->distance = 4;
            orbit->xSpeed = 10;
            orbit->ySpeed = 10;
            orbit->yMinLimit = -20;
            orbit->yMaxLimit = 80;
            // At 60 frames a second this leaves 1 - 3/60 = 0.95 of the velocity after each frame,
            // the factor the momentum tests calculate with.
            orbit->smoothTime = 3;
        });
    }
    void Touch(engine::TouchPhase phase, engine::Vector2 at) {
        world().GetOrAddSystem<engine::Input>().QueueTouch(0, phase, at);
    }
    engine::Vector3 CamPosition() { return orbit->transform().position(); }

    engine::Entity* target = nullptr;
    DragMouseOrbit* orbit = nullptr;
};

} // namespace

TEST_F(OrbitTest, WithoutATargetNothingMoves) {
    const engine::Vector3 before = CamPosition();
    Touch(engine::TouchPhase::Began, {100, 100});
    Frames(1);
    Touch(engine::TouchPhase::Moved, {140, 100});
    Frames(3);
    // Compared exactly, without a tolerance: a 40 px drag with no target may not shift the camera
    // even by a rounding error.
    EXPECT_EQ(CamPosition(), before);
    EXPECT_EQ(orbit->velocityX, 0.0f);
}

TEST_F(OrbitTest, DragMomentumDiesAwayAndTheCameraStaysOnItsOrbit) {
    orbit->target = target;
    Frames(1);
    EXPECT_NEAR(orbit->rotationYAxis, 90, 1e-3) << "starts from the recorded angles";
    EXPECT_NEAR(glm::distance(CamPosition(), target->transform.position()), 4, 1e-4);

    Touch(engine::TouchPhase::Began, {100, 100});
    Frames(1);
    Touch(engine::TouchPhase::Moved, {105, 100}); // 5 px right
    Frames(1);
    // xSpeed 10 x 5 px x distance 4 x 0.02 = 4, and the easing of the same frame brings it down to
    // 4 x 0.95 = 3.8.
    const float afterDrag = 10 * 5 * 4 * 0.02f * (1 - 3.0f / 60);
    EXPECT_NEAR(orbit->velocityX, afterDrag, 1e-3);
    Touch(engine::TouchPhase::Ended, {105, 100});
    Frames(1);

    // Released: the turn goes on, slowing by the same factor every frame.
    const float heading = orbit->rotationYAxis;
    const float v = orbit->velocityX;
    Frames(30);
    // 0.95 to the power of 30 is about 0.21, so roughly a fifth of v is left after half a second.
    EXPECT_NEAR(orbit->velocityX, v * std::pow(1 - 3.0f / 60, 30.0f), 1e-3);
    EXPECT_GT(orbit->rotationYAxis, heading);
    EXPECT_NEAR(glm::distance(CamPosition(), target->transform.position()), 4, 1e-3);
}

TEST_F(OrbitTest, AutoRotationAddsToADrag) {
    orbit->target = target;
    orbit->autoRotateOn = true;
    orbit->autoRotateSpeed = 60; // one degree a frame at 60 frames a second
    const float ease = 1 - 3.0f / 60;
    Frames(1);
    EXPECT_NEAR(orbit->velocityX, 1 * ease, 1e-4);

    Touch(engine::TouchPhase::Began, {100, 100});
    Frames(1);
    // Drops the speed gathered so far, so that the next frame shows a single step: (1 from the
    // turn + 8 from the drag) x 0.95 = 8.55.
    orbit->velocityX = 0;
    Touch(engine::TouchPhase::Moved, {110, 100});
    Frames(1);
    EXPECT_NEAR(orbit->velocityX, (1 + 10 * 10 * 4 * 0.02f) * ease, 1e-4) << "turn and drag add up";
}

TEST_F(OrbitTest, EveryActivationRestartsFromTheFirstRecordedAngles) {
    orbit->target = target;
    orbit->velocityX = 30;
    Frames(10);
    EXPECT_GT(orbit->rotationYAxis, 100);
    orbit->entity()->SetActive(false);
    // Turned while inactive: an activation that read the current transform would give 0 and 0
    // below instead of 90 and 20.
    orbit->transform().SetEulerAngles({0, 0, 0});
    orbit->entity()->SetActive(true);
    EXPECT_NEAR(orbit->rotationYAxis, 90, 1e-3);
    EXPECT_NEAR(orbit->rotationXAxis, 20, 1e-3);
}

TEST(OrbitClamp, WrapsOnceThenClamps) {
    struct Case {
        float angle, expected;
    };
    // -370 and 370 fit after one full turn is added or taken away. -800 + 360 = -440 is still
    // below the range, so it is held at -90; a second wrap would have given -80.
    for (Case c : {Case{-370, -10}, Case{370, 10}, Case{-800, -90}, Case{100, 80}, Case{45, 45}})
        EXPECT_FLOAT_EQ(DragMouseOrbit::ClampAngle(c.angle, -90, 80), c.expected) << c.angle;
}

namespace {

class HeightTest : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        Build([&](engine::World& w) {
            cam = w.CreateEntity("VehicleCamera")->AddComponent<vehicle::VehicleCamera>();
            cam->tpsHeight = 4;
            // The area a finger drags, over the whole screen.
            engine::Entity* canvas = w.CreateEntity("Canvas");
            testsupport::MakeCanvas(canvas);
            auto* area = w.CreateEntity("DragArea", canvas);
            auto* box = area->AddComponent<engine::RectTransform>();
            box->anchorMin = {0, 0};
            box->anchorMax = {1, 1};
            box->sizeDelta = {0, 0};
            area->AddComponent<engine::Image>();
            // The control is not handed its vehicle camera here; it has to find it by itself,
            // which the first height test confirms.
            control = area->AddComponent<CameraControlScript>();
        });
        Frames(1);
    }
    vehicle::VehicleCamera* cam = nullptr;
    CameraControlScript* control = nullptr;
};

} // namespace

TEST_F(HeightTest, DragsAreHeldAtTheLimitsAndTheHeightFollowsSmoothly) {
    EXPECT_EQ(control->vehicleCam.Get(), cam) << "found in the scene";
    control->value = 5;
    Drag("DragArea", 0, 50); // up 50 px lowers the request by 1
    EXPECT_NEAR(control->value, 4, 1e-4);

    // At 0.02 per pixel this asks for 4 + 10 = 14, which is held at the upper limit 7.
    Drag("DragArea", 0, -500); // far down: above the top
    Tick(0.1);
    EXPECT_FLOAT_EQ(control->value, 7);
    EXPECT_GT(cam->tpsHeight, 4);
    EXPECT_LT(cam->tpsHeight, 7) << "follows, does not jump";
    Tick(3);
    EXPECT_NEAR(cam->tpsHeight, 7, 1e-3);

    // Asks for 7 - 20 = -13, which is held at the lower limit 2.45.
    Drag("DragArea", 0, 1000);
    Tick(3);
    EXPECT_FLOAT_EQ(control->value, 2.45f);
    EXPECT_NEAR(cam->tpsHeight, 2.45f, 1e-3);
}

TEST_F(HeightTest, CameraChangeStartsAtTheTopUnlessAHeightIsStored) {
    control->cameraChange(5.5f, 2);
    EXPECT_FLOAT_EQ(control->maxY, 5.5f);
    EXPECT_FLOAT_EQ(control->value, 5.5f);
    // The second argument of cameraChange picks the preference key: 3 reads "Value3". Nothing is
    // stored for 2 above, so that call falls back to its maximum.
    engine::PlayerPrefs::SetFloat("Value3", 3.25f);
    control->cameraChange(6, 3);
    EXPECT_FLOAT_EQ(control->value, 3.25f);
}
