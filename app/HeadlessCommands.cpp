// Every command the headless runner knows, layer by layer. Add new layers' commands here.
#include "HeadlessCommands.h"

namespace app {

void RegisterAllCommands(engine::headless::CommandTable& table) {
    // wait, frames, click, press, release, drag, key, show, scene, prefs, quit
    engine::headless::RegisterEngineCommands(table);
}

} // namespace app
