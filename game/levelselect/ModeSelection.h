// ModeSelection: a single button that moves on to the next scene in build order.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"

class ModeSelection : public engine::Component {
public:
    engine::Ref<engine::Button> careerBtn; // authoring value

    void Start() override;
    void CareerMode();
};
