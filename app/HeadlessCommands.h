// The headless runner's full command table, assembled from every layer in one place.
#pragma once

#include "engine/headless/Runner.h"

namespace app {
void RegisterAllCommands(engine::headless::CommandTable& table);
}
