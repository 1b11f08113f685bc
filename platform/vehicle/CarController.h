// CarController: the driving model of a car on its Rigidbody: engine, automatic gearbox, brakes,
// reverse, tyre grip and steering, and the speed the speedometer shows.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <vector>

namespace engine {
class Rigidbody;
}

namespace vehicle {

// Each physics step the controller reads its inputs (from the player's controls when it is the
// scene's active player vehicle, see VehicleSceneRegistry), then sets the body's velocity:
//  - drive force = engine torque (from the torque curve at the current revs) x gear ratio x
//    finalRatio / wheel radius, fading out over the last 2 km/h below maxspeed;
//  - brakes and the handbrake slow the car towards a standstill, never past it, within tyre grip;
//  - the tyres cancel sideways sliding up to their grip, which grows with downForce at speed;
//  - the heading turns like a car of this wheelbase with the front wheels at the steering angle.
// Held brake at a standstill engages reverse; throttle at a standstill goes back to drive.
// A kinematic body, a stopped engine or canControl false gives no drive; the body's drag still
// applies on top (see engine::Rigidbody).
class CarController : public engine::Component {
public:
    // --- driver controls and state ---
    bool canControl = true;
    bool engineRunning = false;
    bool externalController = false; // inputs are set by code, never taken from the player's controls
    float throttleInput = 0;         // 0..1
    float brakeInput = 0;            // 0..1
    float steerInput = 0;            // -1 (left) .. 1 (right)
    float handbrakeInput = 0;        // 0..1
    bool reverse = false;
    int currentGear = 0; // forward gears from 0
    float engineRPM = 0;
    float speed = 0; // km/h, whatever the direction

    // --- tuning ---
    float maxspeed = 120;       // km/h
    float maxReverseSpeed = 30; // km/h
    float finalRatio = 3.2f;
    std::vector<float> gearRatios{3.4f, 2.1f, 1.5f, 1.15f, 0.92f};
    float reverseGearRatio = 3.2f;
    float maxEngineTorque = 300;       // N m
    float maxEngineTorqueAtRPM = 4000; // revs of the peak of the torque curve
    float minEngineRPM = 800;
    float maxEngineRPM = 7000;
    float engineInertia = 0.15f; // seconds the revs take to follow the wheels and the pedal
    float brakeTorque = 4000;    // N m over all wheels
    float downForce = 25;        // N of extra tyre load per m/s of speed
    float tyreGrip = 1.0f;       // tyre friction coefficient
    float wheelRadius = 0.34f;   // m
    float wheelbase = 2.6f;      // m
    float maxSteerAngle = 35;    // degrees at low speed
    float highSpeedSteerAngle = 12;
    float highSpeedSteerAngleAtSpeed = 100; // km/h
    float steerSpeed = 5;                   // steering travel per second (full lock to centre in 0.2 s)

    void KillOrStartEngine();
    void StartEngine() { engineRunning = true; }
    void KillEngine() { engineRunning = false; }

    engine::Rigidbody* rigidbody() const;
    // Metres per second along the car's heading; negative when rolling backwards.
    float ForwardSpeed() const;
    // The engine's torque at these revs with the throttle fully open.
    float TorqueAt(float rpm) const;
    // m/s^2 gained in drive at full throttle at this forward speed (m/s) by a car of this mass, once the
    // revs have caught up: the step's own gear choice, torque curve, rolling resistance and air drag.
    float FullThrottleAcceleration(float forwardSpeed, float mass) const;
    // Degrees the front wheels are turned now (positive to the right).
    float SteerAngle() const { return steerAngle_; }

    void FixedUpdate() override;
    void Update() override;
    std::string TypeName() const override { return "CarController"; }
    void Inspect(engine::Inspector& out) const override;

private:
    // The total ratio from the engine to the wheels at this wheel speed (rpm), and the gear it is in.
    float RatioAt(float wheelRPM, int* gear) const;

    float steer_ = 0; // the steering as it travels towards steerInput
    float steerAngle_ = 0;
    mutable engine::Ref<engine::Rigidbody> rb_;
};

} // namespace vehicle
