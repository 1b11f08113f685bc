// MobileControlsPanel: follows the mode setting, switching widgets only when it changes.
#include "vehicle/MobileControlsPanel.h"

#include "engine/Entity.h"
#include "engine/Inspector.h"
#include "engine/Time.h"

namespace vehicle {

// Keeps the on-screen controls matched to the global vehicle settings by polling them each frame
// and switching entities only when the mode or controller type differs from the last one applied.
// Enabling the panel forgets that record, so the entities are set again even if the settings did
// not change.
void MobileControlsPanel::OnEnable() {
    applied_ = false;
    Apply();
}

void MobileControlsPanel::Update() {
    Apply();
}

void MobileControlsPanel::Apply() {
    MobileInputMode mode = VehicleSettings::mobileInputMode();
    ControllerType type = VehicleSettings::controllerType();
    if (applied_ && mode == shownMode_ && type == shownType_) return;
    // A choice made on the pause panel takes effect when the game goes on: the controls do not
    // change behind the panel the player is looking at.
    if (applied_ && engine::Time::timeScale() == 0) return;
    applied_ = true;
    shownMode_ = mode;
    shownType_ = type;
    bool mobile = type == ControllerType::Mobile;
    auto show = [](const engine::Ref<engine::Entity>& e, bool on) {
        if (engine::Entity* x = e.Get()) x->SetActive(on);
    };
    show(touchButtons, mobile && mode == MobileInputMode::TouchButtons);
    show(steeringWheel, mobile && mode == MobileInputMode::SteeringWheel);
    show(tiltControls, mobile && mode == MobileInputMode::Tilt);
    show(pedals, mobile);
}

void MobileControlsPanel::Inspect(engine::Inspector& out) const {
    out.Field("mode", VehicleSettings::Name(VehicleSettings::mobileInputMode()));
    out.Field("controllerType",
              VehicleSettings::controllerType() == ControllerType::Mobile ? "Mobile" : "Keyboard");
}

} // namespace vehicle
