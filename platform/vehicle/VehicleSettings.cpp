// VehicleSettings: process-wide control choices, back to the defaults on ResetProcessState.
#include "vehicle/VehicleSettings.h"

#include "engine/ProcessState.h"

namespace vehicle {

namespace {
// Keeps the control choices in three file-scope variables that the static setters overwrite and
// the getters read, with no locking or range check. The defaults stand both here and in the reset
// below, so change them together.
ControllerType controller = ControllerType::Mobile;
MobileInputMode mode = MobileInputMode::TouchButtons;
float tilt = 2.0f;

// Initialising this flag registers the reset before the settings are normally used; its value is
// never read.
[[maybe_unused]] const bool kVehicleSettingsRegistered = engine::RegisterProcessStateReset([] {
    controller = ControllerType::Mobile;
    mode = MobileInputMode::TouchButtons;
    tilt = 2.0f;
});
} // namespace

ControllerType VehicleSettings::controllerType() {
    return controller;
}
void VehicleSettings::SetControllerType(ControllerType type) {
    controller = type;
}
MobileInputMode VehicleSettings::mobileInputMode() {
    return mode;
}
void VehicleSettings::SetMobileInputMode(MobileInputMode m) {
    mode = m;
}
float VehicleSettings::tiltSensitivity() {
    return tilt;
}
void VehicleSettings::SetTiltSensitivity(float value) {
    tilt = value;
}

const char* VehicleSettings::Name(MobileInputMode m) {
    switch (m) {
    case MobileInputMode::TouchButtons:
        return "TouchButtons";
    case MobileInputMode::SteeringWheel:
        return "SteeringWheel";
    case MobileInputMode::Tilt:
        return "Tilt";
    }
    // Reached only by a value outside the three enumerators.
    return "?";
}

} // namespace vehicle
