// CameraControlScript: the requested camera height and its smooth follow on physics steps.
#include "garage/CameraControlScript.h"

#include "engine/Inspector.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/PointerEventData.h"

#include <algorithm>

// Drags accumulate into one requested height, and physics steps clamp that request and ease the
// vehicle camera's height toward it. While isDrag is false, drags still add up but nothing is
// clamped or applied.
void CameraControlScript::Start() {
    if (!vehicleCam) vehicleCam = world().FindObjectOfType<vehicle::VehicleCamera>();
}

void CameraControlScript::OnDrag(engine::PointerEventData& data) {
    value += data.delta.y * kDragScale;
}

void CameraControlScript::FixedUpdate() {
    if (!isDrag) return;
    // std::clamp needs ordered bounds, so a top below minY collapses the range to minY.
    value = std::clamp(value, minY, std::max(minY, maxY));
    if (vehicle::VehicleCamera* cam = vehicleCam.Get()) {
        // A 0.02 s step closes a tenth of the gap; the cap at 1 stops a long step overshooting.
        const float t = std::clamp(engine::Time::deltaTime() * kFollowRate, 0.0f, 1.0f);
        cam->tpsHeight += (value - cam->tpsHeight) * t;
    }
}

void CameraControlScript::cameraChange(float max, int camNum) {
    maxY = max;
    const float stored = engine::PlayerPrefs::GetFloat("Value" + std::to_string(camNum), 0.0f);
    value = stored == 0.0f ? maxY : stored;
}

void CameraControlScript::Inspect(engine::Inspector& in) const {
    in.Field("value", value);
    in.Field("minY", minY);
    in.Field("maxY", maxY);
    in.Field("height", vehicleCam ? vehicleCam->tpsHeight : 0.0f);
}
