// "Garage": the showroom, paint colours, preview stage and garage screen.
#include "content/SceneBuilders.h"

namespace content {

void BuildGarage(engine::World& w) {
    BuildPendingScene(w, "Garage");
}

} // namespace content
