// VehicleInput: what the player's driving controls ask for, gathered from the keyboard, the on-screen
// controls of the chosen mobile mode, and a scripted driver.
#pragma once

namespace vehicle {

struct DriverInputs {
    float throttle = 0;  // 0..1
    float brake = 0;     // 0..1; held at a standstill it reverses
    float steer = 0;     // -1 (left) .. 1 (right)
    float handbrake = 0; // 0..1
};

class VehicleInput {
public:
    // The headless runner's driver: these values hold until changed or cleared, and replace every
    // other control meanwhile.
    static void SetScripted(const DriverInputs& inputs);
    static void ClearScripted();
    static bool HasScripted();

    // The scripted values when set; otherwise the stronger of keyboard and on-screen pedals, and
    // the keyboard's steering when it steers, else the mobile mode's steering.
    static DriverInputs Read();
    static DriverInputs ReadKeyboard();
    static DriverInputs ReadMobile();
};

} // namespace vehicle
