// WheelSpin: rolling and steering the wheel models.
#include "vehicle/WheelSpin.h"

#include "vehicle/CarController.h"

#include "engine/Inspector.h"
#include "engine/Time.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace vehicle {

namespace {

constexpr float kSpinPi = 3.14159265358979f;

} // namespace

void WheelSpin::Start() {
    rest_.clear();
    for (auto& w : wheels)
        rest_.push_back(w ? w->transform.localRotation : engine::Quaternion(1, 0, 0, 0));
    controller_ = GetComponent<CarController>();
    body_ = GetComponent<engine::Rigidbody>();
    last_ = transform().position();
    started_ = true;
}

void WheelSpin::LateUpdate() {
    if (!started_) return;
    const engine::Vector3 now = transform().position();
    engine::Vector3 moved = now - last_;
    last_ = now;
    moved.y = 0;
    // How far the car rolled along its heading this frame; a jump elsewhere (a respawn) is no roll.
    const engine::Vector3 forward = transform().forward();
    const float along = glm::dot(moved, glm::normalize(engine::Vector3(forward.x, 0, forward.z) + 1e-6f));
    if (std::fabs(along) < 20.0f)
        spin_ = std::fmod(spin_ + along / std::max(radius, 0.05f) * 180.0f / kSpinPi, 360.0f);
    if (CarController* c = controller_.Get()) {
        steer_ = c->SteerAngle();
    } else if (engine::Rigidbody* rb = body_.Get()) {
        // The angle that turns a car of this wheelbase as fast as the body turns at this speed.
        const float speed = glm::dot(rb->velocity, forward);
        const float turn = rb->angularVelocity.y;
        const float angle =
            std::fabs(speed) > 0.5f ? std::atan(turn * wheelbase / speed) * 180.0f / kSpinPi : 0.0f;
        steer_ = std::clamp(angle, -maxSteer, maxSteer);
    }
    for (size_t i = 0; i < wheels.size() && i < rest_.size(); ++i) {
        engine::Entity* w = wheels[i].Get();
        if (!w) continue;
        const float yaw = i < 2 ? steer_ : 0.0f;
        w->transform.localRotation =
            rest_[i] * engine::QuaternionFromEuler({0, yaw, 0}) * engine::QuaternionFromEuler({spin_, 0, 0});
    }
}

void WheelSpin::Inspect(engine::Inspector& in) const {
    in.Field("spin", spin_);
    in.Field("steer", steer_);
    in.Field("radius", radius);
}

} // namespace vehicle
