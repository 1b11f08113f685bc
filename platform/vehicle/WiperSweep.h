// WiperSweep: swings a car's wiper blades to and fro across the windscreen while its Animator's
// "Move_Stop" is false, and parks them once it is set again (after finishing the stroke under way).
// The blades are the entity's children named "Wiper_L" and "Wiper_R", each turning about its hinge
// round the glass's normal (the blade's local z).
#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <vector>

namespace engine {
class Animator;
}

namespace vehicle {

class WiperSweep : public engine::Component {
public:
    float sweep = 95;    // degrees from the parked place to the top of the stroke
    float period = 1.1f; // seconds for one stroke up and down

    void Start() override;
    void LateUpdate() override;
    std::string TypeName() const override { return "WiperSweep"; }
    void Inspect(engine::Inspector& in) const override;

    // Where in its stroke the blades are: 0 parked, 1 at the top.
    float stroke() const { return stroke_; }

private:
    struct Blade {
        engine::Ref<engine::Entity> entity;
        engine::Quaternion rest;
        float sign;
    };
    std::vector<Blade> blades_;
    engine::Ref<engine::Animator> animator_;
    float phase_ = 0; // 0..1 through a stroke
    float stroke_ = 0;
    bool started_ = false;
};

} // namespace vehicle
