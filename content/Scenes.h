// The game's scenes in build order, and the demo script the game plays until the window exists.
#pragma once

#include <string>

namespace engine {
class World;
}

namespace content {

void RegisterScenes(engine::World& world);
const std::string& DemoScript();

} // namespace content
