// StopCar: while switched on, holds a car: no input, engine off, a braking drag.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Rigidbody;
}
namespace vehicle {
class CarController;
}

class StopCar : public engine::Component {
public:
    static constexpr float kDragPerSecond = 200.0f; // drag = this x the frame time
    static constexpr float kReleasedDrag = 0.01f;

    engine::Ref<vehicle::CarController> carController; // authoring value

private:
    bool isAllow = false;
    engine::Ref<engine::Rigidbody> rb; // the car's body, taken on the first frame

public:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    bool IsAllow() const { return isAllow; }
    std::string TypeName() const override { return "StopCar"; }

private:
    engine::Rigidbody* Body();
};
