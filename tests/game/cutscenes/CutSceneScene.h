// A small cutscene scene built in code, and the assets it loads: a level's sequence template
// ("CutScenes/<level>") and the objective row template. Widget entities are named like the
// CutSceneController fields that hold them.
#pragma once

#include "cutscenes/CutScene.h"
#include "cutscenes/CutSceneController.h"
#include "cutscenes/DelayInCarCutScene.h"

#include "engine/World.h"

#include <memory>
#include <string>

class SpawnerObjects;

namespace cutscenescene {

constexpr const char* kRowTemplate = "UI/ObjectiveRow";

// Entity paths:
//   CutSceneController, loadingScreen (inactive),
//   Canvas/objtivePanel/Content/Rows (the row container), Canvas/objtivePanel/objtiveTxt,
//   Canvas/objtivePanel/objtiveBtn
CutSceneController* Build(engine::World& w, std::shared_ptr<SpawnerObjects> catalogue);

// Registers "CutScenes/<level>": a root with CutScene (cutSceneTime = seconds) whose inactive
// TimeLine child holds one car, "TimeLine/Car", that drives a two-point path once DelayInCarCutScene
// enables its mover. `built` counts how often the template was built.
void RegisterSequence(int level, float seconds, int* built = nullptr);

// Registers the objective row: an image whose first child's first child carries the guide text.
void RegisterRowTemplate();

} // namespace cutscenescene
