// VehicleInput: the keyboard mapping, the mobile modes and the scripted driver in one place.
#include "vehicle/VehicleInput.h"

#include "engine/Input.h"
#include "engine/InputTape.h"
#include "engine/ProcessState.h"
#include "vehicle/KeyBindings.h"
#include "vehicle/PedalInput.h"
#include "vehicle/SteeringWheel.h"
#include "vehicle/VehicleSettings.h"

#include <algorithm>
#include <cmath>

namespace vehicle {

namespace {
// Gathers the driving controls into one DriverInputs per Read call. Scripted values sit in two
// file-level variables and, while set, end Read at once, so neither the keyboard nor the on-screen
// controls are consulted. Otherwise Read merges ReadKeyboard with ReadMobile, which walks the live
// pedals first and then takes steering from the chosen mobile mode. A process-state reset drops
// the scripted values, so a held drive does not outlast it.
bool hasScripted = false;
DriverInputs scripted;

[[maybe_unused]] const bool kVehicleInputRegistered = engine::RegisterProcessStateReset([] {
    hasScripted = false;
    scripted = {};
});
} // namespace

// Clamping happens on the way in, so Read can hand the stored values out untouched: a throttle of
// 1.5 is held as 1, a steer of -3 as -1.
void VehicleInput::SetScripted(const DriverInputs& inputs) {
    scripted.throttle = std::clamp(inputs.throttle, 0.0f, 1.0f);
    scripted.brake = std::clamp(inputs.brake, 0.0f, 1.0f);
    scripted.steer = std::clamp(inputs.steer, -1.0f, 1.0f);
    scripted.handbrake = std::clamp(inputs.handbrake, 0.0f, 1.0f);
    hasScripted = true;
}

void VehicleInput::ClearScripted() {
    hasScripted = false;
    scripted = {};
}

bool VehicleInput::HasScripted() {
    return hasScripted;
}

DriverInputs VehicleInput::ReadKeyboard() {
    // W/S or the arrow keys drive and brake, A/D or left/right steer, space pulls the handbrake,
    // unless the controls page bound other keys.
    KeyBindings::EnsureLoaded();
    DriverInputs in;
    float vertical = engine::Input::GetAxis("Vertical");
    in.throttle = std::max(0.0f, vertical);
    in.brake = std::max(0.0f, -vertical);
    in.steer = engine::Input::GetAxis("Horizontal");
    in.handbrake = engine::Input::GetButton("Jump") ? 1.0f : 0.0f;
    // A game controller's triggers and stick, as far as they are pressed.
    in.throttle = std::max(in.throttle, engine::Input::GetGamepad("throttle"));
    in.brake = std::max(in.brake, engine::Input::GetGamepad("brake"));
    if (const float stick = engine::Input::GetGamepad("steer"); std::fabs(stick) > std::fabs(in.steer))
        in.steer = stick;
    return in;
}

DriverInputs VehicleInput::ReadMobile() {
    DriverInputs in;
    float left = 0, right = 0;
    // Pedals sharing a role are not added up; the hardest pressed wins, so throttles at 0.3 and
    // 0.8 give 0.8.
    for (PedalInput* p : PedalInput::Live()) {
        switch (p->role) {
        case PedalRole::Throttle:
            in.throttle = std::max(in.throttle, p->input);
            break;
        case PedalRole::Brake:
            in.brake = std::max(in.brake, p->input);
            break;
        case PedalRole::Handbrake:
            in.handbrake = std::max(in.handbrake, p->input);
            break;
        case PedalRole::SteerLeft:
            left = std::max(left, p->input);
            break;
        case PedalRole::SteerRight:
            right = std::max(right, p->input);
            break;
        }
    }
    switch (VehicleSettings::mobileInputMode()) {
    case MobileInputMode::TouchButtons:
        // Opposite buttons work against each other: right 1 with left 0.25 steers 0.75, and equal
        // presses cancel out.
        in.steer = right - left;
        break;
    case MobileInputMode::SteeringWheel:
        for (SteeringWheel* w : SteeringWheel::Live())
            if (std::fabs(w->input()) > std::fabs(in.steer)) in.steer = w->input();
        break;
    case MobileInputMode::Tilt:
        // At sensitivity 2, a sideways 0.3 g steers 0.6 and anything from 0.5 g on is full lock.
        in.steer =
            std::clamp(engine::Input::acceleration().x * VehicleSettings::tiltSensitivity(), -1.0f, 1.0f);
        break;
    }
    return in;
}

DriverInputs VehicleInput::Read() {
    DriverInputs out;
    if (hasScripted) {
        out = scripted;
    } else {
        DriverInputs k = ReadKeyboard();
        DriverInputs m = ReadMobile();
        out.throttle = std::max(k.throttle, m.throttle);
        out.brake = std::max(k.brake, m.brake);
        out.handbrake = std::max(k.handbrake, m.handbrake);
        out.steer = std::fabs(k.steer) > 1e-3f ? k.steer : m.steer;
    }
    // Every reading goes on a recording tape, and a replay's readings come from it: the autopilot
    // and the scripted driver steer through here too.
    if (engine::InputTape* tape = engine::InputTape::Current()) {
        float values[4] = {out.throttle, out.brake, out.steer, out.handbrake};
        tape->Reading(values);
        out = {values[0], values[1], values[2], values[3]};
    }
    return out;
}

} // namespace vehicle
