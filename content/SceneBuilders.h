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
// "Garage": the showroom, paint colours, preview stage and their blended cameras.
void BuildGarage(engine::World& w);
// "CutScenes": the chosen lesson's objectives and its sequence.
void BuildCutScenes(engine::World& w);
// "CareerMode": the city, the chosen lesson's route, the player car, traffic and the driving HUD.
void BuildCareerMode(engine::World& w);
// "ParkingMode": the chosen valet or ease level, the player car and the parking HUD.
void BuildParkingMode(engine::World& w);

// Asset registration of each part of the content, called by LoadGameData after the catalogue is
// registered. Each reads its own JSON file from `dir`, registers its templates and data records,
// logs every fault as an error naming the file and returns false when anything was missing or broken.
bool RegisterCarAssets(const std::string& dir);      // cars.json: car templates, paints, showroom
bool RegisterCareerAssets(const std::string& dir);   // city.json and lessons.json
bool RegisterParkingAssets(const std::string& dir);  // parking.json
bool RegisterCutSceneAssets(const std::string& dir); // cutscenes.json

// A scene whose data did not load: it says so and offers the way back to "LevelMenu".
void BuildPendingScene(engine::World& w, const std::string& sceneName);

} // namespace content
