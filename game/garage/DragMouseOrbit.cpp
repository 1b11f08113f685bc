// DragMouseOrbit: drag momentum around the target, eased to rest each frame.
#include "garage/DragMouseOrbit.h"

#include "engine/Input.h"
#include "engine/Inspector.h"
#include "engine/ProcessState.h"
#include "engine/Time.h"

#include <algorithm>

namespace {
// Orbits its camera around a target, with drags and the automatic turn both feeding velocities
// instead of moving the camera directly. Update adds the automatic turn; LateUpdate adds the drag,
// moves the angles, places the camera and then damps the velocities. The start angles are static,
// shared by all instances, and a process-state reset makes the next activation record them again.
[[maybe_unused]] const bool kDragMouseOrbitRegistered = engine::RegisterProcessStateReset([] {
    DragMouseOrbit::angles = engine::Vector3(0, 0, 0);
    DragMouseOrbit::istOpen = true;
});

float LerpToZero(float value, float t) {
    // Without the clamp, a long frame with t above 1 would reverse the motion; at t = 0.04 the
    // value keeps 96 percent.
    return value * (1 - std::clamp(t, 0.0f, 1.0f));
}
} // namespace

float DragMouseOrbit::ClampAngle(float angle, float min, float max) {
    // With limits -90 and 90, 400 wraps to 40 and is kept, while 725 wraps only to 365 and ends at
    // 90.
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

void DragMouseOrbit::AutoRotateOn() {
    velocityX += engine::Time::deltaTime() * autoRotateSpeed * autoRotateValue;
}

void DragMouseOrbit::OnEnable() {
    if (istOpen) {
        angles = transform().eulerAngles();
        istOpen = false;
    }
    autoRotateValue = 1;
    rotationYAxis = angles.y;
    rotationXAxis = angles.x;
}

void DragMouseOrbit::Update() {
    // Runs before the sign is refreshed, so a changed autoRotateReverse takes effect one frame
    // later.
    if (autoRotateOn) AutoRotateOn();
    autoRotateValue = autoRotateReverse ? -1.0f : 1.0f;
}

void DragMouseOrbit::LateUpdate() {
    engine::Entity* around = target.Get();
    if (!around) return;
    // A finger on a touch screen, else the mouse while its primary button is held.
    if (engine::Input::touchCount() > 0) {
        engine::Vector2 moved = engine::Input::GetTouch(0).deltaPosition;
        // No frame time here, since the drag is already a per-frame amount: with the default speed
        // and distance, 10 units of horizontal movement add 20 * 10 * 5 * 0.02 = 20 degrees per
        // frame.
        velocityX += xSpeed * moved.x * distance * 0.02f;
        velocityY += ySpeed * moved.y * 0.02f;
    } else if (engine::Input::GetMouseButton(0)) {
        velocityX += xSpeed * engine::Input::GetAxis("Mouse X") * distance * 0.02f;
        velocityY += ySpeed * engine::Input::GetAxis("Mouse Y") * 0.02f;
    }
    // Clamped before this frame's drag, so the tilt may pass a limit for one frame.
    const float tilt = ClampAngle(rotationXAxis, yMinLimit, yMaxLimit);
    rotationYAxis += velocityX;
    rotationXAxis = tilt - velocityY;
    engine::Quaternion orientation =
        engine::QuaternionFromEuler(engine::Vector3(rotationXAxis, rotationYAxis, 0));
    transform().SetRotation(orientation);
    // The offset is turned by the same rotation the camera gets, which keeps the target on its
    // view axis at the set distance.
    transform().SetPosition(around->transform.position() + orientation * engine::Vector3(0, 0, -distance));
    const float t = engine::Time::deltaTime() * smoothTime;
    // Damped after the move, so a drag acts at full strength in its own frame.
    velocityX = LerpToZero(velocityX, t);
    velocityY = LerpToZero(velocityY, t);
}

void DragMouseOrbit::Inspect(engine::Inspector& in) const {
    in.Field("hasTarget", static_cast<bool>(target));
    in.Field("rotationYAxis", rotationYAxis);
    in.Field("rotationXAxis", rotationXAxis);
    in.Field("velocityX", velocityX);
    in.Field("velocityY", velocityY);
    in.Field("autoRotateOn", autoRotateOn);
}
