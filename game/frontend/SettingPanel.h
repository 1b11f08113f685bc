// SettingPanel: marks the current control and quality choices each time the settings panel opens.
#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"

class SettingPanel : public engine::Component {
public:
    // Choice buttons; each group's parent carries the ButtonHandler that marks one of them.
    engine::Ref<engine::Entity> arrowBtn;
    engine::Ref<engine::Entity> gyroBtn;
    engine::Ref<engine::Entity> steerBtn;
    engine::Ref<engine::Entity> musicOnBtn; // not used: the toggles show their own looks
    engine::Ref<engine::Entity> soundOnBtn; // not used
    engine::Ref<engine::Entity> qualityLowBtn;
    engine::Ref<engine::Entity> qualityMedBtn;
    engine::Ref<engine::Entity> qualityHighBtn;

    void OnEnable() override;
    std::string TypeName() const override { return "SettingPanel"; }

private:
    static void Mark(engine::Entity* button);
};
