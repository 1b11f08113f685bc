// PedalInput: pointer presses to a smoothed 0..1 pedal value.
#include "vehicle/PedalInput.h"

#include "engine/Inspector.h"
#include "engine/ProcessState.h"
#include "engine/Ref.h"
#include "engine/Time.h"
#include "engine/ui/PointerEventData.h"

#include <algorithm>

namespace vehicle {

namespace {
// Enabled pedals in the order they were enabled, held as Refs so that a pedal destroyed meanwhile
// reads as null.
std::vector<engine::Ref<PedalInput>> live;
[[maybe_unused]] const bool kPedalInputRegistered = engine::RegisterProcessStateReset([] { live.clear(); });
} // namespace

// Drops the value to 0 at once, whereas lifting the finger only clears pressed and lets Update
// lower the value by gravity.
void PedalInput::Clear() {
    pressed = false;
    input = 0;
}

void PedalInput::OnPointerDown(engine::PointerEventData&) {
    pressed = true;
}
void PedalInput::OnPointerUp(engine::PointerEventData&) {
    pressed = false;
}

void PedalInput::Update() {
    float dt = engine::Time::unscaledDeltaTime();
    // At the default sensitivity of 5, a 0.02 s frame adds 0.1, so a full press takes ten frames
    // or 0.2 s. The min and max keep the value within 0..1 however long the frame.
    if (pressed)
        input = std::min(1.0f, input + sensitivity * dt);
    else
        input = std::max(0.0f, input - gravity * dt);
}

void PedalInput::OnEnable() {
    live.emplace_back(this);
}

void PedalInput::OnDisable() {
    // A hidden pedal lets go: no finger can lift off it any more.
    Clear();
    // Removes this pedal and sweeps out dead references on the way; the order of the rest is kept.
    std::erase_if(live, [this](const engine::Ref<PedalInput>& r) { return !r || r.Get() == this; });
}

std::vector<PedalInput*> PedalInput::Live() {
    std::vector<PedalInput*> out;
    for (auto& r : live)
        if (PedalInput* p = r.Get()) out.push_back(p);
    return out;
}

void PedalInput::Inspect(engine::Inspector& out) const {
    out.Field("role", PedalRoleName(role));
    out.Field("pressed", pressed);
    out.Field("input", input);
    out.Field("sensitivity", sensitivity);
    out.Field("gravity", gravity);
}

const char* PedalRoleName(PedalRole role) {
    switch (role) {
    case PedalRole::Throttle:
        return "Throttle";
    case PedalRole::Brake:
        return "Brake";
    case PedalRole::Handbrake:
        return "Handbrake";
    case PedalRole::SteerLeft:
        return "SteerLeft";
    case PedalRole::SteerRight:
        return "SteerRight";
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return "?";
}

} // namespace vehicle
