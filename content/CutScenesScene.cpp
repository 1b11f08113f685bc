// "CutScenes": the lesson objectives panel and the lesson sequence.
#include "content/SceneBuilders.h"

namespace content {

void BuildCutScenes(engine::World& w) {
    BuildPendingScene(w, "CutScenes");
}

bool RegisterCutSceneAssets(const std::string&) {
    return true;
}

} // namespace content
