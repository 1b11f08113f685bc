// PedalInput: an on-screen pedal or steering button; a finger on it presses it.
#pragma once

#include "engine/Component.h"

#include <vector>

namespace vehicle {

enum class PedalRole { Throttle, Brake, Handbrake, SteerLeft, SteerRight };

// `pressed` follows the finger (down sets it, up clears it) and can be cleared by code, which
// releases the pedal until the next press. `input` rises towards 1 while pressed and falls back
// to 0 otherwise, in real time so that a paused game does not freeze a pedal half way.
class PedalInput : public engine::Component {
public:
    PedalRole role = PedalRole::Throttle;
    bool pressed = false;
    float input = 0;
    float sensitivity = 5; // per second, rising
    float gravity = 5;     // per second, falling

    void Clear();

    void OnPointerDown(engine::PointerEventData&) override;
    void OnPointerUp(engine::PointerEventData&) override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    std::string TypeName() const override { return "PedalInput"; }
    void Inspect(engine::Inspector& out) const override;

    // The pedals switched on in the current world, in the order they were switched on.
    static std::vector<PedalInput*> Live();
};

const char* PedalRoleName(PedalRole role);

} // namespace vehicle
