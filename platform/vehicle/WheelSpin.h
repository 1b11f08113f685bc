// WheelSpin: turns a car's wheel models with its motion: each spins round its axle as far as the car
// rolls, and the front pair turns with the steering. The car's CarController says how it steers;
// a car without one (traffic) shows the turn its body makes.
#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <vector>

namespace engine {
class Rigidbody;
}

namespace vehicle {

class CarController;

class WheelSpin : public engine::Component {
public:
    // Front left, front right, rear left, rear right. Authoring values.
    std::vector<engine::Ref<engine::Entity>> wheels;
    float radius = 0.34f;   // of the wheel models, metres
    float wheelbase = 2.6f; // for the steering a turning body shows
    float maxSteer = 35;    // degrees

    void Start() override;
    void LateUpdate() override;
    std::string TypeName() const override { return "WheelSpin"; }
    void Inspect(engine::Inspector& in) const override;

    // Degrees turned round the axles so far (forward rolling counts up), and the front wheels' turn.
    float spin() const { return spin_; }
    float steer() const { return steer_; }

private:
    std::vector<engine::Quaternion> rest_;
    engine::Vector3 last_{0};
    bool started_ = false;
    float spin_ = 0;
    float steer_ = 0;
    engine::Ref<CarController> controller_;
    engine::Ref<engine::Rigidbody> body_;
};

} // namespace vehicle
