// TitleAnimation: the title's particles, hidden until the title animation calls for them.
#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"

class TitleAnimation : public engine::Component {
public:
    engine::Ref<engine::Entity> particles;

    void Awake() override;
    // Called by the title animation's event.
    void _ParticlesReference();
    std::string TypeName() const override { return "TitleAnimation"; }
};
