// CrossBtnAnimation: a panel's close cross, shown once the panel's opening animation calls for it.
#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"

class CrossBtnAnimation : public engine::Component {
public:
    engine::Ref<engine::Entity> crossBtn;

    // Called by the panel animation's event.
    void CrossBtnShow();
    std::string TypeName() const override { return "CrossBtnAnimation"; }
};
