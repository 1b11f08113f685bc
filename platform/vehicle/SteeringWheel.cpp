// SteeringWheel: drag to turn, release to spring back; the picture turns with it.
#include "vehicle/SteeringWheel.h"

#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/ProcessState.h"
#include "engine/Ref.h"
#include "engine/Time.h"
#include "engine/ui/PointerEventData.h"

#include <algorithm>
#include <cmath>

namespace vehicle {

namespace {
std::vector<engine::Ref<SteeringWheel>> liveWheels;
[[maybe_unused]] const bool kSteeringWheelRegistered =
    engine::RegisterProcessStateReset([] { liveWheels.clear(); });
} // namespace

float SteeringWheel::input() const {
    // Guards the division; a wheel with no range of turn steers straight ahead.
    if (maximumSteeringAngle <= 0) return 0;
    // With the default maximum of 270, an angle of 135 gives 0.5.
    return std::clamp(angle / maximumSteeringAngle, -1.0f, 1.0f);
}

void SteeringWheel::OnPointerDown(engine::PointerEventData&) {
    pressed = true;
}

void SteeringWheel::OnDrag(engine::PointerEventData& data) {
    // Each drag adds to the current angle, so a wheel caught while springing back goes on from
    // where it is. At 0.6 degrees per pixel, 450 pixels to the right turn it from the centre to
    // full lock at 270.
    angle = std::clamp(angle + data.delta.x * degreesPerPixel, -maximumSteeringAngle, maximumSteeringAngle);
}

void SteeringWheel::OnPointerUp(engine::PointerEventData&) {
    pressed = false;
}

void SteeringWheel::Update() {
    if (!pressed) {
        float step = resetSpeed * engine::Time::unscaledDeltaTime();
        // Within one step of the centre the angle becomes exactly 0, as a full step would
        // overshoot and make the wheel swing to and fro. At 400 degrees per second and 0.02 s
        // frames the step is 8, so 20 goes to 12, 4 and then 0.
        angle = std::fabs(angle) <= step ? 0.0f : angle - std::copysign(step, angle);
    }
    // Screen widgets turn about the axis out of the screen; clockwise is a right turn.
    transform().SetLocalEulerAngles(engine::Vector3(0, 0, -angle));
}

void SteeringWheel::OnEnable() {
    liveWheels.emplace_back(this);
}

void SteeringWheel::OnDisable() {
    pressed = false;
    // Centres the wheel at once, without the spring back, so it starts straight when enabled
    // again.
    angle = 0;
    std::erase_if(liveWheels, [this](const engine::Ref<SteeringWheel>& r) { return !r || r.Get() == this; });
}

std::vector<SteeringWheel*> SteeringWheel::Live() {
    std::vector<SteeringWheel*> out;
    for (auto& r : liveWheels)
        if (SteeringWheel* w = r.Get()) out.push_back(w);
    return out;
}

void SteeringWheel::Inspect(engine::Inspector& out) const {
    out.Field("maximumSteeringAngle", maximumSteeringAngle);
    out.Field("degreesPerPixel", degreesPerPixel);
    out.Field("resetSpeed", resetSpeed);
    out.Field("angle", angle);
    out.Field("pressed", pressed);
}

} // namespace vehicle
