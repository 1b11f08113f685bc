// The parking scene's own data from parking.json: the start point of every level of each mode and
// the praise remarks; the level layouts and the two environments are registered as templates.
#pragma once

#include "engine/Math.h"

#include <string>
#include <vector>

namespace content {

struct ParkingStart {
    engine::Vector3 position{0, 0, 0};
    float yaw = 0; // degrees about the vertical; 0 faces +z
};

// What a level asks of the driver: its manoeuvre in a few words ("reverse into a bay"), and whether the
// bay can only be reached by reversing (the content tests hold the layout to that).
struct ParkingLevelFacts {
    std::string manoeuvre;
    bool reverse = false;
};

struct ParkingData {
    std::vector<ParkingStart> valetSpawns; // start of valet level i
    std::vector<ParkingStart> easeSpawns;  // start of ease level i
    std::vector<std::string> remarks;
    std::vector<ParkingLevelFacts> valetLevels; // by level index
    std::vector<ParkingLevelFacts> easeLevels;

    static constexpr const char* kAssetPath = "Data/Parking";
    // Template paths of the levels: the prefix followed by the zero-based level index.
    static constexpr const char* kValetLevelPrefix = "ValetLevels/Level";
    static constexpr const char* kEaseLevelPrefix = "EaseLevels/Level";
};

} // namespace content
