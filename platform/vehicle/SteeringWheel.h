// SteeringWheel: the on-screen wheel of the steering-wheel mode; dragging turns it, letting go recentres it.
#pragma once

#include "engine/Component.h"

#include <vector>

namespace vehicle {

class SteeringWheel : public engine::Component {
public:
    float maximumSteeringAngle = 270; // degrees of wheel turn for full lock
    float degreesPerPixel = 0.6f;     // wheel turn per pixel of sideways drag
    float resetSpeed = 400;           // degrees per second back to the centre once released
    float angle = 0;                  // positive: turned right
    bool pressed = false;

    // -1 (full left) to 1 (full right).
    float input() const;

    void OnPointerDown(engine::PointerEventData&) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData&) override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    std::string TypeName() const override { return "SteeringWheel"; }
    void Inspect(engine::Inspector& out) const override;

    static std::vector<SteeringWheel*> Live();
};

} // namespace vehicle
