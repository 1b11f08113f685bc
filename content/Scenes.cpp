// The game's scenes in build order. Until the scene builders arrive, one start scene stands in.
#include "content/Scenes.h"

#include "engine/World.h"

namespace content {

void RegisterScenes(engine::World& world) {
    world.RegisterScene("Boot", [](engine::World& w) { w.CreateEntity("GameStart"); });
}

const std::string& DemoScript() {
    static const std::string script = "# The demo: where the game is, and a few seconds of the frame loop.\n"
                                      "scene\n"
                                      "wait 2\n"
                                      "show GameStart\n"
                                      "quit\n";
    return script;
}

} // namespace content
