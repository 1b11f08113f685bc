// VehicleCamera: placing the view each frame, easing heading, height and orbit.
#include "vehicle/VehicleCamera.h"

#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleSceneRegistry.h"

#include <algorithm>
#include <cmath>

namespace vehicle {

using engine::Quaternion;
using engine::Vector3;

namespace {
float LerpAngle(float from, float to, float t) {
    float d = std::remainder(to - from, 360.0f);
    return from + d * std::clamp(t, 0.0f, 1.0f);
}
// Heading in degrees about the vertical axis: 0 when facing +z, 90 when facing +x.
float HeadingOf(const engine::Transform& t) {
    Vector3 f = t.forward();
    return std::atan2(f.x, f.z) * 180.0f / 3.14159265358979f;
}
} // namespace

void VehicleCamera::Awake() {
    // The first camera to wake claims the role; later ones leave it in place.
    if (!VehicleSceneRegistry::ActivePlayerCamera()) VehicleSceneRegistry::SetActivePlayerCamera(this);
}

void VehicleCamera::SetTarget(CarController* car) {
    // A null car empties the reference, so Target falls back to the registry's active vehicle,
    // whose entry is left unchanged.
    playerCar = car;
    if (car) VehicleSceneRegistry::RegisterPlayerVehicle(car);
    snapped_ = false;
}

CarController* VehicleCamera::Target() const {
    if (CarController* c = playerCar.Get()) return c;
    return VehicleSceneRegistry::ActivePlayerVehicle();
}

void VehicleCamera::ChangeCamera() {
    cameraMode = cameraMode == CameraMode::TPS ? CameraMode::FPS : CameraMode::TPS;
    // The first-person branch does not update yaw_ and height_, so on the way back to third person
    // they must be set afresh rather than eased from old values.
    snapped_ = false;
}

void VehicleCamera::Drag(const engine::Vector2& pixels) {
    orbitX += pixels.x * orbitXSpeed;
    // Dragging towards positive y lowers the pitch. Only the pitch has limits; orbitX may grow
    // past a full turn, and LerpAngle copes with that.
    orbitY = std::clamp(orbitY - pixels.y * orbitYSpeed, minOrbitY, maxOrbitY);
}

void VehicleCamera::LateUpdate() {
    CarController* car = Target();
    if (!car) return;
    const engine::Transform& target = car->transform();
    float dt = engine::Time::deltaTime();
    Vector3 carPos = target.position();
    float heading = HeadingOf(target);

    // An ease of 1 puts the shown orbit straight on the wanted one for the first placement after a
    // snap.
    float ease = snapped_ ? dt * orbitSmooth : 1.0f;
    orbitXShown_ = LerpAngle(orbitXShown_, orbitX, ease);
    orbitYShown_ += (orbitY - orbitYShown_) * std::clamp(ease, 0.0f, 1.0f);

    engine::Transform& self = transform();
    if (cameraMode == CameraMode::FPS) {
        self.SetPosition(target.TransformPoint(fpsOffset));
        self.SetRotation(target.rotation() *
                         engine::QuaternionFromEuler(Vector3(orbitYShown_, orbitXShown_, 0)));
    } else {
        if (!snapped_) {
            yaw_ = heading;
            height_ = tpsHeight;
        } else {
            yaw_ = LerpAngle(yaw_, heading, dt * tpsRotationDamping);
            // Eases only the height above the car, so it matters when tpsHeight changes; the car's
            // own rise and fall is followed at once through look.y.
            height_ += (tpsHeight - height_) * std::clamp(dt * tpsHeightDamping, 0.0f, 1.0f);
        }
        Quaternion view = engine::QuaternionFromEuler(Vector3(orbitYShown_, yaw_ + orbitXShown_, 0));
        Vector3 look = target.TransformPoint(tpsOffset) + Vector3(0, tpsTargetHeight, 0);
        Vector3 arm = view * Vector3(tpsSidewaysOffset, 0, -tpsDistance);
        // look.y already contains tpsTargetHeight, so it is taken off again here. With the
        // defaults, no orbit and the car at y 0, look.y is 1 and 1.5 is added, which puts the
        // camera at 2.5, the value of tpsHeight.
        Vector3 pos = Vector3(carPos.x, look.y, carPos.z) + arm + Vector3(0, height_ - tpsTargetHeight, 0);
        self.SetPosition(pos);
        Vector3 toTarget = look - pos;
        // A direction of almost no length has no usable rotation, so the previous one stays.
        if (glm::length(toTarget) > 1e-4f) self.SetRotation(engine::QuaternionLookRotation(toTarget));
    }
    // Set after either branch, so easing starts with the next placement. With no target the method
    // returns earlier and the snap stays pending.
    snapped_ = true;

    if (auto* cam = entity()->GetComponentInChildren<engine::Camera>()) cam->nearClipPlane = nearClip;
}

void VehicleCamera::Inspect(engine::Inspector& out) const {
    CarController* car = Target();
    out.Field("playerCar", car ? car->entity()->Path() : std::string());
    out.Field("cameraMode", CameraModeName(cameraMode));
    out.Field("tpsDistance", tpsDistance);
    out.Field("tpsHeight", tpsHeight);
    out.Field("tpsSidewaysOffset", tpsSidewaysOffset);
    out.Field("tpsOffset", tpsOffset);
    out.Field("tpsTargetHeight", tpsTargetHeight);
    out.Field("tpsRotationDamping", tpsRotationDamping);
    out.Field("tpsHeightDamping", tpsHeightDamping);
    out.Field("fpsOffset", fpsOffset);
    out.Field("nearClip", nearClip);
    out.Field("orbitX", orbitX);
    out.Field("orbitY", orbitY);
    out.Field("orbitSmooth", orbitSmooth);
}

const char* CameraModeName(CameraMode mode) {
    return mode == CameraMode::TPS ? "TPS" : "FPS";
}

} // namespace vehicle
