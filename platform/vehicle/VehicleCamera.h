// VehicleCamera: the driving camera; third person behind the car or first person in the driver's seat,
// with a finger-drag orbit that eases back.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace vehicle {

class CarController;

enum class CameraMode { TPS, FPS };

// Lives on the camera's entity and places it after every frame. It follows `playerCar`, or the
// scene's active player vehicle while that is empty; the render camera on the entity (or below it)
// gets `nearClip`.
class VehicleCamera : public engine::Component {
public:
    engine::Ref<CarController> playerCar;
    CameraMode cameraMode = CameraMode::TPS;

    // Third person: behind the car at `tpsDistance`, `tpsHeight` above it, `tpsSidewaysOffset` to
    // its right, looking at the car's point `tpsOffset` (car space) plus `tpsTargetHeight` up.
    float tpsDistance = 6.5f;
    float tpsHeight = 2.5f;
    float tpsSidewaysOffset = 0;
    engine::Vector3 tpsOffset{0, 0, 0};
    float tpsTargetHeight = 1.0f;
    float tpsRotationDamping = 3.5f; // per second: how fast the view swings round behind the car
    float tpsHeightDamping = 10;

    // First person: the driver's eye in car space.
    engine::Vector3 fpsOffset{-0.35f, 1.15f, 0.1f};

    float nearClip = 0.1f;

    // Orbit by finger drag: degrees, eased towards by `orbitSmooth` per second.
    float orbitX = 0;          // around the car, positive to the right
    float orbitY = 0;          // up and down
    float orbitXSpeed = 0.25f; // degrees per pixel
    float orbitYSpeed = 0.15f;
    float minOrbitY = -15;
    float maxOrbitY = 60;
    float orbitSmooth = 10;

    // Follows this car from now on and makes it the scene's active player vehicle.
    void SetTarget(CarController* car);
    CarController* Target() const;
    void ChangeCamera(); // third person <-> first person
    // A finger's movement in pixels since the last frame turns the orbit. The scene's touch layer
    // calls it (the camera is no widget: no pointer event ever reaches it).
    void Drag(const engine::Vector2& pixels);
    // Jumps to the wanted place at the next placement instead of easing there.
    void Snap() { snapped_ = false; }

    void Awake() override;
    void LateUpdate() override;
    std::string TypeName() const override { return "VehicleCamera"; }
    void Inspect(engine::Inspector& out) const override;

private:
    bool snapped_ = false;
    float yaw_ = 0; // degrees, the eased heading of the third-person view
    float height_ = 0;
    float orbitXShown_ = 0;
    float orbitYShown_ = 0;
};

const char* CameraModeName(CameraMode mode);

} // namespace vehicle
