// MobileUIDrag: the look-around drag of the driving scenes.
#include "career/MobileUIDrag.h"

#include "engine/Input.h"
#include "engine/ProcessState.h"
#include "engine/World.h"
#include "engine/ui/EventSystem.h"
#include "vehicle/VehicleCamera.h"
#include "vehicle/VehicleSceneRegistry.h"
#include "vehicle/VehicleSettings.h"

namespace {
// The reset hook empties the static `ins`, so a reference from an earlier run does not carry over.
[[maybe_unused]] const bool kMobileUIDragRegistered =
    engine::RegisterProcessStateReset([] { MobileUIDrag::ins.Reset(); });
} // namespace

void MobileUIDrag::Awake() {
    ins = this;
}

void MobileUIDrag::Start() {
    // A registry that is already set is kept; the search runs only when the reference is empty.
    if (!sceneRegistry) sceneRegistry = vehicle::VehicleSceneRegistry::Find();
}

// With no current event system, a finger counts as off the UI.
bool MobileUIDrag::IsPointerOverUI(int fingerId) const {
    engine::EventSystem* events = engine::EventSystem::current();
    return events && events->IsPointerOverGameObject(fingerId);
}

void MobileUIDrag::Update() {
    const int count = engine::Input::touchCount();
    // A finger on a button, or one lifting, keeps the view still for this frame.
    for (int i = 0; i < count; ++i) {
        // Every touch is tested before any drag: finger 0 moving over the road still turns nothing
        // while finger 1 rests on a button.
        const engine::Touch touch = engine::Input::GetTouch(i);
        if (IsPointerOverUI(touch.fingerId) || touch.phase == engine::TouchPhase::Ended ||
            touch.phase == engine::TouchPhase::Canceled)
            return;
    }
    if (count == 0) return;
    // Only touch 0 steers the view; if it rests while touch 1 moves, nothing turns.
    const engine::Touch first = engine::Input::GetTouch(0);
    if (first.phase != engine::TouchPhase::Moved) return;
    if (vehicle::VehicleSettings::controllerType() != vehicle::ControllerType::Mobile) return;
    // The active camera is read anew for each drag, so a change of camera in the registry is
    // picked up.
    vehicle::VehicleSceneRegistry* registry = sceneRegistry.Get();
    vehicle::VehicleCamera* camera = registry ? registry->activePlayerCamera.Get() : nullptr;
    if (!camera) return;
    // The smoothing is written on each dragged frame and stays on the camera afterwards.
    camera->orbitSmooth = kDragOrbitSmooth;
    camera->Drag(first.deltaPosition);
}
