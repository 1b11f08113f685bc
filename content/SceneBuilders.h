// The builders of the game's scenes: each creates the scene's entity tree, components and wiring,
// with every widget named after the field that holds it.
#pragma once

#include <string>

namespace engine {
class World;
}

namespace content {

// Build index 0: the consent and loading screen, with the process-wide front ends.
void BuildLoadingScene(engine::World& w);
// "MainMenu": the menu, settings, spin wheel, daily and timed rewards and the quiz.
void BuildMainMenu(engine::World& w);
// "LevelMenu": the mode panel and the three level grids, one button per catalogue level.
void BuildLevelMenu(engine::World& w);
// A scene whose builder does not exist yet: it says so and offers the way back to "LevelMenu".
void BuildPendingScene(engine::World& w, const std::string& sceneName);

} // namespace content
