// "ParkingMode": the valet or ease level, the player car and the parking HUD.
#include "content/SceneBuilders.h"

namespace content {

void BuildParkingMode(engine::World& w) {
    BuildPendingScene(w, "ParkingMode");
}

bool RegisterParkingAssets(const std::string&) {
    return true;
}

} // namespace content
