// RainPositionShift: the curtain is the career controller's rainDrops.
#include "world/RainPositionShift.h"

#include "career/GameManager.h"

#include "engine/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"

engine::Entity* RainPositionShift::RainCurtain() {
    return GameManager::ins ? GameManager::ins->rainDrops.Get() : nullptr;
}

// Kept as a local position because OnTriggerExit writes it back as an offset under the camera.
// With no curtain found here the offset stays zero.
void RainPositionShift::Start() {
    if (engine::Entity* rain = RainCurtain())
        rainOriginalPosition = rain->transform.localPosition;
    else
        engine::Log::Warning("RainPositionShift: no rain curtain in this scene");
}

void RainPositionShift::OnTriggerStay(engine::Collider* other) {
    if (!other || !other->entity()->CompareTag("Player")) return;
    engine::Entity* rain = RainCurtain();
    if (!rain || !rainNewPosition) return;
    rain->transform.SetPosition(rainNewPosition->transform.position());
    rain->SetParent(rainNewPosition.Get(), true);
}

void RainPositionShift::OnTriggerExit(engine::Collider* other) {
    if (!other || !other->entity()->CompareTag("Player")) return;
    engine::Entity* rain = RainCurtain();
    if (!rain) return;
    engine::Camera* cam = engine::Camera::main();
    // The parent has to change first: localPosition counts from the current parent, so the offset
    // would otherwise be applied under rainNewPosition. Without a main camera the curtain has no
    // parent and the offset counts from the world origin.
    rain->SetParent(cam ? cam->entity() : nullptr, true);
    rain->transform.localPosition = rainOriginalPosition;
}
