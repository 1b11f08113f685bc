// CarController: one physics step of the car model.
#include "vehicle/CarController.h"

#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/Time.h"
#include "engine/physics/Rigidbody.h"
#include "vehicle/VehicleInput.h"
#include "vehicle/VehicleSceneRegistry.h"

#include <algorithm>
#include <cmath>

namespace vehicle {

using engine::Vector3;

namespace {
constexpr float kGravity = 9.81f;
constexpr float kRollingResistance = 0.015f; // of the car's weight
constexpr float kAirDrag = 0.4f;             // N per (m/s)^2
constexpr float kPi = 3.14159265358979f;
constexpr float kStandstill = 0.5f; // m/s: slow enough to change between drive and reverse

// Lands exactly on the target once it is within one step, so a value never swings around it: from
// 0.95 towards 1 with step 0.1 gives 1.
float Toward(float value, float target, float step) {
    if (std::fabs(target - value) <= step) return target;
    return value + std::copysign(step, target - value);
}
} // namespace

void CarController::KillOrStartEngine() {
    engineRunning = !engineRunning;
}

// Looked up on first use and kept; while no body is found, each call searches again.
engine::Rigidbody* CarController::rigidbody() const {
    if (!rb_) rb_ = GetComponent<engine::Rigidbody>();
    return rb_.Get();
}

// The heading is flattened and rescaled to unit length, so pitch does not shrink the result. Gives
// 0 without a body or when the car points straight up or down.
float CarController::ForwardSpeed() const {
    engine::Rigidbody* rb = rigidbody();
    if (!rb) return 0;
    Vector3 f = transform().forward();
    f.y = 0;
    float len = glm::length(f);
    return len > 1e-6f ? glm::dot(rb->velocity, f / len) : 0.0f;
}

float CarController::TorqueAt(float rpm) const {
    // Rises to the peak, then falls away towards the limiter.
    float x = maxEngineTorqueAtRPM > 0 ? rpm / maxEngineTorqueAtRPM : 1.0f;
    // With the default tuning: 165 N m at 0 rpm, 300 at 4000, 187.5 at 7000. The fall stops at a
    // quarter of the peak.
    float shape = x <= 1 ? 0.55f + 0.45f * std::max(0.0f, x) : std::max(0.25f, 1.0f - 0.5f * (x - 1));
    return maxEngineTorque * shape;
}

float CarController::RatioAt(float wheelRPM, int* gear) const {
    // The lowest gear that does not over-rev the engine.
    *gear = 0;
    // Without forward gears the reverse ratio stands in, so callers still get a usable ratio.
    if (gearRatios.empty()) return reverseGearRatio * finalRatio;
    *gear = static_cast<int>(gearRatios.size()) - 1;
    // The search expects ratios sorted from shortest to tallest. By default a gear is good up to
    // 5950 rpm, so first (3.4 x 3.2 = 10.88) holds to about 547 wheel rpm, roughly 70 km/h. If no
    // gear passes, the top gear set above stays.
    for (size_t g = 0; g < gearRatios.size(); ++g) {
        if (wheelRPM * finalRatio * gearRatios[g] <= 0.85f * maxEngineRPM) {
            *gear = static_cast<int>(g);
            break;
        }
    }
    return gearRatios[static_cast<size_t>(*gear)] * finalRatio;
}

float CarController::FullThrottleAcceleration(float forwardSpeed, float mass) const {
    const float wheelRPM = std::fabs(forwardSpeed) / (2 * kPi * wheelRadius) * 60;
    int gear = 0;
    const float ratio = RatioAt(wheelRPM, &gear);
    const float driveRPM = wheelRPM * ratio;
    if (driveRPM >= maxEngineRPM) return -(kRollingResistance * kGravity);
    // The same floor FixedUpdate puts under the revs at full pedal, 2970 rpm by default; change
    // both together or this forecast drifts from the real step.
    const float rpm = std::clamp(std::max(driveRPM, minEngineRPM + 0.35f * (maxEngineRPM - minEngineRPM)),
                                 minEngineRPM, maxEngineRPM);
    const float drive = TorqueAt(rpm) * ratio / wheelRadius *
                        std::clamp((maxspeed - std::fabs(forwardSpeed) * 3.6f) / 2.0f, 0.0f, 1.0f);
    const float resistance = kRollingResistance * mass * kGravity + kAirDrag * forwardSpeed * forwardSpeed;
    return (drive - resistance) / std::max(mass, 1e-3f);
}

// Splits the body's velocity into a forward and a sideways part, changes each within the tyres'
// grip, then writes them back together with a new yaw rate.
void CarController::FixedUpdate() {
    engine::Rigidbody* rb = rigidbody();
    if (!rb) return;
    const float dt = engine::Time::fixedDeltaTime();
    // A zero step has nothing to integrate, and with engineInertia 0 it would divide zero by zero
    // in the rev smoothing.
    if (dt <= 0) return;

    // For any other car the inputs keep whatever code last wrote to them.
    if (!externalController && canControl && VehicleSceneRegistry::ActivePlayerVehicle() == this) {
        DriverInputs in = VehicleInput::Read();
        throttleInput = in.throttle;
        brakeInput = in.brake;
        steerInput = in.steer;
        handbrakeInput = in.handbrake;
    }
    // This overwrites the input fields themselves, also those set by an external controller, so
    // the car coasts without braking.
    if (!canControl) throttleInput = brakeInput = steerInput = handbrakeInput = 0;
    throttleInput = std::clamp(throttleInput, 0.0f, 1.0f);
    brakeInput = std::clamp(brakeInput, 0.0f, 1.0f);
    steerInput = std::clamp(steerInput, -1.0f, 1.0f);
    handbrakeInput = std::clamp(handbrakeInput, 0.0f, 1.0f);
    // At the default steerSpeed a 0.02 s step moves the steering by 0.1, so centre to full lock
    // takes ten steps.
    steer_ = Toward(steer_, steerInput, steerSpeed * dt);

    Vector3 f = transform().forward();
    f.y = 0;
    // A car standing on its nose or tail has no level heading to drive along; its velocity is left
    // as it is.
    if (glm::length(f) < 1e-6f) return;
    f = glm::normalize(f);
    Vector3 right(f.z, 0, -f.x);
    Vector3 v = rb->velocity;
    float vF = glm::dot(v, f);
    float vL = glm::dot(v, right);
    speed = glm::length(Vector3(v.x, 0, v.z)) * 3.6f;

    if (rb->isKinematic) {
        // A kinematic car is moved by something else, so just the revs are animated, at a pace
        // that covers the full range in half a second.
        engineRPM = Toward(engineRPM, engineRunning ? minEngineRPM : 0.0f, maxEngineRPM * dt / 0.5f);
        return;
    }

    // Drive or reverse, chosen at a standstill.
    if (!reverse && brakeInput > 0.1f && throttleInput < 0.1f && vF < kStandstill)
        reverse = true;
    else if (reverse && throttleInput > 0.1f && vF > -kStandstill)
        reverse = false;
    // In reverse the pedals swap roles: the brake pedal drives and the throttle slows.
    float gas = reverse ? brakeInput : throttleInput;
    float brakePedal = reverse ? throttleInput : brakeInput;

    float wheelRPM = std::fabs(vF) / (2 * kPi * wheelRadius) * 60;
    float ratio = reverse ? reverseGearRatio * finalRatio : RatioAt(wheelRPM, &currentGear);
    if (reverse) currentGear = 0;
    float driveRPM = wheelRPM * ratio;
    // The revs follow the wheels, or the pedal while the clutch slips at low speed.
    float targetRPM = 0;
    if (engineRunning)
        targetRPM = std::clamp(std::max(driveRPM, minEngineRPM + gas * 0.35f * (maxEngineRPM - minEngineRPM)),
                               minEngineRPM, maxEngineRPM);
    // Closes a share of the gap each step: 0.02 s against an inertia of 0.15 s is about 13%. The
    // inner max keeps the share at 1 or less, also for zero inertia.
    engineRPM += (targetRPM - engineRPM) * std::min(1.0f, dt / std::max(engineInertia, dt));

    const float mass = std::max(rb->mass, 1e-3f);
    float drive = 0;
    if (engineRunning && gas > 0 && driveRPM < maxEngineRPM) {
        // The idle floor lets a just started engine pull while its displayed revs are still
        // climbing from 0.
        float torque = TorqueAt(std::max(engineRPM, minEngineRPM)) * gas;
        drive = torque * ratio / wheelRadius;
        float cap = reverse ? std::min(maxReverseSpeed, maxspeed) : maxspeed;
        // At 119 km/h with a cap of 120 half the force is left; above the cap it is zero, not
        // negative.
        drive *= std::clamp((cap - std::fabs(vF) * 3.6f) / 2.0f, 0.0f, 1.0f);
        if (reverse) drive = -drive;
    }

    float load = mass * kGravity + std::max(0.0f, downForce) * glm::length(v);
    float grip = std::max(0.0f, tyreGrip) * load;
    // Pedal and handbrake share one grip budget; the handbrake alone can use up to half of it.
    float braking = std::min(grip, brakePedal * brakeTorque / wheelRadius + handbrakeInput * 0.5f * grip);
    float resistance = kRollingResistance * mass * kGravity + kAirDrag * vF * vF;

    // Along the heading: drive, then everything that slows the car, down to a standstill at most.
    float vF1 = vF + drive / mass * dt;
    // The most speed the slowing forces can take this step. If that exceeds what the car has, it
    // stops dead instead of being pushed the other way.
    float slow = (braking + resistance) / mass * dt;
    vF1 = std::fabs(vF1) <= slow ? 0.0f : vF1 - std::copysign(slow, vF1);

    // Sideways: the tyres take out what their grip allows (little under the handbrake).
    float sideGrip = grip * (handbrakeInput > 0.1f ? 0.35f : 1.0f);
    // With grip 1 and no downForce, a 0.02 s step removes up to 0.2 m/s of sliding, or 0.07 under
    // the handbrake, which lets the tail drift.
    float vL1 = Toward(vL, 0, sideGrip / mass * dt);

    // Heading: the turn of a car of this wheelbase, no tighter than the tyres can hold.
    float lock =
        maxSteerAngle + (highSpeedSteerAngle - maxSteerAngle) *
                            std::clamp(speed / std::max(highSpeedSteerAngleAtSpeed, 1.0f), 0.0f, 1.0f);
    steerAngle_ = steer_ * lock;
    float angle = steer_ * lock * kPi / 180.0f;
    // Uses the signed new forward speed, so the same steering turns the heading the other way when
    // rolling backwards, and a standing car does not turn.
    float yawRate = vF1 * std::tan(angle) / std::max(wheelbase, 0.1f);
    // Grip acceleration divided by speed, with 20% to spare: about 0.59 rad/s at 20 m/s with grip
    // 1 and no downForce. The floor of 1 m/s avoids dividing by zero at rest.
    float maxYawRate = grip / mass / std::max(std::fabs(vF1), 1.0f) * 1.2f;
    yawRate = std::clamp(yawRate, -maxYawRate, maxYawRate);
    float w = rb->angularVelocity.y;
    float follow = handbrakeInput > 0.1f ? 0.3f : 1.0f;
    // Eases towards the wanted yaw rate, a fifth of the gap per 0.02 s step and less under the
    // handbrake; the min prevents overshoot on long steps.
    w += (yawRate - w) * std::min(1.0f, 10.0f * dt * follow);

    // Both axes are level, so the written velocity has no vertical part; pitch and roll rates are
    // zeroed below as well.
    rb->velocity = f * vF1 + right * vL1;
    rb->angularVelocity = Vector3(0, w, 0);
}

// FixedUpdate measures speed before it changes the velocity; this refreshes it each frame, and
// shows 0 for a kinematic body whatever velocity it holds.
void CarController::Update() {
    if (engine::Rigidbody* rb = rigidbody())
        speed = rb->isKinematic ? 0.0f : glm::length(Vector3(rb->velocity.x, 0, rb->velocity.z)) * 3.6f;
}

void CarController::Inspect(engine::Inspector& out) const {
    out.Field("canControl", canControl);
    out.Field("engineRunning", engineRunning);
    out.Field("externalController", externalController);
    out.Field("throttleInput", throttleInput);
    out.Field("brakeInput", brakeInput);
    out.Field("steerInput", steerInput);
    out.Field("handbrakeInput", handbrakeInput);
    out.Field("reverse", reverse);
    out.Field("currentGear", currentGear);
    out.Field("engineRPM", engineRPM);
    out.Field("speed", speed);
    out.Field("maxspeed", maxspeed);
    out.Field("maxReverseSpeed", maxReverseSpeed);
    out.Field("finalRatio", finalRatio);
    out.Field("gearRatios", gearRatios);
    out.Field("reverseGearRatio", reverseGearRatio);
    out.Field("maxEngineTorque", maxEngineTorque);
    out.Field("maxEngineTorqueAtRPM", maxEngineTorqueAtRPM);
    out.Field("minEngineRPM", minEngineRPM);
    out.Field("maxEngineRPM", maxEngineRPM);
    out.Field("engineInertia", engineInertia);
    out.Field("brakeTorque", brakeTorque);
    out.Field("downForce", downForce);
    out.Field("tyreGrip", tyreGrip);
    out.Field("wheelRadius", wheelRadius);
    out.Field("wheelbase", wheelbase);
    out.Field("maxSteerAngle", maxSteerAngle);
    out.Field("highSpeedSteerAngle", highSpeedSteerAngle);
    out.Field("highSpeedSteerAngleAtSpeed", highSpeedSteerAngleAtSpeed);
    out.Field("steerSpeed", steerSpeed);
}

} // namespace vehicle
