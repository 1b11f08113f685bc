// The game's scenes in build order. Until the scene builders arrive, one start scene stands in.
#include "content/Scenes.h"

#include "core/GameStart.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content {

void RegisterScenes(engine::World& world) {
    world.RegisterScene("Boot", [](engine::World& w) {
        // Loads or creates the save file before any first-frame hook runs.
        w.CreateEntity("GameStart")->AddComponent<GameStart>();
        engine::Entity* canvas = w.CreateEntity("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::RectTransform>();
        engine::Entity* title = w.CreateEntity("titleText", canvas);
        title->AddComponent<engine::RectTransform>();
        title->AddComponent<engine::Text>()->text = "Driving School";
    });
}

const std::string& DemoScript() {
    static const std::string script = "# The demo: where the game is, and a few seconds of the frame loop.\n"
                                      "scene\n"
                                      "wait 2\n"
                                      "show titleText\n"
                                      "save\n"
                                      "quit\n";
    return script;
}

} // namespace content
