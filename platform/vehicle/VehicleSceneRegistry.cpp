// VehicleSceneRegistry: a generation-checked static reference to the scene's registry.
#include "vehicle/VehicleSceneRegistry.h"

#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/ProcessState.h"
#include "engine/World.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleCamera.h"

namespace vehicle {

namespace {
// Shared by all the static methods; Awake, Find and Instance fill it.
engine::Ref<VehicleSceneRegistry> instance;
[[maybe_unused]] const bool kVehicleSceneRegistryRegistered =
    engine::RegisterProcessStateReset([] { instance.Reset(); });
} // namespace

void VehicleSceneRegistry::Awake() {
    // The first registry to wake is kept; a second one does not displace it.
    if (!instance) instance = this;
}

VehicleSceneRegistry* VehicleSceneRegistry::Find() {
    VehicleSceneRegistry* r = instance.Get();
    // A registry marked for destruction counts as none, and the world is not searched for another.
    // Instance then creates a new one, so fresh registrations do not go to the dying object.
    if (r && r->IsDestroyMarked()) return nullptr;
    if (!r) {
        // One placed in the scene that has not woken yet (inside a scene build).
        if (engine::World* w = engine::World::Current()) {
            r = w->FindObjectOfType<VehicleSceneRegistry>();
            instance = r;
        }
    }
    return r;
}

// Finds the registry or creates one on its own entity; null only when there is no current world.
VehicleSceneRegistry* VehicleSceneRegistry::Instance() {
    if (VehicleSceneRegistry* r = Find()) return r;
    engine::World* w = engine::World::Current();
    if (!w) return nullptr;
    VehicleSceneRegistry* r = w->CreateEntity("VehicleSceneRegistry")->AddComponent<VehicleSceneRegistry>();
    instance = r;
    return r;
}

CarController* VehicleSceneRegistry::ActivePlayerVehicle() {
    // Reading neither searches the world nor creates a registry, so the result is null until a
    // registry has been recorded in instance.
    VehicleSceneRegistry* r = instance.Get();
    return r ? r->activePlayerVehicle.Get() : nullptr;
}

VehicleCamera* VehicleSceneRegistry::ActivePlayerCamera() {
    VehicleSceneRegistry* r = instance.Get();
    return r ? r->activePlayerCamera.Get() : nullptr;
}

void VehicleSceneRegistry::RegisterPlayerVehicle(CarController* car) {
    // Writing goes through Instance and so creates the registry on demand. Without a current world
    // or a known registry the call does nothing; a null car clears the entry.
    if (VehicleSceneRegistry* r = Instance()) r->activePlayerVehicle = car;
}

void VehicleSceneRegistry::SetActivePlayerCamera(VehicleCamera* camera) {
    if (VehicleSceneRegistry* r = Instance()) r->activePlayerCamera = camera;
}

void VehicleSceneRegistry::Inspect(engine::Inspector& out) const {
    CarController* car = activePlayerVehicle.Get();
    VehicleCamera* cam = activePlayerCamera.Get();
    out.Field("activePlayerVehicle", car ? car->entity()->Path() : std::string());
    out.Field("activePlayerCamera", cam ? cam->entity()->Path() : std::string());
}

} // namespace vehicle
