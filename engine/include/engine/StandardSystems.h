// The engine systems every running world has, added in the order their frame work must run.
#pragma once

namespace engine {

class World;

// Input, then UI events (so pointer hooks see the frame's keys), then audio, then drawing.
void AddStandardSystems(World& world);

} // namespace engine
