// VehicleSettings: which driving controls the player uses, for the whole run of the program.
#pragma once

namespace vehicle {

enum class ControllerType { Keyboard, Mobile };
// The on-screen steering of the mobile controls; the pedals are the same in every mode.
enum class MobileInputMode { TouchButtons, SteeringWheel, Tilt };

class VehicleSettings {
public:
    static ControllerType controllerType();
    static void SetControllerType(ControllerType type);
    static MobileInputMode mobileInputMode();
    static void SetMobileInputMode(MobileInputMode mode);
    // Steering per g of sideways tilt (full lock at 1 / tiltSensitivity g).
    static float tiltSensitivity();
    static void SetTiltSensitivity(float value);

    static const char* Name(MobileInputMode mode);
};

} // namespace vehicle
