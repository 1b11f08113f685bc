// The game's scenes in build order, and the demo script the game plays until the window exists.
#include "content/Scenes.h"

#include "content/GameData.h"
#include "content/SceneBuilders.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace content {

void RegisterScenes(engine::World& world) {
    // The data comes first: every builder reads it from the asset registry.
    const std::string dir = AssetDir();
    if (!LoadGameData(dir)) engine::Log::Error("Content: the game data in " + dir + " is incomplete");

    world.RegisterScene("Loading", [](engine::World& w) { BuildLoadingScene(w); });
    world.RegisterScene("MainMenu", [](engine::World& w) { BuildMainMenu(w); });
    world.RegisterScene("LevelMenu", [](engine::World& w) { BuildLevelMenu(w); });
    world.RegisterScene("Garage", [](engine::World& w) { BuildGarage(w); });
    world.RegisterScene("CutScenes", [](engine::World& w) { BuildCutScenes(w); });
    world.RegisterScene("CareerMode", [](engine::World& w) { BuildCareerMode(w); });
    world.RegisterScene("ParkingMode", [](engine::World& w) { BuildParkingMode(w); });
}

const std::string& DemoScript() {
    static const std::string script =
        "# The demo: a first start, consent, the loading bar and the main menu.\n"
        "frames 1\n"
        "scene\n"
        "show Canvas/titleText\n"
        "click Canvas/privacyPanel/consentBox/acceptBtn\n"
        "wait 2\n"
        "show Canvas/loadingPanel/loadingBar\n"
        "wait 4\n"
        "scene\n"
        "show Canvas/otherBtns/startBtn\n"
        "save\n"
        "quit\n";
    return script;
}

} // namespace content
