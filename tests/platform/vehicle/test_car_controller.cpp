// The car model on the physics bridge: top speed, drag holds, kinematic cars, engine, reverse and steering.
#include "engine/Entity.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "support/SceneFixture.h"
#include "vehicle/CarController.h"

#include <algorithm>
#include <cmath>

using namespace engine;
using vehicle::CarController;

namespace {

// Drives one car through the physics and measures speed, position and heading. MakeCar builds the
// body with the engine running and externalController set, and the tests write throttle, brake and
// steer straight to the controller before they run frames. Later phases of a test build on the
// inputs and motion that earlier phases left. The fixture makes a new car at the origin for each
// test, while the top-speed test makes a new world per tuning.
CarController* MakeCar(World& w, const std::string& name = "car", Vector3 at = Vector3(0)) {
    Entity* e = w.CreateEntity(name);
    e->transform.localPosition = at;
    auto* rb = e->AddComponent<Rigidbody>();
    rb->mass = 1400;
    rb->drag = 0.01f;
    auto* box = e->AddComponent<BoxCollider>();
    box->size = Vector3(1.8f, 1.5f, 4.2f);
    box->center = Vector3(0, 0.75f, 0);
    auto* car = e->AddComponent<CarController>();
    car->engineRunning = true;
    car->externalController = true;
    return car;
}

// Zero points along +z and +90 along +x. The result jumps between 180 and -180, so the difference
// of two headings has to be wrapped before it is compared.
float Heading(const CarController* car) {
    Vector3 f = car->transform().forward();
    return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
}

class CarControllerTest : public testsupport::SceneFixture {
protected:
    CarController* car = nullptr;
    void SetUp() override {
        Build([&](World& w) { car = MakeCar(w); });
    }
    Rigidbody* rb() { return car->rigidbody(); }
};

TEST(CarTopSpeedTest, FullThrottleRisesAndSettlesAtTheMaximumSpeed) {
    struct Tuning {
        const char* name;
        float maxspeed, finalRatio, torque, torqueRpm, inertia;
    };
    // The template's own values, and the parking levels' tuning.
    for (Tuning t :
         {Tuning{"template", 90, 3.2f, 300, 4000, 0.15f}, Tuning{"parking", 25, 1.5f, 500, 500, 0.75f}}) {
        // A new world per tuning puts the second car at the origin and at rest, which the position
        // checks below need.
        testsupport::SceneHarness h;
        CarController* car = nullptr;
        h.Build([&](World& w) { car = MakeCar(w); });
        car->maxspeed = t.maxspeed;
        car->finalRatio = t.finalRatio;
        car->maxEngineTorque = t.torque;
        car->maxEngineTorqueAtRPM = t.torqueRpm;
        car->engineInertia = t.inertia;
        car->throttleInput = 1;
        float peak = 0, atOneSecond = 0;
        // 1800 frames are 30 seconds at 60 a second. Stepping singly lets peak catch an overshoot
        // that the final speed would hide.
        for (int frame = 0; frame < 60 * 30; ++frame) {
            h.Frames(1);
            peak = std::max(peak, car->speed);
            if (frame == 59) atOneSecond = car->speed;
        }
        EXPECT_GT(atOneSecond, 5.0f) << t.name;
        EXPECT_LT(atOneSecond, t.maxspeed - 2) << t.name << ": speed rises, it does not jump";
        EXPECT_NEAR(car->speed, t.maxspeed, 1.0f) << t.name;
        EXPECT_LE(peak, t.maxspeed + 0.5f) << t.name;
        EXPECT_GT(car->transform().position().z, 0) << t.name << ": drives forwards";
        EXPECT_NEAR(car->transform().position().x, 0, 1e-3f) << t.name << ": straight on";
    }
}

TEST_F(CarControllerTest, Drag2000StopsAMovingCarWithinHalfASecondEvenOnThrottle) {
    car->throttleInput = 1;
    Tick(6);
    ASSERT_GT(car->speed, 40.0f);
    // Throttle stays at 1, so the drag has to beat a pulling engine, not just slow a rolling car.
    rb()->drag = 2000;
    Tick(0.5);
    EXPECT_LT(car->speed, 0.5f);
    float z = car->transform().position().z;
    Tick(1);
    EXPECT_NEAR(car->transform().position().z, z, 0.05f) << "it stays stopped";
}

TEST_F(CarControllerTest, AHoldingDragOf200TimesTheFrameTimeBringsAFreeRollingCarToRest) {
    car->throttleInput = 1;
    Tick(4);
    car->throttleInput = 0;
    // This is a toggle and MakeCar left the engine running, so one call stops it; the assert below
    // guards that assumption.
    car->KillOrStartEngine();
    ASSERT_FALSE(car->engineRunning);
    rb()->drag = 200.0f / 60.0f;
    Tick(3);
    EXPECT_LT(car->speed, 0.5f);
}

TEST_F(CarControllerTest, KinematicCarDoesNotMoveUnderThrottle) {
    rb()->isKinematic = true;
    car->throttleInput = 1;
    Tick(3);
    EXPECT_EQ(car->transform().position(), Vector3(0));
    EXPECT_EQ(car->speed, 0);
    // Released, it drives off.
    rb()->isKinematic = false;
    Tick(1);
    EXPECT_GT(car->speed, 5.0f);
}

TEST_F(CarControllerTest, AStoppedEngineGivesNoDriveAndTheToggleStartsIt) {
    car->KillOrStartEngine();
    car->throttleInput = 1;
    Tick(2);
    EXPECT_EQ(car->speed, 0);
    car->KillOrStartEngine();
    EXPECT_TRUE(car->engineRunning);
    Tick(1);
    EXPECT_GT(car->speed, 5.0f);
    EXPECT_GT(car->engineRPM, car->minEngineRPM);
}

TEST_F(CarControllerTest, WithoutControlTheInputsAreIgnored) {
    car->canControl = false;
    car->throttleInput = 1;
    Tick(2);
    EXPECT_EQ(car->speed, 0);
    // An ignored input is also set back to zero, not just left unread.
    EXPECT_EQ(car->throttleInput, 0);
}

TEST_F(CarControllerTest, BrakingStopsTheCarAndHoldingTheBrakeThenReverses) {
    car->throttleInput = 1;
    Tick(5);
    float v0 = car->ForwardSpeed();
    ASSERT_GT(v0, 10.0f);
    car->throttleInput = 0;
    car->brakeInput = 1;
    float startZ = car->transform().position().z;
    float stoppedZ = startZ;
    // Stop at the moment of standstill: the brake is still held, and further frames would back the
    // car up and spoil the measured distance. The limit is 600 frames, or ten seconds.
    for (int i = 0; i < 600 && car->ForwardSpeed() > 0.01f; ++i) {
        Frames(1);
        stoppedZ = car->transform().position().z;
    }
    // Full brakes take about what the tyres allow: v^2 / (2 g) at the most.
    EXPECT_LT(stoppedZ - startZ, v0 * v0 / (2 * 9.81f * 0.7f));
    // The two bounds correspond to friction between 0.7 and 1.2. From 20 m/s the car must stop in
    // more than 17.0 and less than 29.1 metres.
    EXPECT_GT(stoppedZ - startZ, v0 * v0 / (2 * 9.81f * 1.2f));

    Tick(8);
    EXPECT_TRUE(car->reverse);
    EXPECT_LT(car->ForwardSpeed(), -1.0f);
    EXPECT_NEAR(car->speed, car->maxReverseSpeed, 1.0f);
    EXPECT_LT(car->transform().position().z, stoppedZ);

    // Throttle brakes the reversing car, then drives it forwards again.
    car->brakeInput = 0;
    car->throttleInput = 1;
    Tick(4);
    EXPECT_FALSE(car->reverse);
    EXPECT_GT(car->ForwardSpeed(), 1.0f);
}

TEST_F(CarControllerTest, SteeringTurnsTheCarTheWayItIsSteeredWithoutSliding) {
    car->throttleInput = 0.5f;
    Tick(3);
    for (float steer : {1.0f, -1.0f}) {
        float before = Heading(car);
        car->steerInput = steer;
        Tick(1);
        // Wraps the difference: from 170 to -170 the plain result is -340, which becomes 20.
        float turned = std::remainder(Heading(car) - before, 360.0f);
        // Multiplying by steer lets one bound serve both directions: -35 degrees on a left turn
        // becomes 35.
        EXPECT_GT(turned * steer, 20.0f) << "steer " << steer;
        // The tyres keep the car going where it points.
        Vector3 v = rb()->velocity;
        Vector3 f = car->transform().forward();
        // 0.97 is the cosine of about 14 degrees, the most by which travel and nose may differ.
        EXPECT_GT(glm::dot(glm::normalize(v), glm::normalize(Vector3(f.x, 0, f.z))), 0.97f)
            << "steer " << steer;
    }
}

} // namespace
