// Rigidbody: forces and moves wait in the component until the next physics step takes them.
#include "engine/physics/Rigidbody.h"

#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

// Collects pushes, turns and direct moves for a body that moves on the XZ plane and turns about Y.
// Each ForceMode has its own running sum, so repeated calls add up and different modes stay apart
// until they are applied. Between OnEnable and OnDisable the body is registered with the world's
// PhysicsSystem.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    // Height is dropped for all modes: a force of (3, 9, -2) is summed as (3, 0, -2).
    Vector3 f(force.x, 0, force.z);
    switch (mode) {
    case ForceMode::Force:
        forceSum_ += f;
        break;
    case ForceMode::Acceleration:
        accelSum_ += f;
        break;
    case ForceMode::Impulse:
        impulseSum_ += f;
        break;
    case ForceMode::VelocityChange:
        velocityDelta_ += f;
        break;
    }
}

// The force is turned into world space first, so the Y that AddForce drops is world Y, not the
// body's own.
void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    AddForce(transform().TransformDirection(force), mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    switch (mode) {
    case ForceMode::Force:
        torqueSum_ += torque.y;
        break;
    case ForceMode::Acceleration:
        angularAccelSum_ += torque.y;
        break;
    case ForceMode::Impulse:
        angularImpulseSum_ += torque.y;
        break;
    case ForceMode::VelocityChange:
        angularVelocityDelta_ += torque.y;
        break;
    }
}

void Rigidbody::MovePosition(const Vector3& p) {
    // The flag marks a pending move, since any position, the origin included, is a valid target. A
    // second call replaces the first.
    hasMovePosition_ = true;
    movePosition_ = p;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    hasMoveRotation_ = true;
    moveRotation_ = q;
}

Vector3 Rigidbody::position() const {
    return transform().position();
}
Quaternion Rigidbody::rotation() const {
    return transform().rotation();
}

void Rigidbody::OnEnable() {
    PhysicsSystem::Of(world()).Register(this);
}

void Rigidbody::OnDisable() {
    // The lookup can return null, in which case there is nothing to leave.
    if (auto* physics = world().FindSystem<PhysicsSystem>()) physics->Unregister(this);
}

void Rigidbody::Inspect(Inspector& out) const {
    out.Field("mass", mass);
    out.Field("drag", drag);
    out.Field("angularDrag", angularDrag);
    out.Field("isKinematic", isKinematic);
    out.Field("useGravity", useGravity);
    out.Field("freezeRotation", freezeRotation);
    out.Field("velocity", velocity);
    out.Field("angularVelocity", angularVelocity);
}

} // namespace engine
