// The headless runner's driving commands: `drive THROTTLE BRAKE STEER` and `car`.
#pragma once

namespace engine::headless {
class CommandTable;
}

namespace vehicle {

// drive THROTTLE BRAKE STEER: holds these controls (0..1, 0..1, -1..1) on the player's car until the
//   next drive; they replace the keyboard and on-screen controls meanwhile.
// car: one JSON line about the player's car: position, heading in degrees, speed in km/h, whether
//   the engine runs, whether the body is kinematic, and its drag.
void RegisterVehicleCommands(engine::headless::CommandTable& table);

} // namespace vehicle
