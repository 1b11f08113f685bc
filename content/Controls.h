// The settings' controls page: the driving keys, two slots an action, with its way in and out.
#pragma once

namespace engine {
class Entity;
class World;
} // namespace engine

namespace content {

// Builds "controlsPage" (its component's holder) with the hidden "controlsPanel" under the settings
// panel, and the settings' "controlsBtn" that opens it.
void BuildControlsPage(engine::World& w, engine::Entity* settingPanel);

} // namespace content
