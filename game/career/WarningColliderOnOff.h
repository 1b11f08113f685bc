// WarningColliderOnOff: a lane-switch zone that disarms one wrong-lane zone and arms the other.
#pragma once

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"

#include <array>

class WarningColliderOnOff : public engine::Component {
public:
    // 0: the wrong-lane zone to disarm, 1: the one to arm. Authoring value.
    std::array<engine::Ref<engine::Entity>, 2> colliders;

    void OnTriggerEnter(engine::Collider* other) override;
    std::string TypeName() const override { return "WarningColliderOnOff"; }
};
