// The headless runner's `autopilot` command.
#pragma once

namespace engine::headless {
class CommandTable;
}

// autopilot [on|off]: switches the autopilot; with no word, prints what it is doing.
void RegisterAutopilotCommands(engine::headless::CommandTable& table);
