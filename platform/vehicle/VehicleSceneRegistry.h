// VehicleSceneRegistry: the scene's active player vehicle and player camera.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace vehicle {

class CarController;
class VehicleCamera;

// One per scene: placed by the scene, or made on first use. It dies with its scene, and so do the
// static accessors' answers (they read null afterwards).
class VehicleSceneRegistry : public engine::Component {
public:
    engine::Ref<CarController> activePlayerVehicle;
    engine::Ref<VehicleCamera> activePlayerCamera;

    // The live registry, made in the current world when there is none.
    static VehicleSceneRegistry* Instance();
    // The live registry, or nullptr.
    static VehicleSceneRegistry* Find();

    static CarController* ActivePlayerVehicle();
    static VehicleCamera* ActivePlayerCamera();
    static void RegisterPlayerVehicle(CarController* car);
    static void SetActivePlayerCamera(VehicleCamera* camera);

    void Awake() override;
    std::string TypeName() const override { return "VehicleSceneRegistry"; }
    void Inspect(engine::Inspector& out) const override;
};

} // namespace vehicle
