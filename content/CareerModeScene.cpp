// "CareerMode": the city, the lesson route, the player car, traffic and the driving HUD.
#include "content/SceneBuilders.h"

namespace content {

void BuildCareerMode(engine::World& w) {
    BuildPendingScene(w, "CareerMode");
}

bool RegisterCareerAssets(const std::string&) {
    return true;
}

} // namespace content
