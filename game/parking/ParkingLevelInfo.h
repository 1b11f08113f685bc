// ParkingLevelInfo: the root of a valet level layout: spots reached so far, the spots and the guide paths.
#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"

#include <vector>

class ParkingLevelInfo : public engine::Component {
public:
    // Spots reached in this attempt; the player car counts them. Authoring start value, expected 0.
    int parkingPoints = 0;
    // Guide paths in order: path 0 leads to the intermediate spot, path 1 to the final one.
    std::vector<engine::Ref<engine::Entity>> paths;
    // The spots in the order they are to be reached: the drop-off, then the bay. Authoring value; a
    // layout without it counts whichever spot the car reaches, each one once.
    std::vector<engine::Ref<engine::Entity>> spots;

    std::string TypeName() const override { return "ParkingLevelInfo"; }
    void Inspect(engine::Inspector& in) const override;
    void OnCloned(const std::function<engine::Object*(const engine::Object*)>& lookup) override;
};
