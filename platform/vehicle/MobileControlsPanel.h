// MobileControlsPanel: shows the on-screen steering of the chosen mobile input mode and hides the others.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "vehicle/VehicleSettings.h"

namespace engine {
class Entity;
}

namespace vehicle {

// The pedals stay as they are; only the steering widgets swap. The panel hides itself on the
// keyboard controller type. A mode chosen while the game is paused (time scale 0) shows when it goes on.
class MobileControlsPanel : public engine::Component {
public:
    engine::Ref<engine::Entity> touchButtons;  // the left and right buttons
    engine::Ref<engine::Entity> steeringWheel; // the wheel
    engine::Ref<engine::Entity> tiltControls;  // anything shown for tilt steering (may be empty)
    engine::Ref<engine::Entity> pedals;        // throttle, brake and handbrake (may be empty)

    void OnEnable() override;
    void Update() override;
    std::string TypeName() const override { return "MobileControlsPanel"; }
    void Inspect(engine::Inspector& out) const override;

private:
    void Apply();
    bool applied_ = false;
    MobileInputMode shownMode_ = MobileInputMode::TouchButtons;
    ControllerType shownType_ = ControllerType::Mobile;
};

} // namespace vehicle
