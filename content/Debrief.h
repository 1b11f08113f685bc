// The lesson debrief's panel, shared by the career HUD's results: its list, its map and the results
// panel's button that opens it.
#pragma once

#include "engine/Math.h"

namespace engine {
class Button;
class Entity;
class World;
} // namespace engine

class DebriefPanel;

namespace content {

struct DebriefWidgets {
    DebriefPanel* debrief = nullptr;
    engine::Entity* panel = nullptr;    // "debriefPanel", full screen, hidden
    engine::Button* closeBtn = nullptr; // its way back to the results
    engine::Button* openBtn = nullptr;  // "debriefBtn" on the results panel
};

// Builds "debrief" (the component's holder, always active) with its "debriefPanel" under `hud`, and
// the results panel's "debriefBtn" and "bestText" on `results`; `stars` holds the results' three
// star pictures, which the component lights by the attempt's stars.
DebriefWidgets BuildDebrief(engine::World& w, engine::Entity* hud, engine::Entity* results,
                            engine::Entity* stars, engine::Vector2 openAt);

} // namespace content
