// Lifter: a parking lift platform that rises, waits at the top, descends and waits at the bottom.
#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class Collider;
}

class CarBehavior;

// Sits on a child of the platform; the platform is its parent.
class Lifter : public engine::Component {
public:
    static constexpr float kSpeed = 1.2f;    // units per second
    static constexpr float kWaitTime = 5.0f; // seconds at the top and at the bottom
    static constexpr float kReleasedDrag = 0.01f;

private:
    engine::Ref<engine::Entity> parentLifter; // the platform, taken on the first frame

public:
    engine::Ref<engine::Entity> finalValue; // the platform's upper position. Authoring value.

private:
    engine::Vector3 initialValue{0, 0, 0}; // the lower position, taken on the first frame
    bool isAllow = false;                  // the platform is to rise
    float coolDownTime = kWaitTime;        // counted up at the bottom, down at the top

public:
    // Off while the platform stands at the bottom, on at the top; may be empty. Authoring value.
    engine::Ref<engine::Collider> _collider;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;

    bool IsAllow() const { return isAllow; }
    float CoolDownTime() const { return coolDownTime; }
    std::string TypeName() const override { return "Lifter"; }
    void Inspect(engine::Inspector& in) const override;

private:
    // The parking level's car, or nullptr outside a parking scene.
    CarBehavior* ParkingCar();
    engine::Ref<CarBehavior> parkingCar_;
};
