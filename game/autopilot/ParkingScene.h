// ParkingScene: what the parking planner needs from a scene: the footprints of everything at a car's
// height that it must not touch, and a box collider's footprint.
#pragma once

#include "autopilot/ParkingPlanner.h"

#include <vector>

namespace engine {
class BoxCollider;
class Entity;
class World;
} // namespace engine

namespace parkingplan {

// A box collider's footprint on the ground, and the heights it spans.
Box GroundBox(const engine::BoxCollider& box, float* low, float* high);
// Every hurdle, and every wall or kerb a car cannot pass, whose heights meet a car standing at height
// `y`; not the car `except` (and its parts), not the hurdles that move by themselves.
std::vector<Box> SceneObstacles(engine::World& world, float y, const engine::Entity* except);
// The heading of a forward vector on the ground, as a Pose's yaw.
float YawOf(float forwardX, float forwardZ);

} // namespace parkingplan
