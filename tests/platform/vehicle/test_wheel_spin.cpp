// The wheel models turn with the car: they roll as far as it goes, the front pair steers, and a car
// without a driving model (traffic) shows its body's turn.
#include "vehicle/WheelSpin.h"

#include "engine/Entity.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "support/SceneFixture.h"
#include "vehicle/CarController.h"

#include <cmath>

using namespace engine;
using vehicle::WheelSpin;

namespace {

constexpr float kRadius = 0.32f;

struct Car {
    Entity* root = nullptr;
    WheelSpin* spin = nullptr;
    Entity* wheels[4] = {};
};

// A car with four wheel entities at its corners; with a driving model or as a bare body.
Car MakeCar(World& w, bool controller) {
    Car c;
    c.root = w.CreateEntity("car");
    auto* rb = c.root->AddComponent<Rigidbody>();
    rb->mass = 1300;
    auto* box = c.root->AddComponent<BoxCollider>();
    box->size = {1.8f, 1.5f, 4.2f};
    box->center = {0, 0.75f, 0};
    if (controller) {
        auto* cc = c.root->AddComponent<vehicle::CarController>();
        cc->engineRunning = true;
        cc->externalController = true;
    }
    Entity* body = w.CreateEntity("Body", c.root);
    const Vector3 at[4] = {
        {-0.8f, kRadius, 1.3f}, {0.8f, kRadius, 1.3f}, {-0.8f, kRadius, -1.3f}, {0.8f, kRadius, -1.3f}};
    c.spin = c.root->AddComponent<WheelSpin>();
    c.spin->radius = kRadius;
    c.spin->wheelbase = 2.6f;
    for (int i = 0; i < 4; ++i) {
        c.wheels[i] = w.CreateEntity("Wheel" + std::to_string(i), body);
        c.wheels[i]->transform.localPosition = at[i];
        c.spin->wheels.emplace_back(c.wheels[i]);
    }
    return c;
}

// Where the top of a wheel's tyre is, in the car's space.
Vector3 TopOf(const Car& c, int i) {
    return c.root->transform.InverseTransformPoint(c.wheels[i]->transform.TransformPoint({0, kRadius, 0}));
}

float YawOf(const Car& c, int i) {
    const Vector3 axle = c.wheels[i]->transform.localRotation * Vector3(1, 0, 0);
    return std::atan2(-axle.z, axle.x) * 180.0f / 3.14159265f;
}

class WheelSpinTest : public testsupport::SceneFixture {};

TEST_F(WheelSpinTest, WheelsRollAsFarAsTheCarGoesTheirTopsMovingForward) {
    Car c;
    Build([&](World& w) { c = MakeCar(w, true); });
    Frames(2);
    const Vector3 start = c.root->transform.position();
    const Vector3 topBefore = TopOf(c, 0);
    auto* cc = c.root->GetComponent<vehicle::CarController>();
    cc->throttleInput = 0.3f;
    Frames(3);
    // Just off: the top of each tyre has come forward of its hub.
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(TopOf(c, i).z, c.wheels[i]->transform.localPosition.z + 1e-4f) << "wheel " << i;
    EXPECT_GT(TopOf(c, 0).z, topBefore.z);
    Tick(2);
    cc->throttleInput = 0;
    const float rolled = glm::length(c.root->transform.position() - start);
    ASSERT_GT(rolled, 1.0f);
    // As many turns as the distance over the tyre's round (the angle wraps at a full turn).
    const float turns = rolled / (2 * 3.14159265f * kRadius);
    const float expected = std::fmod(turns * 360.0f, 360.0f);
    EXPECT_NEAR(c.spin->spin(), expected, 4.0f) << rolled << " m rolled";
}

TEST_F(WheelSpinTest, TheFrontWheelsTurnWithTheSteeringAndTheRearOnesDoNot) {
    Car c;
    Build([&](World& w) { c = MakeCar(w, true); });
    auto* cc = c.root->GetComponent<vehicle::CarController>();
    cc->steerInput = 1; // right
    Tick(0.5);
    EXPECT_NEAR(c.spin->steer(), cc->SteerAngle(), 1e-4f);
    EXPECT_GT(cc->SteerAngle(), 20.0f);
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(YawOf(c, i), cc->SteerAngle(), 0.5f) << "front wheel " << i << " points right";
    for (int i = 2; i < 4; ++i)
        EXPECT_NEAR(YawOf(c, i), 0.0f, 0.5f) << "rear wheel " << i << " points ahead";
    cc->steerInput = -1;
    Tick(0.5);
    EXPECT_LT(YawOf(c, 0), -20.0f) << "and left";
}

TEST_F(WheelSpinTest, ACarWithoutADrivingModelShowsTheTurnItsBodyMakes) {
    Car c;
    Build([&](World& w) { c = MakeCar(w, false); });
    auto* rb = c.root->GetComponent<Rigidbody>();
    Frames(1);
    // Driving at 8 m/s while turning right at 0.5 rad/s: a car of 2.6 m has its wheels about 9 degrees in.
    for (int k = 0; k < 30; ++k) {
        rb->velocity = c.root->transform.forward() * 8.0f;
        rb->angularVelocity = {0, 0.5f, 0};
        Frames(1);
    }
    const float want = std::atan(0.5f * 2.6f / 8.0f) * 180.0f / 3.14159265f;
    EXPECT_NEAR(c.spin->steer(), want, 1.0f);
    EXPECT_NEAR(YawOf(c, 1), want, 1.0f);
    EXPECT_GT(c.spin->spin(), 0.0f) << "rolling forward";
    // Standing still, the wheels straighten.
    rb->velocity = {0, 0, 0};
    rb->angularVelocity = {0, 0, 0};
    Frames(2);
    EXPECT_NEAR(c.spin->steer(), 0.0f, 1e-3f);
}

} // namespace
