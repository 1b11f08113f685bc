// The engine systems every running world has.
#include "engine/StandardSystems.h"

#include "engine/Input.h"
#include "engine/World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void AddStandardSystems(World& world) {
    world.GetOrAddSystem<Input>();
    world.GetOrAddSystem<EventSystem>();
    world.GetOrAddSystem<AudioSystem>();
    world.GetOrAddSystem<RenderSystem>();
}

} // namespace engine
