// Every command the headless runner knows, layer by layer. Add new layers' commands here.
#include "HeadlessCommands.h"

#include "autopilot/AutopilotCommands.h"
#include "services/ServiceCommands.h"
#include "vehicle/VehicleCommands.h"

namespace app {

void RegisterAllCommands(engine::headless::CommandTable& table) {
    // wait, frames, until, click, press, release, drag, key, show, audit, scene, prefs, seed, quit
    engine::headless::RegisterEngineCommands(table);
    // drive, car
    vehicle::RegisterVehicleCommands(table);
    // ad fill|watch|close, net, save, events
    RegisterServiceCommands(table);
    // autopilot on|off
    RegisterAutopilotCommands(table);
}

} // namespace app
