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

struct ParkingData {
    std::vector<ParkingStart> valetSpawns; // start of valet level i
    std::vector<ParkingStart> easeSpawns;  // start of ease level i
    std::vector<std::string> remarks;

    static constexpr const char* kAssetPath = "Data/Parking";
    // Template paths of the levels: the prefix followed by the zero-based level index.
    static constexpr const char* kValetLevelPrefix = "ValetLevels/Level";
    static constexpr const char* kEaseLevelPrefix = "EaseLevels/Level";
};

} // namespace content
