// ModelKit: how the scene builders put the generated models into their scenes: scenery folded into
// one entity, road vehicles with the parts the game moves and lights kept as entities, the lit
// copies of lamps that their switches show and hide, and a model fitted to a size.
#pragma once

#include "engine/Math.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Entity;
class Material;
class Model;
class World;
} // namespace engine

namespace content {

// The model of a path ("Cars/Hatchback"); a missing or broken file gives the logged stand-in.
std::shared_ptr<engine::Model> ModelAt(const std::string& path);

// Scenery: the whole model as one entity `name` in `parent` at `position`, turned `yaw` degrees
// round y and scaled. Cheap: one entity, one mesh whatever the model holds.
engine::Entity* PlaceScenery(engine::World& w, const std::string& path, const std::string& name,
                             engine::Entity* parent, engine::Vector3 position, float yaw = 0,
                             engine::Vector3 scale = engine::Vector3(1));

// The scale that makes a model's box `size` (each axis alone), for a stand-in or a part the data
// sizes (kerbs, lifts).
engine::Vector3 FitScale(const engine::Model& m, engine::Vector3 size);

// A road vehicle's model as entity `name` in `parent`: children Body (its renderer's main material
// the paint; bumpers, mirrors and plates folded into it), Glass, Wheel_FL/FR/RL/RR, the head and
// brake lamps and the indicator groups with their lamps. A stand-in is stretched to `size` and its
// box is named Body, so painting still works. With `paint` the body gets its own material in it.
engine::Entity* VehicleModel(engine::World& w, const std::string& path, const std::string& name,
                             engine::Entity* parent, engine::Vector3 size,
                             const engine::Color* paint = nullptr);

// VehicleModel stretched so its box is `size` (a hurdle, a cut-scene vehicle sized by its data).
engine::Entity* FittedVehicle(engine::World& w, const std::string& path, const std::string& name,
                              engine::Entity* parent, engine::Vector3 size,
                              const engine::Color* paint = nullptr);

// A traffic light's model in `parent`, turned `yaw` degrees (unturned, its pole stands at the origin,
// its head reaching over +x and facing +z), with lit copies of its red, yellow and green lenses as children
// of `parent` named "redLight", "yellowLight" and "greenLight", the entities a TrafficPole shows and hides.
// Red starts lit.
struct SignalLamps {
    engine::Entity* red = nullptr;
    engine::Entity* yellow = nullptr;
    engine::Entity* green = nullptr;
};
SignalLamps TrafficLightModel(engine::World& w, engine::Entity* parent, float yaw = 0);

// A person (People/Pedestrian) as entity `name` in `parent`, standing on its origin, its limbs
// entities of their own; `look` picks the colours of its shirt, trousers and hair. A WalkCycle on
// `walker` (the entity that moves) swings the limbs as it goes; no walker, no swing.
engine::Entity* PersonModel(engine::World& w, const std::string& name, engine::Entity* parent, uint32_t look,
                            engine::Entity* walker = nullptr);

// Scenery in bulk: copies of models gathered by parent and model, each group then made into one
// entity with a MeshInstances ("<model's name>s"), in the order the groups were first added.
class SceneryBatch {
public:
    void Add(engine::Entity* parent, const std::string& path, engine::Vector3 position, float yaw = 0,
             engine::Vector3 scale = engine::Vector3(1));
    // A copy whose material `material` ("Wall" of a building, "Paint" of a car) is painted `colour`:
    // one model in many paints.
    void AddPainted(engine::Entity* parent, const std::string& path, const std::string& material,
                    const engine::Color& colour, engine::Vector3 position, float yaw = 0);
    // How far off each model's copies are still drawn (metres; none given: however far).
    void DrawDistance(const std::string& path, float metres) { distances_[path] = metres; }
    void Flush(engine::World& w);
    size_t copies() const { return copies_; }

private:
    struct Group {
        engine::Entity* parent;
        std::string path;
        std::string material; // painted: this material in `colour`
        engine::Color colour;
        std::vector<engine::Matrix4> placements;
    };
    Group& GroupFor(engine::Entity* parent, const std::string& path, const std::string& material,
                    const engine::Color& colour);
    std::vector<Group> groups_;
    std::map<std::string, float> distances_;
    size_t copies_ = 0;
};

// The lenses of a vehicle model by node name, in the order asked; missing ones are left out.
std::vector<engine::Entity*> FindParts(engine::Entity* vehicle, const std::vector<std::string>& names);

// A lit copy of each lens as a child of `group`, lying just over it: showing the group lights the
// lamps, hiding it puts them out (the lens stays, dark). `emission` is how they glow.
void AddLampGlow(engine::World& w, engine::Entity* group, const std::vector<engine::Entity*>& lenses,
                 engine::Color emission);

} // namespace content
