// SettingPanel: the control choice comes from the vehicle package's input mode, the quality choice
// from the progress record.
#include "frontend/SettingPanel.h"

#include "core/SaveData.h"
#include "widgets/ButtonHandler.h"

#include "engine/Log.h"
#include "vehicle/VehicleSettings.h"

// Shows the stored choices by pressing the matching buttons in code. OnEnable picks one button for
// the input mode and one for the quality level, and Mark hands each to the ButtonHandler on its
// parent, so the button must be a direct child of its group. An unwired button is skipped
// silently, while one outside a group logs a warning.
void SettingPanel::Mark(engine::Entity* button) {
    if (!button) return;
    engine::Entity* group = button->Parent();
    ButtonHandler* handler = group ? group->GetComponent<ButtonHandler>() : nullptr;
    if (!handler) {
        engine::Log::Warning("SettingPanel: '" + button->name + "' is not in a button group");
        return;
    }
    handler->buttonPressed(button);
}

void SettingPanel::OnEnable() {
    switch (vehicle::VehicleSettings::mobileInputMode()) {
    case vehicle::MobileInputMode::TouchButtons:
        Mark(arrowBtn.Get());
        break;
    case vehicle::MobileInputMode::Tilt:
        Mark(gyroBtn.Get());
        break;
    case vehicle::MobileInputMode::SteeringWheel:
        Mark(steerBtn.Get());
        break;
    }
    // Read after the control choice is marked, so a run without a record still shows that one.
    const SaveData* record = SaveData::Live();
    if (!record) return;
    switch (record->QualitySetting) {
    case 0:
        Mark(qualityLowBtn.Get());
        break;
    case 1:
        Mark(qualityMedBtn.Get());
        break;
    case 2:
        Mark(qualityHighBtn.Get());
        break;
    default:
        break; // an unknown stored level marks none
    }
}
