// ParkingPlanner: a drive, forwards and backwards, that brings a car from where it stands to standing
// wholly inside a parking bay without touching anything, or none when there is no such drive.
#pragma once

#include <optional>
#include <vector>

namespace parkingplan {

// A place on the ground plane and a heading: yaw in radians about the vertical, 0 facing +z and a
// quarter turn facing +x (forward is (sin yaw, cos yaw), the right hand (cos yaw, -sin yaw)).
struct Pose {
    float x = 0, z = 0, yaw = 0;
};

// A box on the ground: its middle, its turn and its half sizes across (local x) and along (local z).
struct Box {
    float x = 0, z = 0, yaw = 0;
    float halfWidth = 0, halfLength = 0;
};

// One point of a drive: where the car's middle is and which way it faces, and whether it got there
// backwards.
struct Step {
    Pose pose;
    bool reverse = false;
};

struct Problem {
    Pose start;
    float halfWidth = 0.9f, halfLength = 2.1f; // the car's body
    float margin = 0.3f;                       // kept from every obstacle on the way
    float inside = 0.15f;                      // kept inside the bay's lines at the end
    float turnRadius = 5;                      // of the car's middle at the tightest turn it may use
    bool allowReverse = true;
    Box bay;
    std::vector<Box> obstacles;
    // The ground it may drive on.
    float minX = -200, maxX = 200, minZ = -200, maxZ = 200;
    int maxExpansions = 150000; // how long it searches before it gives up
};

// The drive as points some 0.2 m apart, the first the start, the last inside the bay; none when the
// search found no drive.
std::optional<std::vector<Step>> Plan(const Problem& problem);

// The car's body at a pose, grown by `margin` on every side.
Box Footprint(const Pose& pose, float halfWidth, float halfLength, float margin);
bool Overlaps(const Box& a, const Box& b);
// Whether every corner of `inner` lies inside `outer` by at least `slack`.
bool Inside(const Box& inner, const Box& outer, float slack);

} // namespace parkingplan
