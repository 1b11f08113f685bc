// Rigidbody: makes its entity (and the colliders on it and below it) a simulated body on the ground plane.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// The body moves on the x/z plane and turns about the vertical axis; its height is whatever its
// transform says. Game code reads and writes the plain fields between physics steps.
//
// Drag: each step, after forces, velocity *= 1 / (1 + dt * drag) (the same for angular velocity with
// angularDrag). At the 0.02 s step, drag 0.01 keeps 99.98 % a step (rolls freely), 100 keeps a third
// (brakes hard), 2000 keeps 1/41 (stops a car within a few steps).
//
// Kinematic: the body stands still unless its transform (or MovePosition) moves it, pushes dynamic
// bodies out of its way, and still meets triggers, static ones included.
class Rigidbody : public Component {
public:
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool isKinematic = false;
    bool useGravity = true; // there is no gravity on the plane; kept for authoring data
    bool freezeRotation = false;
    Vector3 velocity{0, 0, 0};        // metres per second; y stays 0
    Vector3 angularVelocity{0, 0, 0}; // radians per second about y; positive turns right (forward towards +x)

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // Moves the body there during the next step (kinematic: pushing what is in the way).
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    Vector3 position() const;
    Quaternion rotation() const;

    std::string TypeName() const override { return "Rigidbody"; }
    void Inspect(Inspector& out) const override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;

    Vector3 forceSum_{0, 0, 0};   // N, applied over the step
    Vector3 accelSum_{0, 0, 0};   // m/s2, applied over the step
    Vector3 impulseSum_{0, 0, 0}; // N s
    Vector3 velocityDelta_{0, 0, 0};
    float torqueSum_ = 0; // about y
    float angularAccelSum_ = 0;
    float angularImpulseSum_ = 0;
    float angularVelocityDelta_ = 0;
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    Vector3 movePosition_{0, 0, 0};
    Quaternion moveRotation_{1, 0, 0, 0};
};

} // namespace engine
